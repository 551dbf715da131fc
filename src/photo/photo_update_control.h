#pragma once
// The photo levels' update-control holder (knock-down levels carry it too).
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

class SetActiveUpdateControl_PhotoLevel : public Behaviour {
public:
    static inline ClassWide<bool> UpdateEnableBool{true};
    static inline ClassWide<Handle<GameObject>> tr;
    void onStart() override;
    static void ActivateUpdateControlFunc(bool on);

    template <void (*Op)(bool)>
    void callClassWideBool(bool v) { Op(v); }
};

}  // namespace cc
