#include "bonuses/standing_bomb.h"

#include "bonuses/animator_boxes.h"
#include "bonuses/blast.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "presentation/camera_control.h"
#include "presentation/camera_effects.h"

namespace cc {

namespace {
constexpr const char* kBoxLayer = "redANDgreenANDyellowBoxes";
constexpr float kFuseEffectSeconds = 2.0f;

GameObject* greatGrandparent(GameObject& o) {
    GameObject* p = o.parent();
    for (int i = 0; p && i < 2; ++i) p = p->parent();
    return p;
}
}  // namespace

void bomb::onStart() {
    tr = Handle<GameObject>(&gameObject());
    ColliderBox = gameObject().getComponent<BoxCollider>();
    GetCapsuleCollider = gameObject().getComponent<CapsuleCollider>();
    Mesh = gameObject().getComponent<MeshRenderer>();
    oneToch = true;
    DestroyBool = false;
    GameObject* carrier = greatGrandparent(gameObject());
    AnimParent = carrier ? carrier->getComponent<Animator>() : nullptr;
    // A bomb with no animator above it stands still and is not a moving object.
    Animator* anim = AnimParent.get();
    if ((anim && anim->enabled) || AnimatorBoxesControl::AnimationIntObjects >= 2) {
        ++AnimatorBoxesControl::AnimationIntObjects.get();
        counted_ = true;
    }
}

void bomb::onPhysicsStep() { Pos = transform().position(); }

void bomb::onContact(const Contact& contact) {
    if (!contact.object || !onLayer(*contact.object, "balls") || !oneToch) return;
    startRoutine(Explosion());
}

Routine bomb::Explosion() {
    GameObject& self = gameObject();
    oneToch = false;
    ++SetOffCount;
    phase_ = Phase::Holding;
    if (GameObject* fuse = self.child(kFuseChild)) {
        fuse->setActive(true);
        engine().destroy(fuse, kFuseEffectSeconds);
    }
    holdCannon(true);
    RotateEffectsCamera::StartPosBoolCannonWalk = true;
    CameraControl::CameraAnimMove();
    co_await WaitSeconds{Wait_4_5_Sec};

    blastOpen_ = true;
    setBlastVolume(self, ColliderBox.get(), true);
    showBlast(self, kExplosionChild, true, onExplosion);
    if (MeshRenderer* m = Mesh.get()) m->setEnabled(false);
    hideBody(self);
    RotateEffectsCamera::SlowMoCannonWalk = true;
    co_await WaitSeconds{Wait_01_Sec};

    RotateEffectsCamera::SlowMoCannonWalk = false;
    blastOpen_ = false;
    setBlastVolume(self, ColliderBox.get(), false);
    DestroyBool = false;
    RotateEffectsCamera::StartPosBoolCannonWalk = false;
    co_await WaitSeconds{Wait_3_Sec};

    holdCannon(false);
    phase_ = Phase::Settling;
    if (CapsuleCollider* c = GetCapsuleCollider.get()) c->setEnabled(false);
    co_await WaitSeconds{Wait_3_Sec};

    phase_ = Phase::Idle;
    oneToch = true;
    engine().destroy(&self);
}

void bomb::onTriggerEnter(Collider& other) {
    // Only the bomb's own volume opens during the blast; anything else it meets stays.
    if (blastOpen_ && blastTakes(other, kBoxLayer)) DestroyBool = true;
}

// A bomb that goes before its routine ends (a box falls on its carrier, the
// level is left) hands back what it took: the cannon, the camera, the blast
// flag and the right of the other bombs to go off.
void bomb::release() {
    if (phase_ == Phase::Idle) return;
    if (phase_ == Phase::Holding) holdCannon(false);
    // Left set, every later box of the level would wait for the ruins of a blast long gone.
    if (blastOpen_) DestroyBool = false;
    phase_ = Phase::Idle;
    blastOpen_ = false;
    oneToch = true;
    RotateEffectsCamera::SlowMoCannonWalk = false;
    RotateEffectsCamera::StartPosBoolCannonWalk = false;
}

void bomb::onDeactivate() { release(); }

void bomb::onDestroy() {
    release();
    if (counted_) --AnimatorBoxesControl::AnimationIntObjects.get();
}

}  // namespace cc

using cc::bomb;
using cc::BombPhotoLevel;
CC_REGISTER_COMPONENT(bomb) {
    t.field("Wait_3_Sec", &bomb::Wait_3_Sec);
    t.field("Wait_01_Sec", &bomb::Wait_01_Sec);
    t.field("Wait_4_5_Sec", &bomb::Wait_4_5_Sec);
    t.field("onExplosion", &bomb::onExplosion);
}
CC_REGISTER_COMPONENT(BombPhotoLevel) {}
