/*
 * Simulates sparks on the CPU: each step emits new particles, then ages, moves, resizes and
 * recolours all of them and drops the expired ones. Activation registers the component with the
 * effects system, which drives simulate, and starts play if asked. Emission depends on the playing
 * state, but movement does not, so particles in flight finish their lives after a plain stop.
 */
#include "platform/effects/particle_system.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/effects/effects_system.h"

namespace cc {

CC_REGISTER_COMPONENT(ParticleSystem) {
    t.field("duration", &ParticleSystem::duration);
    t.field("looping", &ParticleSystem::looping);
    t.field("playOnAwake", &ParticleSystem::playOnAwake);
    t.field("lifetime", &ParticleSystem::lifetime);
    t.field("speed", &ParticleSystem::speed);
    t.field("size", &ParticleSystem::size);
    t.field("sizeOverLife", &ParticleSystem::sizeOverLife);
    t.field("startColor", &ParticleSystem::startColor);
    t.field("endColor", &ParticleSystem::endColor);
    // The rate, the burst and the cap share one upper limit, which bounds the work and memory a
    // data file can ask for.
    t.field("rateOverTime", &ParticleSystem::rateOverTime, FieldRange::between(0, ParticleSystem::kMaxParticles));
    t.field("burstCount", &ParticleSystem::burstCount, FieldRange::between(0, ParticleSystem::kMaxParticles));
    t.field("gravity", &ParticleSystem::gravity);
    t.field("shape", &ParticleSystem::shape);
    t.field("coneAngle", &ParticleSystem::coneAngle);
    t.field("radius", &ParticleSystem::radius);
    t.field("maxParticles", &ParticleSystem::maxParticles, FieldRange::between(0, ParticleSystem::kMaxParticles));
    t.field("worldSpace", &ParticleSystem::worldSpace);
    t.field("additive", &ParticleSystem::additive);
    t.field("randomSeed", &ParticleSystem::randomSeed);
    t.op("Play", &ParticleSystem::play);
}

// Runs on the first emit, so a randomSeed assigned before then counts and a later change does not.
// With seed 0, objects that share a name produce the same sequence.
void ParticleSystem::seed() {
    if (seeded_) return;
    uint32_t s = randomSeed ? static_cast<uint32_t>(randomSeed) : static_cast<uint32_t>(std::hash<std::string>{}(gameObject().name()));
    rng_.seed(s);
    seeded_ = true;
}

float ParticleSystem::random(glm::vec2 range) {
    std::uniform_real_distribution<float> d(0.0f, 1.0f);
    // Linear blend between the two ends: {2, 4} with a draw of 0.25 gives 2.5. Equal ends give a
    // constant.
    return range.x + (range.y - range.x) * d(rng_);
}

// Draws the cosine of the angle evenly rather than the angle itself, which spreads directions
// evenly over the sphere's surface instead of crowding them at the axis.
glm::vec3 ParticleSystem::randomDirection() {
    std::uniform_real_distribution<float> d(0.0f, 1.0f);
    const float phi = d(rng_) * glm::two_pi<float>();
    float cosTheta;
    switch (static_cast<Shape>(shape)) {
        case Shape::Cone: {
            const float maxAngle = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
            // For a 25 degree cone the cosine falls between about 0.906 and 1, so no direction
            // leaves the cone.
            cosTheta = 1.0f - d(rng_) * (1.0f - std::cos(maxAngle));
            break;
        }
        case Shape::Hemisphere: cosTheta = d(rng_); break;
        default: cosTheta = d(rng_) * 2.0f - 1.0f; break;
    }
    // Rounding could push the difference slightly below zero, and the square root would then be
    // NaN.
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    // Around local forward (-Z) for cones and hemispheres.
    return {sinTheta * std::cos(phi), sinTheta * std::sin(phi), -cosTheta};
}

void ParticleSystem::emit(int count) {
    seed();
    const Transform& t = transform();
    // Once maxParticles is reached the rest of the request is dropped, not queued. A count of zero
    // or less emits nothing.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        glm::vec3 dir = randomDirection();
        glm::vec3 offset = radius > 0 ? dir * radius * random({0.0f, 1.0f}) : glm::vec3(0.0f);
        if (worldSpace) {
            // Converted once at birth, so later movement of the object does not carry the particle
            // along.
            p.position = t.transformPoint(offset);
            p.velocity = t.transformDirection(dir) * random(speed);
        } else {
            p.position = offset;
            p.velocity = dir * random(speed);
        }
        // The floor keeps simulate from dividing by a zero lifetime.
        p.lifetime = std::max(0.01f, random(lifetime));
        p.startSize = random(size);
        p.currentSize = p.startSize * sizeOverLife.x;
        p.currentColor = startColor;
        particles_.push_back(p);
    }
}

// Restarts the cycle, including its burst, but leaves particles already in flight alone.
void ParticleSystem::play() {
    playing_ = true;
    cycleTime_ = 0.0f;
    emitCarry_ = 0.0f;
    burstDone_ = false;
}

void ParticleSystem::stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::simulate(float seconds) {
    if (seconds <= 0.0f) return;
    if (playing_) {
        if (!burstDone_) {
            emit(burstCount);
            burstDone_ = true;
        }
        // The fraction is carried between steps so slow rates still emit: at 30 per second and
        // 0.02 s steps, the carry reaches 0.6 (none emitted), then 1.2 (one emitted, 0.2 kept).
        emitCarry_ += rateOverTime * seconds;
        const int n = static_cast<int>(emitCarry_);
        emitCarry_ -= n;
        emit(n);
        cycleTime_ += seconds;
        // Frame times add up with rounding; a cycle of 50 frames of 0.01 s must end on the 50th.
        if (cycleTime_ + 1e-5f >= duration) {
            if (looping) {
                cycleTime_ = std::fmod(cycleTime_, std::max(duration, 1e-3f));
                burstDone_ = false;
            } else {
                // Only emission ends here; isAlive stays true until the last particle expires.
                playing_ = false;
            }
        }
    }
    const glm::vec3 fall(0.0f, -gravity, 0.0f);
    for (Particle& p : particles_) {
        p.age += seconds;
        // Velocity is updated before position, so gravity already affects the movement of the same
        // step, newborn particles included.
        p.velocity += fall * seconds;
        p.position += p.velocity * seconds;
        // Clamped because the last step can carry the age past the lifetime. At half life,
        // sizeOverLife {1, 0} halves the start size.
        const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        p.currentSize = p.startSize * (sizeOverLife.x + (sizeOverLife.y - sizeOverLife.x) * life);
        p.currentColor = startColor + (endColor - startColor) * life;
    }
    // Erased after the loop, since removing while iterating would invalidate it.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::onAttach() {}

void ParticleSystem::onActiveChanged(bool active) {
    auto* fx = engine().system<EffectsSystem>();
    if (active) {
        if (fx) fx->addParticles(this);
        if (playOnAwake) play();
    } else {
        // A hidden effect is gone, not frozen: showing it again starts afresh.
        stop(true);
        if (fx) fx->removeParticles(this);
    }
}

void ParticleSystem::onDetach() {
    // Covers detaching while still active; otherwise the list no longer holds this object and
    // nothing happens.
    if (auto* fx = engine().system<EffectsSystem>()) fx->removeParticles(this);
}

}  // namespace cc
