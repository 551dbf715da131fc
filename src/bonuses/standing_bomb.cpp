/*
 * Runs the standing bombs of standard and photo levels from the ball's hit to their removal. A
 * contact starts Explosion, a coroutine each class builds from lightFuse, openBlast, closeBlast
 * and settle; while the blast is open, boxes met by the trigger volume are reported through
 * DestroyBool. Class-wide flags are reached through kind_, so a bomb blocks only its own kind, but
 * both kinds drive the same camera flags. phase_ and blastOpen_ record what release must hand
 * back.
 */
#include "bonuses/standing_bomb.h"

#include "bonuses/animator_boxes.h"
#include "bonuses/blast.h"
#include "photo/photo_update_control.h"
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
constexpr const char* kPhotoBoxLayer = "PhotoBoxes";
constexpr float kFuseEffectSeconds = 2.0f;
constexpr float kPhotoSettleSeconds = 2.0f;
constexpr float kPhotoRemoveSeconds = 3.0f;

// Starts at the parent and climbs two more levels; null when the chain is shorter, which leaves
// AnimParent empty.
GameObject* greatGrandparent(GameObject& o) {
    GameObject* p = o.parent();
    for (int i = 0; p && i < 2; ++i) p = p->parent();
    return p;
}
}  // namespace

// Values follow the field order of StandingBombKind; swapping oneToch and DestroyBool would still
// compile, as both have the same type.
const StandingBombKind bomb::kKind{kBoxLayer, &bomb::oneToch, &bomb::DestroyBool, &bomb::tr, &bomb::Pos};
const StandingBombKind BombPhotoLevel::kKind{kPhotoBoxLayer, &BombPhotoLevel::oneToch, &BombPhotoLevel::DestroyBool,
                                             &BombPhotoLevel::tr, &BombPhotoLevel::Pos};

void StandingBomb::onStart() {
    *kind_.tr = Handle<GameObject>(&gameObject());
    ColliderBox = gameObject().getComponent<BoxCollider>();
    GetCapsuleCollider = gameObject().getComponent<CapsuleCollider>();
    Mesh = gameObject().getComponent<MeshRenderer>();
    *kind_.oneToch = true;
    *kind_.DestroyBool = false;
    GameObject* carrier = greatGrandparent(gameObject());
    AnimParent = carrier ? carrier->getComponent<Animator>() : nullptr;
    // A bomb with no animator above it stands still and is not a moving object.
    Animator* anim = AnimParent.get();
    if ((anim && anim->enabled) || AnimatorBoxesControl::AnimationIntObjects >= 2) {
        ++AnimatorBoxesControl::AnimationIntObjects.get();
        // Remembered so that onDestroy takes back only what this bomb added.
        counted_ = true;
    }
}

void StandingBomb::onPhysicsStep() { *kind_.Pos = transform().position(); }

void StandingBomb::onContact(const Contact& contact) {
    // oneToch is class-wide, so hitting a second bomb of the same kind does nothing while the
    // first is going off.
    if (!contact.object || !onLayer(*contact.object, "balls") || !kind_.oneToch->get()) return;
    startRoutine(Explosion());
}

void StandingBomb::lightFuse() {
    *kind_.oneToch = false;
    // Photo bombs add to this counter too.
    ++bomb::SetOffCount;
    phase_ = Phase::Holding;
    if (GameObject* fuse = gameObject().child(kFuseChild)) {
        fuse->setActive(true);
        engine().destroy(fuse, kFuseEffectSeconds);
    }
}

void StandingBomb::openBlast() {
    GameObject& self = gameObject();
    // Set before the volume opens, because onTriggerEnter ignores what it meets while this is
    // false.
    blastOpen_ = true;
    setBlastVolume(self, ColliderBox.get(), true);
    showBlast(self, kExplosionChild, true, onExplosion);
    if (MeshRenderer* m = Mesh.get()) m->setEnabled(false);
    hideBody(self);
}

void StandingBomb::closeBlast() {
    blastOpen_ = false;
    setBlastVolume(gameObject(), ColliderBox.get(), false);
    *kind_.DestroyBool = false;
}

void StandingBomb::settle() {
    if (CapsuleCollider* c = GetCapsuleCollider.get()) c->setEnabled(false);
}

