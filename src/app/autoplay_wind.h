#pragma once
// What the autoplayer foresees of the level's wind zones: a predicted flight
// that reaches a zone while it will be on is taken over at the zone's
// velocity until the next ball of the stream comes in, as the zone does.
#include <vector>

#include <glm/glm.hpp>

#include "features/wind.h"
#include "platform/core/handle.h"

namespace cc {

class Engine;

// One predicted flight's meeting with the wind.
struct WindCapture {
    const Wind* zone = nullptr;
    float since = 0.0f;
    bool released = false;
};

class WindField {
public:
    WindField() = default;
    // The live zones of the scene; flights start `launchDelay` seconds from now.
    WindField(Engine& engine, float launchDelay);
    bool empty() const { return zones_.empty(); }
    // Moves a predicted ball `dt` on from `flightTime` after its launch.
    void advance(glm::vec3& p, glm::vec3& v, float flightTime, float dt, WindCapture& capture) const;
    // Whether any zone has switched since the field was taken.
    bool changed() const;
    // The zones' volumes taken again where they stand now, for the flights foreseen from this frame.
    void takeVolumes();

private:
    std::vector<Handle<Wind>> zones_;
    std::vector<bool> wasOn_;
    // Each zone as it stands this frame (none if gone) and its volume, worked out once for all the flights.
    std::vector<const Wind*> live_;
    std::vector<WindVolume> volumes_;
    double launchTime_ = 0.0;
    float hold_ = 0.22f;
};

}  // namespace cc
