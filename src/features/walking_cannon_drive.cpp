/*
 * Turns two hold buttons into motion of one shared body. Pointer events only flip the button
 * class's own held flag; the physics step reads that flag and either drives or lets the camera
 * point draw in. The forward and back classes differ only in the virtual hooks for flag,
 * direction, hint and press. Each proposed step must pass roomAt before the body is moved.
 */
#include "features/walking_cannon_drive.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "bonuses/bonus_stock.h"
#include "features/walking_cannon_control.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"
#include "presentation/camera_effects.h"
#include "presentation/camera_glide.h"
#include "presentation/canvas_control.h"

namespace cc {

namespace {
constexpr size_t kHintChild = 1;
// The body's reach about its centre, and how far below it the floor may be.
constexpr float kBodyRadius = 1.3f;
// Measured from the body's centre: the first ray starts 1 unit above it, so it is cast 4 units
// long to reach 3 below.
constexpr float kFloorBelow = 3.0f;

void showHint(bool on) {
    GameObject* buttons = CannonWalkWheelButtonsControl::tr.get().get();
    if (GameObject* hint = buttons ? buttons->child(kHintChild) : nullptr) hint->setActive(on);
}

// Climbs the parents, so a collider on a child such as the wheel counts as the body and cannot
// block its own drive.
bool partOf(const Collider& c, const GameObject& body) {
    for (const GameObject* o = &c.gameObject(); o; o = o->parent())
        if (o == &body) return true;
    return false;
}
}  // namespace

void WalkingCannonDrive::onStart() {
    RotateEffectsCamera::OffCannonRotationEffects = true;
    GameObject* body = WalkingCannonControl::Body.get().get();
    // Looked up once here; with no Body at this point the handle stays null and drive() moves
    // nothing.
    rb = body ? body->getComponent<RigidBody>() : nullptr;
    RotateEffectsCamera::SpeedSlerpPos = SpeedSlerp;
    held() = false;
}

// A button switched off while pressed may get no pointer-up, and its flag would then stay set.
void WalkingCannonDrive::onDeactivate() { held() = false; }

void WalkingCannonDrive::onPointerDown(const PointerEventData&) {
    pressed();
    held() = true;
}

void WalkingCannonDrive::onPointerUp(const PointerEventData&) { held() = false; }

void TranslateBack::pressed() { spdlog::debug("back"); }

void WalkingCannonDrive::onPhysicsStep() {
    if (held())
        drive();
    else if (!RotateEffectsCamera::StartPosBoolCannonWalk && !RotateEffectsCamera::StartPosAnimBoxesBoolCannonWalk &&
             !WalkingCannonControl::RotateAroundCannon)
        standStill();
}

bool WalkingCannonDrive::roomAt(const GameObject& body, const glm::vec3& position) {
    PhysicsSystem* physics = currentPhysics();
    if (!physics) return true;
    // Over the floor: a ray down from above the centre meets it.
    const glm::vec3 above = position + glm::vec3(0, 1, 0);
    auto ground = physics->rayCast(above, glm::vec3(0, -1, 0), kFloorBelow + 1.0f, kAllLayers, true);
    bool onFloor = false;
    // The first collider that is not the body's own decides. Each restart begins 0.01 below the
    // last hit, so the ray does not meet the same surface again.
    while (ground && ground->collider) {
        if (!partOf(*ground->collider, body)) {
            onFloor = ground->collider->gameObject().compareTag("floor");
            break;
        }
        // Past our own collider and on down.
        const glm::vec3 from = ground->point + glm::vec3(0, -0.01f, 0);
        ground = physics->rayCast(from, glm::vec3(0, -1, 0), kFloorBelow, kAllLayers, true);
    }
    if (!onFloor) return false;
    // Boxes and balls are pushed aside; what does not move stops the drive.
    for (Collider* c : physics->overlapSphere(position, kBodyRadius, kAllLayers, false)) {
        if (partOf(*c, body) || c->gameObject().compareTag("floor")) continue;
        const RigidBody* other = c->attachedRigidbody();
        // No rigid body, or a kinematic one, means a push would not move it.
        if (!other || other->isKinematic()) return false;
    }
    return true;
}

void WalkingCannonDrive::drive() {
    RigidBody* body = rb.get();
    GameObject* bodyObject = body ? &body->gameObject() : nullptr;
    if (bodyObject) {
        const Transform& t = bodyObject->transform();
        // With a delta of 0.02 s, a step is 25 * 0.02 = 0.5 units.
        const glm::vec3 next = t.position() + t.forward() * (direction() * kSpeed * time().delta);
        if (roomAt(*bodyObject, next)) body->movePosition(next);
    }
    // Turns by a fixed angle per step, even when roomAt refused the move.
    if (GameObject* wheel = WalkingCannonControl::Wheel.get().get())
        wheel->transform().rotateLocal({direction() * kWheelDegreesPerStep, 0.0f, 0.0f});
    if (showsHint()) {
        showHint(true);
        AnimatorCanvasControl::LeftAndRightArrowFingers();
    }
}

// The camera point the intro left behind the cannon draws in while it stands.
void WalkingCannonDrive::standStill() {
    if (showsHint()) showHint(false);
    GameObject* point = WalkingCannonControl::CameraCannon.get().get();
    if (!point) return;
    Transform& t = point->transform();
    const glm::vec3 p = t.localPosition();
    // The goal is taken from the current position each step, so z keeps shrinking towards 0. A
    // speed of 2 and a delta of 0.02 s give a fraction of 0.04; the cap at 1 prevents overshoot.
    t.setLocalPosition(slerpVector(p, {p.x, p.y, p.z / 15.0f}, std::min(SpeedSlerp * time().delta, 1.0f)));
}

}  // namespace cc

using cc::TranslateBack;
using cc::TranslateWallkingCannon;
using cc::WalkingCannonDrive;
CC_REGISTER_COMPONENT(TranslateWallkingCannon) {
    // The member belongs to the base class, so its pointer is cast to the registered class's
    // member type.
    t.field("SpeedSlerp", static_cast<float TranslateWallkingCannon::*>(&WalkingCannonDrive::SpeedSlerp));
}
CC_REGISTER_COMPONENT(TranslateBack) {
    t.field("SpeedSlerp", static_cast<float TranslateBack::*>(&WalkingCannonDrive::SpeedSlerp));
}
