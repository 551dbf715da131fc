/*
 * Runs a one-time explosion that pushes bodies away when a ball hits the object. The contact
 * starts a routine that lights the fuse effect, holds the cannon, opens a short blast window and
 * later frees the cannon and destroys the object. The routine only switches OneShot on and off;
 * the physics step does the pushing while it is on. A class-wide flag lets one contact through for
 * all objects of this type until another one starts.
 */
#include "bonuses/explosion_script.h"

#include <spdlog/spdlog.h>

#include "bonuses/blast.h"
#include "bonuses/standing_bomb.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/render/mesh_renderer.h"
#include "presentation/camera_control.h"

namespace cc {

namespace {
constexpr float kFuseEffectSeconds = 2.0f;
constexpr float kRemainsSeconds = 5.0f;
}  // namespace

// oneToch is shared by the whole class, so each object that starts arms it again for all of them.
void ExplosionScript::onStart() {
    oneToch = true;
    tr = Handle<GameObject>(&gameObject());
    Mesh = gameObject().getComponent<MeshRenderer>();
    const int mode = static_cast<int>(forceMode);
    // The mode comes from level data as a number, so it is checked against the first and last enum
    // values before any push uses it.
    if (mode < static_cast<int>(ForceMode::Force) || mode > static_cast<int>(ForceMode::VelocityChange)) {
        spdlog::warn("Bomb: \"{}\" has force mode {}, which is none; it pushes with a force", gameObject().name(),
                     mode);
        forceMode = ForceMode::Force;
    }
}

void ExplosionScript::onContact(const Contact& contact) {
    if (!contact.object || !onLayer(*contact.object, "balls") || !oneToch) return;
    startRoutine(Explosion());
}

Routine ExplosionScript::Explosion() {
    GameObject& self = gameObject();
    // Cleared ahead of the first wait, so balls landing while the fuse burns start no second
    // routine.
    oneToch = false;
    ++bomb::SetOffCount;
    if (GameObject* fuse = self.child(kFuseChild)) {
        fuse->setActive(true);
        engine().destroy(fuse, kFuseEffectSeconds);
    }
    // Remembers that this object holds the cannon, so onDeactivate releases it only when the
    // routine has not already done so.
    holding_ = true;
    holdCannon(true);
    CameraControl::CameraAnimMove();
    // With the default values the fuse lasts 2 s, the push 0.1 s and the rest of the hold 3 s, so
    // the cannon is free after about 5.1 s and the object goes 5 s later.
    co_await WaitSeconds{Wait_4_5_Sec};

    // From here each physics step pushes again until the flag drops, so the total push grows with
    // the window: at a step of 0.02 s, 0.1 s gives about five pushes.
    OneShot = true;
    if (MeshRenderer* m = Mesh.get()) m->setEnabled(false);
    // The effect that stays under it is all particles, so the whole body can go.
    hideBody(self);
    showBlast(self, kExplosionChild, false, onExplosion);
    co_await WaitSeconds{Wait_01_Sec};

    OneShot = false;
    co_await WaitSeconds{Wait_3_Sec};

    holding_ = false;
    holdCannon(false);
    engine().destroy(&self, kRemainsSeconds);
}

void ExplosionScript::onPhysicsStep() {
    if (OneShot) push();
}

void ExplosionScript::push() {
    pushBodiesAround(transform().position(), radius, force, upwardsModifier, forceMode, &gameObject());
}

// Gone in the middle of its routine, it lets the cannon go.
void ExplosionScript::onDeactivate() {
    // Closed here too, since the routine may not get as far as closing the window itself.
    OneShot = false;
    if (!holding_) return;
    holding_ = false;
    holdCannon(false);
}

}  // namespace cc

using cc::ExplosionScript;
CC_REGISTER_COMPONENT(ExplosionScript) {
    t.field("force", &ExplosionScript::force);
    t.field("radius", &ExplosionScript::radius);
    t.field("upwardsModifier", &ExplosionScript::upwardsModifier);
    t.field("forceMode", &ExplosionScript::forceMode);
    t.field("Wait_3_Sec", &ExplosionScript::Wait_3_Sec);
    t.field("Wait_01_Sec", &ExplosionScript::Wait_01_Sec);
    t.field("Wait_4_5_Sec", &ExplosionScript::Wait_4_5_Sec);
    t.field("onExplosion", &ExplosionScript::onExplosion);
}
