/*
 * Switches the cannon, opens and closes blast volumes, destroys the boxes they take, pushes bodies
 * and shows the explosion. The functions keep no state of their own: they work on the objects
 * passed in and on the class-wide switches of the two cannon holders. Timing is left to the
 * caller, which opens the volume, hands entering colliders to blastTakes and closes the volume
 * again.
 */
#include "bonuses/blast.h"

#include <algorithm>
#include <vector>

#include <spdlog/spdlog.h>

#include "photo/photo_update_control.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_library.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "presentation/audio_control.h"
#include "shooting/level_kind.h"
#include "shooting/update_control.h"

namespace cc {

// Holds are not counted here: the flag simply follows the last call, so each holder must release
// once and not later again.
void holdStandardCannon(bool hold) {
    SetactiveUpdateControl::UpdateEnableBool = !hold;
    SetactiveUpdateControl::ActivateUpdateControlFunc(!hold);
}

void holdPhotoCannon(bool hold) {
    SetActiveUpdateControl_PhotoLevel::UpdateEnableBool = !hold;
    SetActiveUpdateControl_PhotoLevel::ActivateUpdateControlFunc(!hold);
}

void holdCannon(bool hold) {
    if (photoLevelRunning())
        holdPhotoCannon(hold);
    else
        holdStandardCannon(hold);
}

bool onLayer(const GameObject& other, const std::string& layer) {
    return other.layer() == other.engine().scenes().project().layerIndex(layer);
}

void setBlastVolume(GameObject& explosive, BoxCollider* volume, bool open) {
    if (!volume) {
        if (open) spdlog::warn("Bomb: \"{}\" has no blast volume (a box collider); its blast destroys nothing",
                               explosive.name());
        return;
    }
    // The volume only ever takes what enters it, so it must not stop anything.
    volume->setTrigger(true);
    volume->setEnabled(open);
}

bool blastTakes(Collider& other, const std::string& boxLayer) {
    GameObject& box = other.gameObject();
    // A box already due to be destroyed is refused, so one with several colliders is taken, and
    // reported, once.
    if (!onLayer(box, boxLayer) || box.isDestroyPending()) return false;
    box.engine().destroy(&box);
    return true;
}

void pushBodiesAround(const glm::vec3& centre, float radius, float force, float upwardsModifier, ForceMode mode,
                      const GameObject* except) {
    PhysicsSystem* physics = currentPhysics();
    if (!physics) return;
    // Bodies already pushed: one with three colliders in the sphere comes up three times and would
    // otherwise fly off with triple the force.
    std::vector<RigidBody*> pushed;
    for (Collider* c : physics->overlapSphere(centre, radius)) {
        RigidBody* body = c->attachedRigidbody();
        if (!body || std::find(pushed.begin(), pushed.end(), body) != pushed.end()) continue;
        // Compares the body's object, not the collider's, so colliders on the children of `except`
        // are left out too.
        if (&body->gameObject() == except) continue;
        pushed.push_back(body);
        body->addExplosionForce(force, centre, radius, upwardsModifier, mode);
    }
}

// Turns off renderers and nothing else, so the object lives on to finish its blast. Called before
// the effect is detached, it would also blank the effect's own meshes.
void hideBody(GameObject& explosive) {
    std::vector<MeshRenderer*> meshes;
    explosive.getComponentsInChildren<MeshRenderer>(meshes, true);
    for (MeshRenderer* m : meshes) m->setEnabled(false);
}

// A missing effect child is no error: the sound and the bindings still run.
void showBlast(GameObject& explosive, size_t effect, bool detach, const BindingList& onExplosion) {
    if (GameObject* fx = explosive.child(effect)) {
        fx->setActive(true);
        if (detach) {
            fx->setParent(nullptr);
            // Detached, it would otherwise stay in the level for good.
            explosive.engine().destroy(fx, kBlastEffectSeconds);
        }
    }
    AudioControl::AudioExplosionFunc();
    invokeAll(onExplosion);
}

}  // namespace cc
