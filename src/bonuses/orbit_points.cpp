/*
 * Moves objects in a circle about a vertical axis, a small turn on each physics step. Both
 * behaviours work out a centre and hand it to one shared function, which changes position and
 * facing together. On start each also publishes its child 0 in a class-wide handle, so the last
 * one started is the one others find.
 */
#include "bonuses/orbit_points.h"

#include <glm/gtc/quaternion.hpp>

#include "bonuses/standing_bomb.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace cc {

// Turns the offset from the centre, which keeps distance and height: about the origin, 90 degrees
// takes (1, 0, 0) to (0, 0, -1). Normalizing stops rounding errors from building up over many
// small turns.
void rotateAroundUp(GameObject& o, const glm::vec3& centre, float degrees) {
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
    Transform& t = o.transform();
    t.setPose(centre + turn * (t.position() - centre), glm::normalize(turn * t.rotation()));
}

void RotateAroundControl::onStart() { ChildRotatePointTransform = Handle<GameObject>(gameObject().child(0)); }

// Scaling by the step time keeps the speed independent of the step length: at 0.02 s a step turns
// 2 degrees, and a full circle takes 3.6 s.
void RotateAroundControl::onPhysicsStep() {
    if (!BombRotateAroundBool) return;
    const glm::vec3 centre = bomb::tr.get() ? bomb::Pos.get() : BombPhotoLevel::Pos.get();
    rotateAroundUp(gameObject(), centre, degreesPerSecond * time().delta);
}

void RotateAroundBoxesControl::onStart() {
    // Sets this class's own flag; RotateAroundControl has a separate one of the same name.
    BoxesRotateAroundBool = true;
    ChildRotatePointTransform = Handle<GameObject>(gameObject().child(0));
}

void RotateAroundBoxesControl::onPhysicsStep() {
    if (!BoxesRotateAroundBool) return;
    GameObject* parent = gameObject().parent();
    // Without a parent the object circles the world origin.
    const glm::vec3 centre = parent ? parent->transform().position() : glm::vec3(0.0f);
    rotateAroundUp(gameObject(), centre, degreesPerSecond * time().delta);
}

}  // namespace cc

using cc::RotateAroundBoxesControl;
using cc::RotateAroundControl;
CC_REGISTER_COMPONENT(RotateAroundControl) {
    t.field("degreesPerSecond", &RotateAroundControl::degreesPerSecond);
}
CC_REGISTER_COMPONENT(RotateAroundBoxesControl) {
    t.field("degreesPerSecond", &RotateAroundBoxesControl::degreesPerSecond);
}
