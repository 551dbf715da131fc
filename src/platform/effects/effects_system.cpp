/*
 * Keeps handles to particle objects, texts and trails, and steps the effects once a frame with the
 * scaled delta. Objects enter and leave through the add and remove methods; handles that have
 * expired are skipped when read and swept out along the way. Chain counting shares the loose
 * effects, where its pop-ups are shown.
 */
#include "platform/effects/effects_system.h"

#include <algorithm>
#include <string>

#include "platform/core/engine.h"
#include "platform/effects/particle_system.h"
#include "platform/effects/text_mesh.h"
#include "platform/effects/trail.h"

namespace cc {
namespace {
// Initializing this constant registers the system before any engine code asks for it by name; the
// value itself is not used.
[[maybe_unused]] const bool kRegistered = [] {
    Engine::registerDefaultSystem(350, [] { return std::make_unique<EffectsSystem>(); });
    return true;
}();
}  // namespace

void EffectsSystem::addParticles(ParticleSystem* p) {
    Handle<ParticleSystem> h(p);
    // Adding an object twice keeps one entry, so it is not simulated twice in a frame.
    if (std::find(particles_.begin(), particles_.end(), h) == particles_.end()) particles_.push_back(h);
}

void EffectsSystem::removeParticles(ParticleSystem* p) {
    // Expired handles go in the same sweep, as they can no longer be matched to a pointer.
    std::erase_if(particles_, [&](const Handle<ParticleSystem>& h) { return !h || h.get() == p; });
}

std::vector<ParticleSystem*> EffectsSystem::activeParticles() const {
    std::vector<ParticleSystem*> out;
    for (auto& h : particles_)
        if (h) out.push_back(h.get());
    return out;
}

void EffectsSystem::addTextMesh(TextMesh* t) {
    Handle<TextMesh> h(t);
    if (std::find(texts_.begin(), texts_.end(), h) == texts_.end()) texts_.push_back(h);
}

void EffectsSystem::removeTextMesh(TextMesh* t) {
    std::erase_if(texts_, [&](const Handle<TextMesh>& h) { return !h || h.get() == t; });
}

std::vector<TextMesh*> EffectsSystem::activeTextMeshes() const {
    std::vector<TextMesh*> out;
    for (auto& h : texts_)
        if (h) out.push_back(h.get());
    return out;
}

void EffectsSystem::addTrail(Trail* t) {
    Handle<Trail> h(t);
    if (std::find(trails_.begin(), trails_.end(), h) == trails_.end()) trails_.push_back(h);
}

void EffectsSystem::removeTrail(Trail* t) {
    std::erase_if(trails_, [&](const Handle<Trail>& h) { return !h || h.get() == t; });
}

void EffectsSystem::chainBreak(glm::vec3 at) {
    const double now = engine().time().time;
    // With breaks at 10.0, 10.5 and 11.2 seconds the chain runs 1, 2, then 1 again, since the last
    // gap of 0.7 exceeds kChainGap. Only the second break pops a text, "x2".
    chain_ = now - lastBreak_ <= kChainGap ? chain_ + 1 : 1;
    lastBreak_ = now;
    if (chain_ >= 2) loose_.pop(at, "x" + std::to_string(chain_), {1.0f, 0.9f, 0.35f, 1.0f});
}

void EffectsSystem::afterFrame() {
    std::erase_if(particles_, [](const Handle<ParticleSystem>& h) { return !h; });
    std::erase_if(trails_, [](const Handle<Trail>& h) { return !h; });
    const float dt = engine().time().delta;
    // Walks a copy, so particle objects added or removed during simulate cannot invalidate the
    // loop; the handle is checked again just before its turn.
    for (auto& h : std::vector<Handle<ParticleSystem>>(particles_))
        if (ParticleSystem* p = h.get()) p->simulate(dt);
    // Runs before the trails, so anything follow puts into loose_ is first stepped in the next
    // frame.
    loose_.simulate(dt);
    for (auto& h : trails_)
        if (Trail* t = h.get()) t->follow(loose_, dt);
}

void EffectsSystem::onSceneUnloaded() {
    loose_.clear();
    chain_ = 0;
    lastBreak_ = -1e9;
}

}  // namespace cc
