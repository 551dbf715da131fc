/*
 * Keeps two lists of short-lived effects, sparks and rising texts, and ages them until they
 * expire. Bursts and trail dots both become sparks and enter through the capped add, while texts
 * go straight into their own uncapped list. simulate moves, shrinks and fades sparks in place but
 * only advances a text's age; its position, scale and alpha are worked out from that age when
 * asked.
 */
#include "platform/effects/loose_effects.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace cc {

glm::vec3 LooseEffects::PopText::position() const {
    const float t = std::clamp(age / kLifetime, 0.0f, 1.0f);
    // Ease-out: the rise starts fast and slows to a stop, so at half its life the text is already
    // 0.75 * 0.9 = 0.675 units up.
    return origin + glm::vec3(0.0f, kRise * (1.0f - (1.0f - t) * (1.0f - t)), 0.0f);
}

float LooseEffects::PopText::scale() const {
    // Pops out past its size in the first tenth of a second, then settles.
    const float t = age / 0.15f;
    if (t >= 1.0f) return 1.0f;
    // Grows from 0.5 to 1.25 at 0.09 s, then falls back to 1 at 0.15 s.
    return t < 0.6f ? 0.5f + t / 0.6f * 0.75f : 1.25f - (t - 0.6f) / 0.4f * 0.25f;
}

float LooseEffects::PopText::alpha() const {
    const float t = std::clamp(age / kLifetime, 0.0f, 1.0f);
    return t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;
}

float LooseEffects::random(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng_);
}

void LooseEffects::add(const Spark& s) {
    if (sparks_.size() >= kMaxSparks) sparks_.erase(sparks_.begin());
    sparks_.push_back(s);
}

void LooseEffects::burst(glm::vec3 at, glm::vec3 normal, int count) {
    const float n = glm::length(normal);
    const glm::vec3 out = n > 1e-4f ? normal / n : glm::vec3(0.0f, 1.0f, 0.0f);
    for (int i = 0; i < count; ++i) {
        // A direction in the half-space the normal points into, leaning along it.
        glm::vec3 d{random(-1.0f, 1.0f), random(-1.0f, 1.0f), random(-1.0f, 1.0f)};
        // Flipping instead of redrawing keeps the cost at three random draws per direction.
        if (glm::dot(d, out) < 0.0f) d = -d;
        d = glm::normalize(d + out * 0.6f + glm::vec3(0.0f, 1e-3f, 0.0f));
        Spark s;
        s.position = at + out * 0.05f;
        s.velocity = d * random(2.0f, 5.5f);
        s.gravity = 9.0f;
        s.lifetime = random(0.22f, 0.42f);
        s.startSize = s.size = random(0.05f, 0.1f);
        s.startColor = s.color = {1.0f, 0.93f, 0.65f, 1.0f};
        s.endColor = {1.0f, 0.45f, 0.1f, 0.0f};
        add(s);
    }
}

void LooseEffects::trailDot(glm::vec3 at, glm::vec4 colour, float size, float lifetime) {
    Spark s;
    s.position = at;
    s.lifetime = lifetime;
    s.startSize = s.size = size;
    s.startColor = s.color = colour;
    s.endColor = {colour.r, colour.g, colour.b, 0.0f};
    add(s);
}

void LooseEffects::pop(glm::vec3 at, std::string text, glm::vec4 colour) {
    PopText p;
    p.origin = at;
    p.text = std::move(text);
    p.color = colour;
    pops_.push_back(std::move(p));
}

void LooseEffects::simulate(float seconds) {
    if (seconds <= 0.0f) return;
    for (Spark& s : sparks_) {
        s.age += seconds;
        // Velocity changes before position, so this step's move already includes gravity; trail
        // dots have zero gravity and velocity and stay put.
        s.velocity.y -= s.gravity * seconds;
        s.position += s.velocity * seconds;
        const float t = std::clamp(s.age / s.lifetime, 0.0f, 1.0f);
        s.size = s.startSize * (1.0f - t);
        s.color = s.startColor + (s.endColor - s.startColor) * t;
    }
    std::erase_if(sparks_, [](const Spark& s) { return s.age >= s.lifetime; });
    for (PopText& p : pops_) p.age += seconds;
    std::erase_if(pops_, [](const PopText& p) { return p.age >= PopText::kLifetime; });
}

void LooseEffects::clear() {
    sparks_.clear();
    pops_.clear();
}

}  // namespace cc
