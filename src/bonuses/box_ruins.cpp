/*
 * Gives a box unit its ruins and keeps them ready until they are needed. The ruins are made from a
 * template when the unit is created, and while the box exists a per-frame check copies its pose to
 * them. Once the ruins object starts, a routine waits a little and then shows the pieces
 * container, whose first physics step pushes the pieces apart. The parts find each other by child
 * index, so the order of children under the unit matters.
 */
#include "bonuses/box_ruins.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include <spdlog/spdlog.h>

#include "bonuses/blast.h"
#include "bonuses/standing_bomb.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace cc {

namespace {
// Within a millimetre and a tenth of a degree: a box resting in a stack trembles by less, and the
// hidden ruins need not follow that (moving them touches every piece).
constexpr float kNear = 1e-3f;
// The dot of two unit quaternions is the cosine of half the angle between them, hence the
// division: 0.1 degrees gives cos(0.05 degrees), about 0.9999996.
const float kAligned = std::cos(glm::radians(0.1f) / 2.0f);  // quaternion dot of a 0.1 degree turn

// A quaternion and its negative describe the same rotation, so the sign of the dot is dropped;
// without abs, equal poses could look far apart.
bool samePose(const Transform& a, const Transform& b) {
    return glm::distance(a.position(), b.position()) < kNear && std::abs(glm::dot(a.rotation(), b.rotation())) > kAligned;
}
}  // namespace

void CreateBoxRuins::onCreate() { SpawnBoxesRuins(); }

void CreateBoxRuins::SpawnBoxesRuins() {
    if (PrefabBoxRuins.empty()) {
        spdlog::warn("Ruins: unit \"{}\" names no ruins template", gameObject().name());
        return;
    }
    // Each call adds one more ruins child and removes none, while RuinsPosAndRotation moves only
    // child 1.
    GameObject* ruins = engine().instantiate(PrefabBoxRuins, &gameObject());
    if (!ruins) return;
    // Under the unit in its own pose: position and rotation are the unit's.
    ruins->transform().setLocalPose(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    ruins->transform().setLocalScale(glm::vec3(1.0f));
}

void BoxRuinsControl::onStart() {
    WaitRandomSetactiveBoxRuins = engine().random().range(kBlastWaitMin, kBlastWaitMax);
    startRoutine(SetactiveBoxRuins());
}

Routine BoxRuinsControl::SetactiveBoxRuins() {
    // Either flag brings the random wait. The next line reads both flags again after it, and skips
    // the extra frame only if both are set by then.
    if (bomb::DestroyBool || BombPhotoLevel::DestroyBool) co_await WaitRealSeconds{WaitRandomSetactiveBoxRuins};
    if (!(bomb::DestroyBool && BombPhotoLevel::DestroyBool)) co_await NextFrame{};
    if (GameObject* pieces = gameObject().child(0)) pieces->setActive(true);
}

// The flag drops before the push and nothing here raises it again, so hiding and showing the
// pieces does not repeat the burst.
void BoxRuinsExplosion::onPhysicsStep() {
    if (!OneShot) return;
    OneShot = false;
    pushBodiesAround(transform().position(), radius, force, upwardsModifier, forceMode);
}

void RuinsPosAndRotation::onFrame() {
    GameObject& unit = gameObject();
    // With fewer than two children there is no box and ruins pair left to match, so only this
    // behaviour is destroyed, not the unit. The ruins must therefore exist before the first frame,
    // which making them in onCreate ensures.
    if (unit.childCount() < 2) {
        engine().destroy(this);
        return;
    }
    const Transform& box = unit.child(0)->transform();
    // The address is compared as well as the version, because another object may have become child
    // 0 with the same version number.
    if (&box == seenBox_ && box.version() == seenVersion_) return;
    seenBox_ = &box;
    seenVersion_ = box.version();
    Transform& ruins = unit.child(1)->transform();
    // The comparison is with the ruins' own pose, not the box's previous one, so small moves add
    // up: three shifts of 0.4 mm the same way make 1.2 mm, and the third one is copied.
    if (!samePose(box, ruins)) ruins.setPose(box.position(), box.rotation());
}

}  // namespace cc

using cc::BoxRuinsControl;
using cc::BoxRuinsExplosion;
using cc::CreateBoxRuins;
using cc::RuinsPosAndRotation;

CC_REGISTER_COMPONENT(CreateBoxRuins) {
    t.field("PrefabBoxRuins", &CreateBoxRuins::PrefabBoxRuins);
    t.op("SpawnBoxesRuins", &CreateBoxRuins::SpawnBoxesRuins);
}

CC_REGISTER_COMPONENT(BoxRuinsControl) {}

CC_REGISTER_COMPONENT(BoxRuinsExplosion) {
    t.field("force", &BoxRuinsExplosion::force);
    t.field("radius", &BoxRuinsExplosion::radius);
    t.field("upwardsModifier", &BoxRuinsExplosion::upwardsModifier);
    t.field("forceMode", &BoxRuinsExplosion::forceMode);
}

CC_REGISTER_COMPONENT(RuinsPosAndRotation) {}
