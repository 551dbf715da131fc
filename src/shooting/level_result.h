#pragma once
// The win window's rating: stars by the seconds spent per box, one coin per
// star, and the unlock of the next level when the newest level was won.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

class Text;

// Stars (0 to 5) for the seconds per box; later bands win at shared bounds
// (10 gives 2, 5 gives 3, 2 and 1.5 give 4). No number gives 0, infinity 1.
int starsForSecondsPerBox(float points);

// On the star row of the win window: children 0 to 4 are the star images,
// child CointsPointsIntChild holds the coin text as its child 0.
class starsRecords : public Behaviour {
public:
    float points = 0.0f;
    int CointsPointsIntChild = 5;

    static inline ClassWide<int> rateStar{0};
    static inline ClassWide<std::string> CurrentSceneManager;
    static inline ClassWide<int> CointsPoints{0};
    static inline ClassWide<Handle<GameObject>> tr;
    static inline ClassWide<Handle<Text>> CointsPointsText;

    void onStart() override;
};

}  // namespace cc
