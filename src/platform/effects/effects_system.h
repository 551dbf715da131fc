#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/engine_system.h"
#include "platform/core/handle.h"
#include "platform/effects/loose_effects.h"

namespace cc {

class ParticleSystem;
class TextMesh;
class Trail;

// Steps the particle objects and the loose effects once a frame on scaled time (they freeze
// with the game), and keeps the lists of active particle objects, trails and 3D texts for the
// renderer.
class EffectsSystem : public EngineSystem {
public:
    void afterFrame() override;
    void onSceneUnloaded() override;

    LooseEffects& loose() { return loose_; }
    const LooseEffects& loose() const { return loose_; }
    // Something broke at `at`: breaks that follow each other within kChainGap game seconds
    // make a chain, and from its second on each pops the chain's length there ("x2", "x3").
    void chainBreak(glm::vec3 at);
    static constexpr double kChainGap = 0.6;
    int chainLength() const { return chain_; }

    void addTrail(Trail* t);
    void removeTrail(Trail* t);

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
    std::vector<Handle<Trail>> trails_;
    LooseEffects loose_;
    int chain_ = 0;
    double lastBreak_ = -1e9;
};

}  // namespace cc
