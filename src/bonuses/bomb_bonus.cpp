/*
 * Counts down a bonus shot, creates its bomb, throws it and runs the blast on first contact. The
 * launcher's routine creates the bomb and sets a flag, which the next physics step turns into the
 * throw. The hold on the cannon passes along this path: the launcher owns it through the
 * countdown, then the bomb until its blast ends, and whichever owns it frees it when deactivated
 * early. Constant kind tables supply what differs between standard and photo levels, so both share
 * this code.
 */
#include "bonuses/bomb_bonus.h"

#include <spdlog/spdlog.h>

#include "bonuses/blast.h"
#include "bonuses/standing_bomb.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "presentation/announcements.h"
#include "shooting/pool_balls.h"

namespace cc {

namespace {
constexpr const char* kBoxLayer = "redANDgreenANDyellowBoxes";
constexpr const char* kPhotoBoxLayer = "PhotoBoxes";
constexpr float kRemainsSeconds = 3.0f;
}  // namespace

// ---------------------------------------------------------------- launcher

const BombLauncherKind ShotBonus::kKind{.StartBonusShot = &ShotBonus::StartBonusShot,
                                        .sharedShotFlag = &ShotBonus::ShotBombBool,
                                        .announces = true,
                                        .standingBombsWait = nullptr,
                                        .hold = &holdStandardCannon};
// With no shared flag, shotDue() falls back on the launcher's own member.
const BombLauncherKind ShotBonus_PhotoLevel::kKind{.StartBonusShot = &ShotBonus_PhotoLevel::StartBonusShot,
                                                   .sharedShotFlag = nullptr,
                                                   .announces = false,
                                                   .standingBombsWait = &BombPhotoLevel::oneToch,
                                                   .hold = &holdPhotoCannon};

void BombLauncher::onStart() {
    // Clears leftovers from an earlier launcher, since in the standard kind both flags are
    // class-wide.
    shotDue() = false;
    *kind_.StartBonusShot = false;
}

void ShotBonus::onStart() {
    ShotBonusScript = Handle<ShotBonus>(this);
    BombLauncher::onStart();
}

void ShotBonus_PhotoLevel::onStart() {
    GetShotBonus_PhotoLevel = Handle<ShotBonus_PhotoLevel>(this);
    BombLauncher::onStart();
}

// Null covers a negative index, one past the list and an empty name alike, and hasTemplate()
// relies on that.
const std::string* ShotBonus::templateFor(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= BonusBombPrefab.size()) return nullptr;
    const std::string& name = BonusBombPrefab[static_cast<size_t>(index)];
    return name.empty() ? nullptr : &name;
}

// The index is ignored, as there is a single template.
const std::string* ShotBonus_PhotoLevel::templateFor(int) const {
    return BonusBombPrefab.empty() ? nullptr : &BonusBombPrefab;
}

// With 7 balls left the answer is yes. With 6 left and red and green boxes standing, two colours
// are counted and it is no; with red alone it is yes. Other templates always pass.
bool ShotBonus::shotCanHelp(int index) const {
    // Before the first shot the budget is not set yet: the whole stream is still to come.
    if (index != kOneColourBall || !poolBalls::StartBalls || poolBalls::BallsCount > kBallsInTheAir) return true;
    // Counts colours that still have at least one box, not the boxes themselves.
    int colours = 0;
    for (const char* tag : {"redBoxes", "greenBoxes", "blueBoxes"})
        if (engine().findWithTag(tag)) ++colours;
    return colours <= 1;
}

void ShotBonus::InstBonusBomb(int index) { startRoutine(BonusTimerCorutine(index)); }

Routine BombLauncher::BonusTimerCorutine(int index) {
    *kind_.StartBonusShot = true;
    // Marks the countdown as running, which is what onDeactivate checks before it frees the
    // cannon.
    counting_ = index;
    if (GameObject* m = marker()) m->setActive(true);
    if (kind_.announces) {
        TextUIcontrol::ChildInt = kBombBonusLine;
        TextUIcontrol::EnableTextUIFunc(kBombBonusLine);
    }
    // The level's standing bombs keep still while the shot is on its way.
    if (kind_.standingBombsWait) *kind_.standingBombsWait = false;
    kind_.hold(true);
    // Real time, so a game time scale of 0 does not stretch the countdown.
    co_await WaitRealSeconds{Wait_3sec};

    *kind_.StartBonusShot = false;
    // From here onDeactivate no longer releases the cannon; a created bomb does that, or the
    // failure branch below.
    counting_ = -1;
    GameObject* made = nullptr;
    // Created as a child of the launcher, it stays attached until the physics step throws it.
    if (const std::string* name = templateFor(index))
        made = engine().instantiate(*name, transform().position(), transform().rotation(), &gameObject());
    if (kind_.standingBombsWait) *kind_.standingBombsWait = true;
    // Copies carry "(Clone)", by which a thrown one-colour ball knows to go once it is done.
    if (made) made->setName(made->name() + "(Clone)");
    if (!made) {
        // Nothing to throw: the cannon must not wait for a blast that never comes.
        spdlog::warn("Bomb: \"{}\" has no bonus bomb template {}; firing goes on", gameObject().name(), index);
        if (GameObject* m = marker()) m->setActive(false);
        kind_.hold(false);
        co_return;
    }
    // Bindings the bomb brings along are kept. A template without a BlastBomb is thrown all the
    // same, but gets none.
    if (BlastBomb* b = made->getComponent<BlastBomb>(); b && b->onExplosion.empty()) b->onExplosion = onExplosion;
    created_ = Handle<GameObject>(made);
    // Set after created_, because the physics step takes the bomb from that handle.
    shotDue() = true;
}

