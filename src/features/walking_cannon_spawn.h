#pragma once
// The choose-a-cannon window and the walking-cannon spawner a standard
// level's pool looks for at start.
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

class InstantiateCannonWallk : public Behaviour {
public:
    std::string cannonTemplate;
    static inline ClassWide<Handle<GameObject>> tr;
    void onCreate() override;
    void InstantiateCannonWallkFunk();
};

class Choosing_A_CannonControl : public Behaviour {
public:
    static inline ClassWide<Handle<GameObject>> tr;
    static inline ClassWide<bool> ScipChoosing_A_CannonWindow{true};
    void onCreate() override;
};

class ChooseCannonWalking : public Behaviour {
public:
    static inline ClassWide<bool> CannonWallkingChooseBool{false};
};

}  // namespace cc
