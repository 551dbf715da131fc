#pragma once
// The win window's rating: stars by the seconds spent per box, one coin per
// star, and the unlock of the next level when the newest level was won. Both
// level kinds rate alike; each keeps its own keys and class-wide fields.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

class Text;

// Stars (0 to 5) for the seconds per box; later bands win at shared bounds
// (10 gives 2, 5 gives 3, 2 and 1.5 give 4). No number gives 0, infinity 1.
int starsForSecondsPerBox(float points);

// What differs between the standard and the photo rating.
struct LevelResultKind {
    const char* unlockKey;                     // number of the newest unlocked level of the kind
    const char* sceneSuffix;                   // after the number in the level's scene name
    ClassWide<int>* rateStar;                  // stars of the last win
    ClassWide<std::string>* wonScene;          // scene of the last win (read by the menu rows)
    ClassWide<int>* CointsPoints;              // coins of the last win
    ClassWide<Handle<Text>>* CointsPointsText;
    ClassWide<Handle<GameObject>>* tr;         // the star row
    bool logs;                                 // the photo rating writes its steps to the debug log
};

// On the star row of the win window: children 0 to 4 are the star images,
// child CointsPointsIntChild holds the coin text as its child 0.
class LevelRating : public Behaviour {
public:
    float points = 0.0f;
    int CointsPointsIntChild = 5;

    void onStart() override;

protected:
    explicit LevelRating(const LevelResultKind& kind) : kind_(kind) {}

private:
    const LevelResultKind& kind_;
};

class starsRecords : public LevelRating {
public:
    static inline ClassWide<int> rateStar{0};
    static inline ClassWide<std::string> CurrentSceneManager;
    static inline ClassWide<int> CointsPoints{0};
    static inline ClassWide<Handle<GameObject>> tr;
    static inline ClassWide<Handle<Text>> CointsPointsText;
    static const LevelResultKind kKind;

    starsRecords() : LevelRating(kKind) {}
};

class StarsRecords_PhotoLevel : public LevelRating {
public:
    static inline ClassWide<int> rateStar{0};
    static inline ClassWide<int> CointsPoints{0};
    static inline ClassWide<Handle<Text>> CointsPointsText;
    static inline ClassWide<std::string> nameScene;
    static inline ClassWide<Handle<GameObject>> tr;
    static const LevelResultKind kKind;

    StarsRecords_PhotoLevel() : LevelRating(kKind) {}
};

}  // namespace cc
