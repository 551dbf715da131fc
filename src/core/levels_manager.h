#pragma once
// The level menus: on the parent of the level buttons, names and labels the
// buttons by their order, unlocks them up to the stored unlock count and
// scrolls the list so the newest unlocked levels are in view.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"

namespace cc {

class GameObject;

// What differs between the standard and the photo level menu.
struct LevelMenuKind {
    const char* unlockKey;
    const char* nameSuffix;  // appended to the number to make the button's (and scene's) name
    float shiftPerUnlocked;  // canvas units the list moves up per unlocked level
};

// Applies the menu rules to the buttons under `parent`; `unlocked` is the
// class-wide count of the menu, refreshed from the store when it holds one.
void buildLevelMenu(GameObject& parent, const LevelMenuKind& kind, int& unlocked);

class LevelsManager : public Behaviour {
public:
    static inline ClassWide<int> countUnlockedLevel{1};
    static constexpr LevelMenuKind kKind{"CountLevelsUnlock", "", 35.0f};

    void onCreate() override;
};

class LevelsManager_PhotoLevels : public Behaviour {
public:
    static inline ClassWide<int> countUnlockedLevel{1};
    static constexpr LevelMenuKind kKind{"CountLevelsUnlock_PhotoLevels", "_Photo", 30.0f};

    void onCreate() override;
};

}  // namespace cc
