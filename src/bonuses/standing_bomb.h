#pragma once
// The standing bomb: a ball that hits it lights a 2-second fuse, then its
// blast volume destroys every box inside it. The cannon holds meanwhile.
// Children: 0 the explosion effect, 1 the fuse effect, both inactive.
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/binding.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

class Animator;
class BoxCollider;
class CapsuleCollider;
class MeshRenderer;

// What differs between the standard and the photo standing bomb, but for
// their routines, which each class writes from the shared steps.
struct StandingBombKind {
    const char* boxLayer;  // the boxes a blast destroys
    ClassWide<bool>* oneToch;
    ClassWide<bool>* DestroyBool;
    ClassWide<Handle<GameObject>>* tr;
    ClassWide<glm::vec3>* Pos;
};

class StandingBomb : public Behaviour {
public:
    Handle<BoxCollider> ColliderBox;            // the blast volume, a trigger, off but for the blast
    Handle<CapsuleCollider> GetCapsuleCollider; // the body balls hit
    Handle<MeshRenderer> Mesh;
    float Wait_3_Sec = 3.0f;
    float Wait_01_Sec = 0.1f;
    float Wait_4_5_Sec = 2.0f;  // the fuse; the name is older than the 2 s it holds
    Handle<Animator> AnimParent;
    // Run when the bomb goes off: the camera shake.
    BindingList onExplosion;

    static constexpr size_t kExplosionChild = 0, kFuseChild = 1;

    void onStart() override;
    void onPhysicsStep() override;
    void onContact(const Contact& contact) override;
    void onTriggerEnter(Collider& other) override;
    void onDeactivate() override;
    void onDestroy() override;

    bool fusing() const { return phase_ != Phase::Idle; }

protected:
    enum class Phase { Idle, Holding, Settling };
    explicit StandingBomb(const StandingBombKind& kind) : kind_(kind) {}
    virtual Routine Explosion() = 0;

    // The shared steps of the routines.
    void lightFuse();
    void openBlast();
    void closeBlast();
    void settle();

    const StandingBombKind& kind_;
    Phase phase_ = Phase::Idle;

private:
    void release();
    bool counted_ = false;
    bool blastOpen_ = false;
};

class bomb : public StandingBomb {
public:
    // Standing bombs and pushing explosives set off since the start: a level's
    // report counts what it added.
    static inline ClassWide<int> SetOffCount{0};
    // A standing bomb may be set off: false from the moment one is set off until its routine ends.
    static inline ClassWide<bool> oneToch{true};
    // A blast has destroyed a box and its window is still open.
    static inline ClassWide<bool> DestroyBool{false};
    static inline ClassWide<Handle<GameObject>> tr;
    static inline ClassWide<glm::vec3> Pos{glm::vec3(0.0f)};
    static const StandingBombKind kKind;

    bomb() : StandingBomb(kKind) {}

protected:
    Routine Explosion() override;
};

// Photo levels: holds only the photo update-control object, waits partly in
// real time, and leaves `oneToch` clear at the end.
class BombPhotoLevel : public StandingBomb {
public:
    static inline ClassWide<bool> DestroyBool{false};
    static inline ClassWide<bool> oneToch{true};
    static inline ClassWide<Handle<GameObject>> tr;
    static inline ClassWide<glm::vec3> Pos{glm::vec3(0.0f)};
    static const StandingBombKind kKind;

    BombPhotoLevel() : StandingBomb(kKind) {}

protected:
    Routine Explosion() override;
};

}  // namespace cc