void BombLauncher::onPhysicsStep() {
    if (!shotDue()) return;
    // Cleared before anything can return, so one request gives one throw at most.
    shotDue() = false;
    if (GameObject* m = marker()) m->setActive(false);
    // The bomb just made, whatever other children the launcher has.
    GameObject* made = created_.get();
    created_.reset();
    // The bomb may have gone between its creation and this step.
    if (!made) return;
    // Detached first, so the flight does not follow the launcher's own movement.
    made->setParent(nullptr);
    if (RigidBody* body = made->getComponent<RigidBody>())
        body->addForce(transform().forward() * impulse, ForceMode::Impulse);
}

// A launcher that goes in the middle of its countdown lets the cannon go.
void BombLauncher::onDeactivate() {
    // Outside a countdown the hold, if there is one, is not the launcher's to release.
    if (counting_ < 0) return;
    counting_ = -1;
    *kind_.StartBonusShot = false;
    if (kind_.standingBombsWait) *kind_.standingBombsWait = true;
    kind_.hold(false);
}

// ---------------------------------------------------------------- bonus bomb

const BlastBombKind BonusBomb::kKind{.boxLayer = kBoxLayer, .hold = &holdStandardCannon};
const BlastBombKind BonusBomb_PhotoLevel::kKind{.boxLayer = kPhotoBoxLayer, .hold = &holdPhotoCannon};

void BlastBomb::onCreate() {
    rb = gameObject().getComponent<RigidBody>();
    ColliderBox = gameObject().getComponent<BoxCollider>();
    Mesh = gameObject().getComponent<MeshRenderer>();
}

void BlastBomb::onContact(const Contact&) {
    // Later contacts, such as a bounce during the blast, must not start a second explosion.
    if (!OneShot) return;
    OneShot = false;
    startRoutine(ExplosionBonusBomb());
}

Routine BlastBomb::ExplosionBonusBomb() {
    GameObject& self = gameObject();
    // Set before the volume opens, so that no box entering it is turned away by onTriggerEnter.
    blastOpen_ = true;
    setBlastVolume(self, ColliderBox.get(), true);
    // The effect is detached here, ahead of hideBody, which would otherwise hide its meshes with
    // the bomb's.
    showBlast(self, kExplosionChild, true, onExplosion);
    if (MeshRenderer* m = Mesh.get()) m->setEnabled(false);
    hideBody(self);
    co_await WaitSeconds{Wait_0_1sec};

    blastOpen_ = false;
    setBlastVolume(self, ColliderBox.get(), false);
    // Dropped before the delayed destroy. The object lasts 3 s more, and if the player starts
    // another countdown 1 s after the blast, a second release on destruction would free the cannon
    // in the middle of it.
    holding_ = false;
    kind_.hold(false);
    engine().destroy(&self, kRemainsSeconds);
}

void BlastBomb::onTriggerEnter(Collider& other) {
    // Triggers outside the blast are ignored, so a bomb in flight takes no boxes.
    if (blastOpen_) blastTakes(other, kind_.boxLayer);
}

// A bonus bomb gone before its blast ended would leave the cannon held for good.
void BlastBomb::onDeactivate() {
    if (!holding_) return;
    holding_ = false;
    blastOpen_ = false;
    kind_.hold(false);
}

}  // namespace cc

using namespace cc;
namespace {
// Registers the fields both launchers inherit. BonusBombPrefab is left to each type, being a list
// in one and a single string in the other.
template <class T>
void describeLauncher(TypeBuilder<T>& t) {
    t.template field<float>("Wait_3sec", &T::Wait_3sec);
    t.template field<float>("impulse", &T::impulse);
    t.template field<BindingList>("onExplosion", &T::onExplosion);
}
template <class T>
void describeBlastBomb(TypeBuilder<T>& t) {
    t.template field<float>("Wait_0_1sec", &T::Wait_0_1sec);
    t.template field<BindingList>("onExplosion", &T::onExplosion);
}
}  // namespace
CC_REGISTER_COMPONENT(ShotBonus) {
    describeLauncher(t);
    t.field("BonusBombPrefab", &ShotBonus::BonusBombPrefab);
    // This operation takes the template index; the photo one takes no argument.
    t.op("InstBonusBomb", &ShotBonus::InstBonusBomb);
}
CC_REGISTER_COMPONENT(ShotBonus_PhotoLevel) {
    describeLauncher(t);
    t.field("BonusBombPrefab", &ShotBonus_PhotoLevel::BonusBombPrefab);
    t.op("InstBonusBomb", &ShotBonus_PhotoLevel::InstBonusBomb);
}
CC_REGISTER_COMPONENT(BonusBomb) { describeBlastBomb(t); }
CC_REGISTER_COMPONENT(BonusBomb_PhotoLevel) { describeBlastBomb(t); }
