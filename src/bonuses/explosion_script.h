#pragma once
// The pushing explosive: a ball sets it off like a standing bomb, and for its
// short blast window it pushes every rigid body around it with an explosion
// force. It destroys nothing. Children: 0 the explosion effect, 1 the fuse
// effect, both inactive.
#include "platform/core/behaviour.h"
#include "platform/core/binding.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_types.h"

namespace cc {

class MeshRenderer;

class ExplosionScript : public Behaviour {
public:
    float force = 100.0f;
    float radius = 5.0f;
    float upwardsModifier = 0.0f;
    ForceMode forceMode = ForceMode::Force;
    bool OneShot = false;  // the push is on
    Handle<MeshRenderer> Mesh;
    float Wait_3_Sec = 3.0f;
    float Wait_01_Sec = 0.1f;
    float Wait_4_5_Sec = 2.0f;
    Handle<GameObject> tr;
    BindingList onExplosion;

    // One pushing explosion per level.
    static inline ClassWide<bool> oneToch{true};

    static constexpr size_t kExplosionChild = 0, kFuseChild = 1;

    void onStart() override;
    void onPhysicsStep() override;
    void onContact(const Contact& contact) override;
    void onDeactivate() override;

    // Pushes every body within `radius` once; the blast window repeats it each step.
    void push();
    bool fusing() const { return holding_; }

private:
    Routine Explosion();
    bool holding_ = false;
};

}  // namespace cc
