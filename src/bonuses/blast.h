#pragma once
// What every explosive shares: holding the cannon while it goes off, the
// blast volume that takes the boxes of one layer, and the blast the player
// sees, hears and feels.
#include <string>

#include <glm/vec3.hpp>

#include "platform/core/binding.h"
#include "platform/physics/physics_types.h"

namespace cc {

// A detached explosion effect goes this long after its blast.
constexpr float kBlastEffectSeconds = 4.0f;

class BoxCollider;
class Collider;
class GameObject;

// Stops (hold) or resumes the cannon of the level: the photo levels' holder
// when the level has one, the standard holder otherwise.
void holdCannon(bool hold);
// The same for one level kind's holder, for the behaviours written per kind.
void holdStandardCannon(bool hold);
void holdPhotoCannon(bool hold);

// Whether `other` is on the named layer of the project.
bool onLayer(const GameObject& other, const std::string& layer);

// Opens or closes an explosive's blast volume. A volume that is missing is
// logged once per opening and nothing is destroyed.
void setBlastVolume(GameObject& explosive, BoxCollider* volume, bool open);

// Destroys the object of a collider that entered an open blast volume when it
// is on `boxLayer`; true when it did.
bool blastTakes(Collider& other, const std::string& boxLayer);

// Shows the explosion effect (child `effect`), detached so that it outlives
// the explosive when asked, plays the explosion sound and runs the scene's
// bindings for the blast (the camera shake).
void showBlast(GameObject& explosive, size_t effect, bool detach, const BindingList& onExplosion);

// Gives every rigid body with a collider within `radius` of `centre` one
// explosion push (a body of several colliders once), leaving out `except`'s body.
void pushBodiesAround(const glm::vec3& centre, float radius, float force, float upwardsModifier, ForceMode mode,
                      const GameObject* except = nullptr);

// Hides the explosive's body: its own mesh and every mesh still under it
// (the fuse cord, a band), once the explosion effect has left it.
void hideBody(GameObject& explosive);

}  // namespace cc
