#pragma once
// The bonus panel of the real level rig, for scenario tests.
#include <string>

#include "bonuses/bonus_stock.h"
#include "platform/ui/button.h"
#include "shooting/level_fixture.h"
#include "support/harness.h"

namespace cc::test {

inline constexpr const char* kPanel = "StandardLevel/Canvas/ButtonsPanel/BonusButtons/Panel";
inline const char* const kPanelKeys[] = {"ButtonBomb",  "DestructOneColor",        "ButtonDestructAllBoxes",
                                         "ButtonFrequencyBalls", "ButtonLaser", "ButtonStopMovingObjects",
                                         "CannonWalkButton"};

inline std::string bonusPath(const std::string& key) { return std::string(kPanel) + "/" + key; }

// A level on the rig with enough boxes that its balls outlast a test.
inline void loadBonusLevel(Harness& h, int boxes = 20) {
    h.loadString(rigLevel(boxes), "1");
    h.step();
}

inline Button& bonusButton(Harness& h, const std::string& key) {
    return *h.obj(bonusPath(key)).getComponent<Button>();
}

inline GameObject& bonusChild(Harness& h, const std::string& key, size_t child) {
    return *h.obj(bonusPath(key)).child(child);
}

}  // namespace cc::test
