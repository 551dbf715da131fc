#pragma once

#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/handle.h"

namespace cc {

class ParticleSystem;

// Steps the particle objects once a frame on scaled time (they freeze with the game).
class EffectsSystem : public EngineSystem {
public:
    void afterFrame() override;

    void addParticles(ParticleSystem* p);
    void removeParticles(ParticleSystem* p);
    // The active particle objects, for the renderer.
    std::vector<ParticleSystem*> activeParticles() const;

private:
    std::vector<Handle<ParticleSystem>> particles_;
};

}  // namespace cc
