#pragma once
// A bird that flies to a named box, sits on it, and flies back towards its
// start point once the box is gone, a bomb has gone off or its time is up;
// after 5000 physics steps the bird's group is removed.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

namespace cc {

class Animator;

// The engine's vector slerp: the two positions taken as vectors from the
// world origin, their angle and their length interpolated.
glm::vec3 slerpVectors(const glm::vec3& from, const glm::vec3& to, float t);

class BirdMoveToPos : public Behaviour {
public:
    Handle<GameObject> Box;           // the box to fly to; scene
    Handle<GameObject> StartBirdPos;  // the point to fly back to; scene
    Handle<Animator> anim;
    std::string nameBox;  // the name of the object to land on; scene
    bool BoxTouchBool = false;
    bool OneTouch = true;
    bool flyToPoint = true;
    bool FlyAway = false;
    int timeBird = 0;  // physics steps since start
    Handle<GameObject> tr;

    static constexpr float kToBoxFactor = 0.02f;
    static constexpr float kBackFactor = 0.002f;
    static constexpr int kSitSteps = 700;
    static constexpr int kRemoveSteps = 5000;

    void onStart() override;
    void onPhysicsStep() override;
    void onContact(const Contact& contact) override;

private:
    void moveTo(const glm::vec3& to, float factor);
};

}  // namespace cc
