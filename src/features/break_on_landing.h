#pragma once
// A rope box whose rope is gone falls and breaks where it lands: on its first
// touch of anything but a ball once nothing holds it up, or BreakAfter
// seconds after it was let go, whichever comes first. The unit's ruins show
// where it broke. Ball hits while it falls count as on the rope box.
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

namespace cc {

class BreakOnLanding : public Behaviour {
public:
    Handle<GameObject> Holder;  // what holds the box up; its child 0 at start when not set
    Handle<GameObject> Ruins;   // moved to where the box breaks
    float BreakAfter = 3.0f;

    void onStart() override;
    void onFrame() override;
    void onContact(const Contact& contact) override;

    // Nothing holds the box up any more.
    bool free() const;

private:
    void breakHere();
    bool held_ = false;
    bool released_ = false;
    double releasedAt_ = 0.0;
};

}  // namespace cc
