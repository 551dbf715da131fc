#pragma once

#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/handle.h"

namespace cc {

class ParticleSystem;
class TextMesh;

// Steps the particle objects once a frame on scaled time (they freeze with the game), and
// keeps the lists of active particle objects and 3D texts for the renderer.
class EffectsSystem : public EngineSystem {
public:
    void afterFrame() override;

    void addParticles(ParticleSystem* p);
    void removeParticles(ParticleSystem* p);
    // The active particle objects, for the renderer.
    std::vector<ParticleSystem*> activeParticles() const;

    void addTextMesh(TextMesh* t);
    void removeTextMesh(TextMesh* t);
    std::vector<TextMesh*> activeTextMeshes() const;

private:
    std::vector<Handle<ParticleSystem>> particles_;
    std::vector<Handle<TextMesh>> texts_;
};

}  // namespace cc
