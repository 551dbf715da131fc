/*
 * Runs the one-colour ball from its throw to its end, as a clearing hit or as a miss. Activation
 * holds firing and starts a time limit; a contact then either raises the class-wide flag of the
 * touched colour and plays the camera show, or starts the roll along the floor. oneTouch stays
 * true while the outcome is open, and the routines test it so that the ball ends one way. Both
 * outcomes must reach finish(), which gives firing back.
 */
#include "bonuses/special_ball_one_colour.h"

#include <glm/glm.hpp>
#include <spdlog/spdlog.h>

#include "features/walking_cannon_control.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "presentation/announcements.h"
#include "presentation/camera_control.h"
#include "presentation/camera_effects.h"
#include "shooting/colour_boxes.h"
#include "shooting/update_control.h"

namespace cc {

namespace {
// The flag and the call go together. The special-ball pool switch also reads UpdateEnableBool, so
// a held cannon delays that stream too.
void holdFiring(bool held) {
    SetactiveUpdateControl::UpdateEnableBool = !held;
    SetactiveUpdateControl::ActivateUpdateControlFunc(!held);
}

// The camera watches the boxes from the level's viewing point while they go.
void viewBoxes(bool on) {
    GameObject* camera = RotateEffectsCamera::tr.get().get();
    if (RotateEffectsCamera* effects = camera ? camera->getComponent<RotateEffectsCamera>() : nullptr)
        effects->SetStartPosBool(on);
}

// Null means the object is not a coloured box; the caller then tests for the floor.
ClassWide<bool>* clearFlagFor(const GameObject& box) {
    if (box.compareTag("redBoxes")) return &DestroyRedBoxes::redBoxesDelBool;
    if (box.compareTag("greenBoxes")) return &DestroyGreenBoxes::greenBoxesDelBool;
    if (box.compareTag("blueBoxes")) return &DestroyBlueBoxes::blueBoxesDelBool;
    return nullptr;
}
}  // namespace

// ---------------------------------------------------------------- the ball

void SpecialBallDestructAllBoxesWithTag::onCreate() {
    colliderSpecialBallDestructAllBoxesWithTag = gameObject().getComponent<Collider>();
    MeshRendererSpecialBallDestructAllBoxesWithTag = gameObject().getComponent<MeshRenderer>();
}

void SpecialBallDestructAllBoxesWithTag::onActivate() {
    if (Collider* c = colliderSpecialBallDestructAllBoxesWithTag.get()) c->setEnabled(true);
    holdFiring(true);
    startRoutine(missWhenLost());
}

void SpecialBallDestructAllBoxesWithTag::onStart() {
    MeshRendererSpecialBallDestructAllBoxesWithTag = gameObject().getComponent<MeshRenderer>();
    colliderSpecialBallDestructAllBoxesWithTag = gameObject().getComponent<Collider>();
    // done_ keeps a late start from holding firing again after finish() has released it.
    if (!done_) holdFiring(true);
}

void SpecialBallDestructAllBoxesWithTag::onContact(const Contact& contact) {
    GameObject* other = contact.object;
    if (!oneTouch || !other) return;
    if (ClassWide<bool>* flag = clearFlagFor(*other)) {
        // Only the first box counts, whatever the ball touches afterwards.
        oneTouch = false;
        *flag = true;
        spdlog::info("Bonus: the one-colour ball clears every \"{}\"", other->tag());
        startRoutine(cameraShow());
    } else if (other->compareTag("floor") && !rolling_) {
        // Later floor contacts must not start a second roll. oneTouch stays true here, so a box
        // met while rolling still counts as a hit.
        rolling_ = true;
        startRoutine(rollOn());
    }
}

// Where the stream lands it lands: a ball short of the pile rolls on into it as the stream's balls do.
Routine SpecialBallDestructAllBoxesWithTag::rollOn() {
    // A ball landing at 10.0 s has until 11.5 s by default, or until it is slower than
    // RestingSpeed. The frame wait comes first in the loop, so the speed is not judged at the
    // moment of landing. A ball without a rigid body is a miss after one frame.
    const double until = time().time + RollSeconds;
    for (;;) {
        co_await NextFrame{};
        // A box was hit or the time limit ended the ball; another routine now brings it to
        // finish().
        if (!oneTouch) co_return;
        RigidBody* body = gameObject().getComponent<RigidBody>();
        if (!body || time().time >= until || glm::length(body->velocity()) < RestingSpeed) break;
    }
    startRoutine(miss());
}

// With a walking cannon the show lasts 7 real seconds by default: slow motion is on from 2 to 4,
// the viewing position is released at 5, and finish() follows at 7. Real-time waits keep those
// lengths independent of the game's time scale. Otherwise the view lasts 4 s of game time.
Routine SpecialBallDestructAllBoxesWithTag::cameraShow() {
    oneTouch = false;
    // With its collider off, the ball touches nothing more during the show.
    if (Collider* c = colliderSpecialBallDestructAllBoxesWithTag.get()) c->setEnabled(false);
    if (WalkingCannonControl::tr.get()) {
        RotateEffectsCamera::StartPosAnimBoxesBoolCannonWalk = true;
        co_await WaitRealSeconds{Wait_2_sec_RealTime};
        RotateEffectsCamera::SlowMoCannonWalk = true;
        co_await WaitRealSeconds{Wait_2_sec_RealTime};
        RotateEffectsCamera::SlowMoCannonWalk = false;
        co_await WaitRealSeconds{Wait_1_sec_RealTime};
        RotateEffectsCamera::StartPosAnimBoxesBoolCannonWalk = false;
        co_await WaitRealSeconds{Wait_2_sec_RealTime};
    } else {
        CameraControl::CameraAnimMove();
        viewBoxes(true);
        co_await WaitSeconds{Wait_4_sec};
        viewBoxes(false);
    }
    finish();
}

// Closing oneTouch first stops the other routines from declaring a second miss. The visible parts
// and the collider go at once, but the object stays, because this routine still has to wait and
// call finish().
Routine SpecialBallDestructAllBoxesWithTag::miss() {
    oneTouch = false;
    spdlog::debug("floor");
    if (MeshRenderer* r = MeshRendererSpecialBallDestructAllBoxesWithTag.get()) engine().destroy(r);
    if (GameObject* visual = gameObject().child(0)) engine().destroy(visual);
    if (Collider* c = colliderSpecialBallDestructAllBoxesWithTag.get()) engine().destroy(c);
    TextUIcontrol::ChildInt = kMissedLine;
    TextUIcontrol::EnableTextUIFunc(kMissedLine);
    co_await WaitSeconds{Wait_1_sec};
    finish();
}

Routine SpecialBallDestructAllBoxesWithTag::missWhenLost() {
    co_await WaitSeconds{MissAfterSeconds};
    // The limit also cuts a roll short: a ball that lands at 7 s is missed at 8 s, not 8.5 s, and
    // rollOn() then sees oneTouch closed and returns.
    if (oneTouch) {
        spdlog::info("Bonus: the one-colour ball met no box and no floor; it counts as missed");
        startRoutine(miss());
    }
}

void SpecialBallDestructAllBoxesWithTag::finish() {
    done_ = true;
    holdFiring(false);
    // Only the ball with the button clone's name is removed here; a ball under another name is
    // left in place.
    if (gameObject().name() == kButtonCloneName) engine().destroy(&gameObject(), 5.0f);
}

}  // namespace cc

using namespace cc;
// The limits that decide a miss can be set as fields; the waits of the camera show are not
// registered.
CC_REGISTER_COMPONENT(SpecialBallDestructAllBoxesWithTag) {
    t.field("oneTouch", &SpecialBallDestructAllBoxesWithTag::oneTouch);
    t.field("MissAfterSeconds", &SpecialBallDestructAllBoxesWithTag::MissAfterSeconds);
    t.field("RollSeconds", &SpecialBallDestructAllBoxesWithTag::RollSeconds);
    t.field("RestingSpeed", &SpecialBallDestructAllBoxesWithTag::RestingSpeed);
}
