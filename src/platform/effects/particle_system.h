#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"

namespace cc {

// A burst or stream of sparks: particles live a while, fly out at a speed, fall with
// gravity, and change size and colour over their life. Activation starts it (when it plays
// on awake); deactivation stops it and clears what was flying. The renderer draws
// particles(); the simulation runs headless, on scaled time, with its own random numbers so
// it never disturbs the game's.
class ParticleSystem : public Component {
public:
    enum class Shape { Sphere = 0, Cone = 1, Hemisphere = 2 };
    // Most sparks one system keeps (and emits at once, or per second); far above any effect's need.
    static constexpr int kMaxParticles = 10000;

    float duration = 1.0f;  // one cycle; emission repeats per cycle while looping
    bool looping = true;
    bool playOnAwake = true;
    glm::vec2 lifetime{1.0f, 1.0f};  // random between x and y seconds
    glm::vec2 speed{2.0f, 4.0f};     // random start speed
    glm::vec2 size{0.1f, 0.2f};      // random start size
    glm::vec2 sizeOverLife{1.0f, 0.0f};  // multiplier at birth and at death
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float rateOverTime = 0.0f;  // particles per second
    int burstCount = 20;        // emitted at the start of each cycle
    float gravity = 0.0f;       // world units per second squared, downwards
    int shape = static_cast<int>(Shape::Sphere);
    float coneAngle = 25.0f;    // degrees, around the object's forward axis
    float radius = 0.0f;        // emission from a sphere of this radius
    int maxParticles = 500;
    bool worldSpace = true;     // particles stay where they were born when the object moves
    bool additive = true;
    int randomSeed = 0;         // 0: from the object's name

    struct Particle {
        glm::vec3 position{0.0f};  // world, or local when not worldSpace
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float startSize = 0.1f;
        float currentSize = 0.1f;
        glm::vec4 currentColor{1.0f};
    };

    void play();
    // Stops emitting; with `clear`, removes the particles in flight too.
    void stop(bool clear = false);
    void emit(int count);
    bool isPlaying() const { return playing_; }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Steps the simulation (the effects system calls it each frame with scaled seconds).
    void simulate(float seconds);

    void onAttach() override;
    void onActiveChanged(bool active) override;
    void onDetach() override;

private:
    float random(glm::vec2 range);
    glm::vec3 randomDirection();
    void seed();

    std::vector<Particle> particles_;
    std::mt19937 rng_;
    bool seeded_ = false;
    bool playing_ = false;
    float cycleTime_ = 0.0f;
    float emitCarry_ = 0.0f;
    bool burstDone_ = false;
};

}  // namespace cc
