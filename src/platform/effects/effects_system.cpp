/*
 * Keeps handle lists of the active particle systems and 3D texts and steps the particles after
 * each frame. The components add and remove themselves as they are activated, deactivated or
 * detached. Handles to destroyed objects are tolerated: readers skip them and removals drop them.
 */
#include "platform/effects/effects_system.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/effects/particle_system.h"
#include "platform/effects/text_mesh.h"

namespace cc {
namespace {
// Initialising this constant runs the registration during static initialisation; the returned true
// only gives it a value.
[[maybe_unused]] const bool kRegistered = [] {
    Engine::registerDefaultSystem(350, [] { return std::make_unique<EffectsSystem>(); });
    return true;
}();
}  // namespace

void EffectsSystem::addParticles(ParticleSystem* p) {
    Handle<ParticleSystem> h(p);
    // A second add is ignored; a duplicate entry would be simulated twice a frame.
    if (std::find(particles_.begin(), particles_.end(), h) == particles_.end()) particles_.push_back(h);
}

void EffectsSystem::removeParticles(ParticleSystem* p) {
    // Removing an object that is not listed is harmless, so deactivation followed by detach may
    // both call this.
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

void EffectsSystem::afterFrame() {
    std::erase_if(particles_, [](const Handle<ParticleSystem>& h) { return !h; });
    const float dt = engine().time().delta;
    // Iterates over a copy, so a change to the list during a step cannot invalidate the loop.
    for (auto& h : std::vector<Handle<ParticleSystem>>(particles_))
        if (ParticleSystem* p = h.get()) p->simulate(dt);
}

}  // namespace cc
