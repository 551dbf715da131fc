#pragma once
// The walking cannon's two hold buttons: while one is held its body drives
// forward (or back) at 25 units a second and its wheel turns. A drive stops
// short of a wall, a fence or the floor's edge. While neither is held and no
// camera show runs, the camera point behind the cannon settles in.
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"
#include "platform/ui/pointer_events.h"

namespace cc {

class RigidBody;

class WalkingCannonDrive : public Behaviour, public PointerDownHandler, public PointerUpHandler {
public:
    static constexpr float kSpeed = 25.0f;
    static constexpr float kWheelDegreesPerStep = 4.0f;

    Handle<RigidBody> rb;
    float SpeedSlerp = 2.0f;

    void onStart() override;
    void onDeactivate() override;
    void onPhysicsStep() override;
    void onPointerDown(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;

    // Whether the body can stand at `position` (its centre): on the floor,
    // touching no wall, fence or other fixed thing.
    static bool roomAt(const GameObject& body, const glm::vec3& position);

protected:
    virtual ClassWide<bool>& held() = 0;
    // +1 forward, -1 back.
    virtual float direction() const = 0;
    // Only the forward button shows the steering hint and plays the arrows.
    virtual bool showsHint() const = 0;
    virtual void pressed() {}

private:
    void drive();
    void standStill();
};

class TranslateWallkingCannon : public WalkingCannonDrive {
public:
    static inline ClassWide<bool> PressButtonBool{false};

protected:
    ClassWide<bool>& held() override { return PressButtonBool; }
    float direction() const override { return 1.0f; }
    bool showsHint() const override { return true; }
};

class TranslateBack : public WalkingCannonDrive {
public:
    static inline ClassWide<bool> PressButtonBool{false};

protected:
    ClassWide<bool>& held() override { return PressButtonBool; }
    float direction() const override { return -1.0f; }
    bool showsHint() const override { return false; }
    void pressed() override;
};

}  // namespace cc
