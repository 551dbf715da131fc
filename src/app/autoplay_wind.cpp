#include "app/autoplay_wind.h"

#include "features/wind.h"
#include "app/autoplay_ballistics.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_types.h"
#include "shooting/ball_pool.h"
#include "shooting/level_kind.h"

namespace cc {

WindField::WindField(Engine& engine, float launchDelay) : launchTime_(engine.time().time + launchDelay) {
    const std::vector<Wind*> zones = engine.liveBehavioursOf<Wind>();
    zones_.assign(zones.begin(), zones.end());
    for (const auto& z : zones_) wasOn_.push_back(z->isOn());
    takeVolumes();
    // The next ball of the stream lets the last one go.
    hold_ = runningBallPool().BallsFrequency->get() + 0.008f;
}

bool WindField::changed() const {
    for (size_t i = 0; i < zones_.size(); ++i)
        if (const Wind* z = zones_[i].get(); z && z->isOn() != wasOn_[i]) return true;
    return false;
}

void WindField::takeVolumes() {
    live_.clear();
    volumes_.clear();
    for (const auto& h : zones_) {
        const Wind* z = h.get();
        live_.push_back(z);
        volumes_.push_back(z ? z->volume() : WindVolume{});
    }
}

void WindField::advance(glm::vec3& p, glm::vec3& v, float flightTime, float dt, WindCapture& capture) const {
    if (!capture.zone)
        for (size_t i = 0; i < zones_.size(); ++i) {
            const Wind* z = live_[i];
            if (z && z->onAt(launchTime_ + flightTime) && volumes_[i].touches(p, kBallRadius)) {
                capture.zone = z;
                capture.since = flightTime;
                break;
            }
        }
    if (capture.zone && !capture.released) {
        // Held at the zone's velocity, and the world's step still pulls it down a step's worth.
        if (flightTime - capture.since < hold_) v = capture.zone->Vector3Direction;
        else capture.released = true;
    }
    // Velocity before position, as the physics world steps.
    v.y -= kGravity * dt;
    p += v * dt;
}

}  // namespace cc