// With the default waits the cannon is held for 2 + 0.1 + 3 = 5.1 s, and other bombs of this kind
// stay blocked 3 s longer, 8.1 s in all.
Routine bomb::Explosion() {
    lightFuse();
    holdCannon(true);
    RotateEffectsCamera::StartPosBoolCannonWalk = true;
    CameraControl::CameraAnimMove();
    co_await WaitSeconds{Wait_4_5_Sec};

    openBlast();
    RotateEffectsCamera::SlowMoCannonWalk = true;
    co_await WaitSeconds{Wait_01_Sec};

    RotateEffectsCamera::SlowMoCannonWalk = false;
    closeBlast();
    RotateEffectsCamera::StartPosBoolCannonWalk = false;
    co_await WaitSeconds{Wait_3_Sec};

    holdCannon(false);
    phase_ = Phase::Settling;
    settle();
    co_await WaitSeconds{Wait_3_Sec};

    // Idle before the destroy makes release return early, so it cannot clear camera flags that
    // another bomb, free to go off from here on, may have raised.
    phase_ = Phase::Idle;
    oneToch = true;
    engine().destroy(&gameObject());
}

Routine BombPhotoLevel::Explosion() {
    lightFuse();
    SetActiveUpdateControl_PhotoLevel::ActivateUpdateControlFunc(false);
    RotateEffectsCamera::StartPosBoolCannonWalk = true;
    CameraControl::CameraAnimMove();
    co_await WaitSeconds{Wait_4_5_Sec};

    openBlast();
    // Real seconds do not stretch with the time scale. By default the blast stays open for 0.1 + 3
    // = 3.1 real seconds, against 0.1 scaled seconds in the standard routine.
    co_await WaitRealSeconds{Wait_01_Sec};

    RotateEffectsCamera::SlowMoCannonWalk = true;
    co_await WaitRealSeconds{Wait_3_Sec};

    RotateEffectsCamera::SlowMoCannonWalk = false;
    closeBlast();
    settle();
    co_await WaitSeconds{kPhotoSettleSeconds};

    RotateEffectsCamera::StartPosBoolCannonWalk = false;
    co_await WaitSeconds{kPhotoSettleSeconds};

    SetActiveUpdateControl_PhotoLevel::ActivateUpdateControlFunc(true);
    // The object lives on for 3 s more; since it is Idle, release then does nothing and oneToch
    // stays false.
    phase_ = Phase::Idle;
    engine().destroy(&gameObject(), kPhotoRemoveSeconds);
}

void StandingBomb::onTriggerEnter(Collider& other) {
    // Only the bomb's own volume opens during the blast; anything else it meets stays.
    if (blastOpen_ && blastTakes(other, kind_.boxLayer)) *kind_.DestroyBool = true;
}

// A bomb that goes before its routine ends (a box falls on its carrier, the
// level is left) hands back what it took: the cannon, the camera, the blast
// flag and the right of the other bombs to go off.
void StandingBomb::release() {
    if (phase_ == Phase::Idle) return;
    // In Settling the standard routine has already let the cannon go.
    if (phase_ == Phase::Holding) holdCannon(false);
    // Left set, every later box of the level would wait for the ruins of a blast long gone.
    if (blastOpen_) *kind_.DestroyBool = false;
    phase_ = Phase::Idle;
    blastOpen_ = false;
    *kind_.oneToch = true;
    RotateEffectsCamera::SlowMoCannonWalk = false;
    RotateEffectsCamera::StartPosBoolCannonWalk = false;
}

// onDestroy calls release as well; the first call leaves phase_ Idle, so a second one returns at
// its guard.
void StandingBomb::onDeactivate() { release(); }

void StandingBomb::onDestroy() {
    release();
    if (counted_) --AnimatorBoxesControl::AnimationIntObjects.get();
}

}  // namespace cc

using cc::bomb;
using cc::BombPhotoLevel;
namespace {
// The fields belong to StandingBomb, so a line added here registers the field for both classes.
template <class T>
void describeBomb(cc::TypeBuilder<T>& t) {
    t.template field<float>("Wait_3_Sec", &T::Wait_3_Sec);
    t.template field<float>("Wait_01_Sec", &T::Wait_01_Sec);
    t.template field<float>("Wait_4_5_Sec", &T::Wait_4_5_Sec);
    t.template field<cc::BindingList>("onExplosion", &T::onExplosion);
}
}  // namespace
CC_REGISTER_COMPONENT(bomb) { describeBomb(t); }
CC_REGISTER_COMPONENT(BombPhotoLevel) { describeBomb(t); }
