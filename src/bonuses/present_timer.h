#pragma once
// The present: a long persisted countdown of minutes and seconds; when it
// runs out the present button in the level menu comes alive, and taking the
// present gives every present counter of the scene its 3 units.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

class Animator;
class Image;
class Text;

// On the present button. Children: 1 the caption, 2 seconds, 3 minutes.
class BonusTimer : public Behaviour {
public:
    Handle<Text> GetTextSeconds, GetTextMinutes;
    int secondsInInspector = 59;
    int minutesInInspector = 59;
    std::string scene;
    std::string TextBonus;
    Handle<Image> GetImage;
    Handle<Animator> GetAnimator;
    Handle<Text> GetBonusTextComgratulations;
    Handle<GameObject> panel;

    static inline ClassWide<bool> AbsenceOfThePlayerBool{false};
    static inline ClassWide<int> seconds{0};
    static inline ClassWide<int> minutes{0};

    static constexpr const char* kMenuScene = "StandartLevels";

    void onCreate() override;
    void onStart() override;
    void GetPresent();

private:
    bool inMenu() const { return scene == kMenuScene; }
    Routine countDown();
    Routine readinessCheck();
    void showTime();
    void showTimeTexts(bool on);
};

}  // namespace cc
