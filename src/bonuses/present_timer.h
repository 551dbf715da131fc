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

// What differs between the standard and the photo present.
struct PresentKind {
    const char* menuScene;  // the only scene that shows the timer
    const char* secondsKey;
    const char* minutesKey;
    const char* presentKey;
    size_t captionChild, secondsChild, minutesChild;
    const char* readyCaption;          // the English one; the Russian is the same for both
    ClassWide<bool>* stockLabelsFollow;  // the stock buttons' UpdateText, set while the present becomes ready
    ClassWide<bool>* AbsenceOfThePlayerBool;
    ClassWide<int>* seconds;
    ClassWide<int>* minutes;
};

// On the present button, an image (the tap target) with an animator.
class PresentTimer : public Behaviour {
public:
    Handle<Text> GetTextSeconds, GetTextMinutes;
    int secondsInInspector = 59;
    int minutesInInspector = 59;
    std::string scene;
    std::string TextBonus;
    Handle<Image> GetImage;
    Handle<Animator> GetAnimator;
    Handle<Text> GetBonusTextComgratulations;  // the scene's text; the photo one spells it "Congratulations"
    Handle<GameObject> panel;

    explicit PresentTimer(const PresentKind& kind) : kind_(kind) {}

    void onCreate() override;
    void onStart() override;
    void GetPresent();

private:
    bool inMenu() const { return scene == kind_.menuScene; }
    Routine countDown();
    Routine readinessCheck();
    void showTime();
    void showTimeTexts(bool on);
    const PresentKind& kind_;
};

// The class-wide fields of one kind's present: each class built on it has its own.
template <class Kind>
class PresentTimerOfKind : public PresentTimer {
public:
    // The present has been taken in this scene: the present counters pay.
    static inline ClassWide<bool> AbsenceOfThePlayerBool{false};
    static inline ClassWide<int> seconds{0};
    static inline ClassWide<int> minutes{0};

protected:
    using PresentTimer::PresentTimer;
};

// Children: 1 the caption, 2 seconds, 3 minutes.
class BonusTimer : public PresentTimerOfKind<BonusTimer> {
public:
    static constexpr const char* kMenuScene = "StandartLevels";
    static const PresentKind kKind;
    BonusTimer() : PresentTimerOfKind(kKind) {}
};

// The photo-level menu's present, with keys of its own. Children: 1 seconds,
// 2 minutes, 3 the caption.
class BonusTimerPhotoLevel : public PresentTimerOfKind<BonusTimerPhotoLevel> {
public:
    static constexpr const char* kMenuScene = "MenuPhotoLevels";
    static const PresentKind kKind;
    BonusTimerPhotoLevel() : PresentTimerOfKind(kKind) {}
};

}  // namespace cc
