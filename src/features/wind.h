#pragma once
// A wind zone: a trigger volume that takes over a ball flying into it and
// drives it at a fixed velocity until the next ball comes in. A zone may
// switch itself off and on: on for WaitTime at first, then off for WaitTime
// and on for twice that, over and over; off, its trigger, particles,
// animation and sound are all off. The zone's parent carries the animation;
// its child 1 holds the particles (child 0 of it).
#include <string>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

namespace cc {

class Animator;
class AudioSource;
class Collider;
class RigidBody;

class Wind : public Behaviour {
public:
    glm::vec3 Vector3Direction{0.0f};  // the captured ball's velocity, world units per second
    float WaitTime = 0.0f;             // one phase of the rhythm, scaled seconds
    bool SwitchEnable = false;
    bool IfEnterTrigger = false;       // a ball has been captured; never cleared
    Handle<GameObject> BallObject;
    Handle<RigidBody> rb;
    Handle<Collider> GetCapsuleCollider;  // the zone's trigger volume
    Handle<GameObject> GetParticles;
    Handle<Animator> GetAnimator;
    Handle<AudioSource> GetAudioSource;

    static constexpr const char* kBallTag = "ball";
    // A captured ball further than this from where the wind was carrying it
    // has been taken back by the cannon (pooled balls are relaunched).
    static constexpr float kRelaunchJump = 1.0f;

    void onStart() override;
    void onTriggerEnter(Collider& other) override;
    void onPhysicsStep() override;

    // Starts the rhythm loop again.
    void RestrtCorutWind();

    bool isOn() const { return on_; }
    // Whether the zone will be on at a scaled time, by its rhythm from now on.
    bool onAt(double scaledTime) const;
    // Whether a ball of `radius` centred at `point` reaches into the volume,
    // on or off.
    bool touches(const glm::vec3& point, float radius) const;

    // Scene-data rules: a trigger collider on the zone; a rhythm that takes time.
    std::string checkData() const;

private:
    Routine SetactiveWind();
    void switchZone(bool on);
    Collider* ownTrigger() const;

    bool on_ = true;
    double nextSwitch_ = 0.0;
    glm::vec3 carriedTo_{0.0f};  // where the captured ball should be after the coming world step
    bool carrying_ = false;
};

}  // namespace cc
