#pragma once
// What a destroyed box leaves: a ruins object made from a template at level
// load, hidden under its box unit until the census shows it, whose pieces
// burst apart once. Layout of a unit: child 0 the box, child 1 its ruins;
// child 0 of the ruins is the pieces container.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/routine.h"
#include "platform/physics/physics_types.h"

namespace cc {

// Makes the unit's ruins from PrefabBoxRuins as its last child, in the unit's pose.
class CreateBoxRuins : public Behaviour {
public:
    std::string PrefabBoxRuins;

    void onCreate() override;
    // Another ruins object (the fresh, uncut ones of a big level's last boxes).
    void SpawnBoxesRuins();
};

// On the ruins object: shows the pieces container a frame after the ruins
// appear, or staggered by a random 0.08-0.2 s while a bomb blast is open.
class BoxRuinsControl : public Behaviour {
public:
    float WaitRandomSetactiveBoxRuins = 0.0f;  // drawn at start, real seconds

    static constexpr float kBlastWaitMin = 0.08f, kBlastWaitMax = 0.2f;

    void onStart() override;

private:
    Routine SetactiveBoxRuins();
};

// On the pieces container: pushes every body within `radius` apart on the
// first physics step after it is shown, once.
class BoxRuinsExplosion : public Behaviour {
public:
    float force = 100.0f;
    float radius = 5.0f;
    float upwardsModifier = 0.0f;
    ForceMode forceMode = ForceMode::Force;
    bool OneShot = true;

    void onPhysicsStep() override;
};

// On the unit: the hidden ruins ride along with a box that moves; once the
// box is gone the ruins stay where it was last and this behaviour goes.
class RuinsPosAndRotation : public Behaviour {
public:
    void onFrame() override;

private:
    // The box's pose as last copied: a box that has not moved since costs a comparison.
    const Transform* seenBox_ = nullptr;
    uint64_t seenVersion_ = 0;
};

}  // namespace cc
