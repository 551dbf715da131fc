#include "bonuses/bomb_bonus.h"

#include <spdlog/spdlog.h>

#include "bonuses/blast.h"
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
constexpr float kRemainsSeconds = 3.0f;
}  // namespace

// ---------------------------------------------------------------- launcher

void ShotBonus::onStart() {
    ShotBonusScript = Handle<ShotBonus>(this);
    ShotBombBool = false;
    StartBonusShot = false;
}

bool ShotBonus::hasTemplate(int index) const {
    return index >= 0 && static_cast<size_t>(index) < BonusBombPrefab.size() &&
           !BonusBombPrefab[static_cast<size_t>(index)].empty();
}

bool ShotBonus::shotCanHelp(int index) const {
    // Before the first shot the budget is not set yet: the whole stream is still to come.
    if (index != kOneColourBall || !poolBalls::StartBalls || poolBalls::BallsCount > kBallsInTheAir) return true;
    int colours = 0;
    for (const char* tag : {"redBoxes", "greenBoxes", "blueBoxes"})
        if (engine().findWithTag(tag)) ++colours;
    return colours <= 1;
}

void ShotBonus::InstBonusBomb(int index) { startRoutine(BonusTimerCorutine(index)); }

Routine ShotBonus::BonusTimerCorutine(int index) {
    StartBonusShot = true;
    counting_ = index;
    if (GameObject* m = marker()) m->setActive(true);
    TextUIcontrol::ChildInt = kBombBonusLine;
    TextUIcontrol::EnableTextUIFunc(kBombBonusLine);
    holdCannon(true);
    co_await WaitRealSeconds{Wait_3sec};

    StartBonusShot = false;
    counting_ = -1;
    GameObject* made = nullptr;
    if (hasTemplate(index))
        made = engine().instantiate(BonusBombPrefab[static_cast<size_t>(index)], transform().position(),
                                    transform().rotation(), &gameObject());
    // Copies carry "(Clone)", by which a thrown one-colour ball knows to go once it is done.
    if (made) made->setName(made->name() + "(Clone)");
    if (!made) {
        // Nothing to throw: the cannon must not wait for a blast that never comes.
        spdlog::warn("Bomb: \"{}\" has no bonus bomb template {}; firing goes on", gameObject().name(), index);
        if (GameObject* m = marker()) m->setActive(false);
        holdCannon(false);
        co_return;
    }
    if (BonusBomb* b = made->getComponent<BonusBomb>(); b && b->onExplosion.empty()) b->onExplosion = onExplosion;
    created_ = Handle<GameObject>(made);
    ShotBombBool = true;
}

void ShotBonus::onPhysicsStep() {
    if (!ShotBombBool) return;
    ShotBombBool = false;
    if (GameObject* m = marker()) m->setActive(false);
    // The bomb just made, whatever other children the launcher has.
    GameObject* made = created_.get();
    created_.reset();
    if (!made) return;
    made->setParent(nullptr);
    if (RigidBody* body = made->getComponent<RigidBody>())
        body->addForce(transform().forward() * impulse, ForceMode::Impulse);
}

// A launcher that goes in the middle of its countdown lets the cannon go.
void ShotBonus::onDeactivate() {
    if (counting_ < 0) return;
    counting_ = -1;
    StartBonusShot = false;
    holdCannon(false);
}

// ---------------------------------------------------------------- bonus bomb

void BonusBomb::onCreate() {
    rb = gameObject().getComponent<RigidBody>();
    ColliderBox = gameObject().getComponent<BoxCollider>();
    Mesh = gameObject().getComponent<MeshRenderer>();
}

void BonusBomb::onContact(const Contact&) {
    if (!OneShot) return;
    OneShot = false;
    startRoutine(ExplosionBonusBomb());
}

Routine BonusBomb::ExplosionBonusBomb() {
    GameObject& self = gameObject();
    blastOpen_ = true;
    setBlastVolume(self, ColliderBox.get(), true);
    showBlast(self, kExplosionChild, true, onExplosion);
    if (MeshRenderer* m = Mesh.get()) m->setEnabled(false);
    hideBody(self);
    co_await WaitSeconds{Wait_0_1sec};

    blastOpen_ = false;
    setBlastVolume(self, ColliderBox.get(), false);
    holding_ = false;
    holdCannon(false);
    engine().destroy(&self, kRemainsSeconds);
}

void BonusBomb::onTriggerEnter(Collider& other) {
    if (blastOpen_) blastTakes(other, kBoxLayer);
}

// A bonus bomb gone before its blast ended would leave the cannon held for good.
void BonusBomb::onDeactivate() {
    if (!holding_) return;
    holding_ = false;
    blastOpen_ = false;
    holdCannon(false);
}

}  // namespace cc

using cc::BonusBomb;
using cc::ShotBonus;
CC_REGISTER_COMPONENT(ShotBonus) {
    t.field("BonusBombPrefab", &ShotBonus::BonusBombPrefab);
    t.field("Wait_3sec", &ShotBonus::Wait_3sec);
    t.field("impulse", &ShotBonus::impulse);
    t.field("onExplosion", &ShotBonus::onExplosion);
    t.op("InstBonusBomb", &ShotBonus::InstBonusBomb);
}
CC_REGISTER_COMPONENT(BonusBomb) {
    t.field("Wait_0_1sec", &BonusBomb::Wait_0_1sec);
    t.field("onExplosion", &BonusBomb::onExplosion);
}
