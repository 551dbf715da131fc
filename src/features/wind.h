#pragma once
// A wind zone: a trigger volume that takes over a ball flying into it and
// drives it at a fixed velocity until the next ball comes in. A zone may
// switch itself off and on: on for WaitTime at first, then off for WaitTime
// and on for twice that, over and over; off, its trigger, particles,
// animation and sound are all off. The zone's parent carries the animation;
// its child 1 holds the particles (child 0 of it).
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

namespace cc {

class Animator;
class AudioSource;
class Collider;
class RigidBody;

// A zone's trigger volume as it stands at one moment, in the collider's own
// axes: a foreseen flight tests it at every step, so its frame is worked out once.
struct WindVolume {
    enum class Shape { None, Capsule, Box, Sphere };
    Shape shape = Shape::None;
    glm::quat toLocal{1.0f, 0.0f, 0.0f, 0.0f};  // world directions into the collider's axes
    glm::vec3 centre{0.0f};                     // the collider's centre in the world
    glm::vec3 half{0.0f};                       // a box's half size, scaled
    int axis = 1;                               // a capsule's spine
    float radius = 0.0f;                        // a capsule's or a sphere's, scaled
    float spineHalf = 0.0f;                     // half a capsule's spine between its caps
    float reach = 0.0f;                         // no point of it is further from the centre

    // Whether a ball of `ballRadius` centred at `point` reaches into the volume.
    bool touches(const glm::vec3& point, float ballRadius) const;
};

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
    // The trigger volume where it stands now, on or off.
    WindVolume volume() const;
    // Whether a ball of `radius` centred at `point` reaches into the volume,
    // on or off.
    bool touches(const glm::vec3& point, float radius) const { return volume().touches(point, radius); }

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
