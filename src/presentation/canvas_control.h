#pragma once
// The in-level canvas: publishes handles to its fixed children by index and
// opens the pause window when the application is paused (once armed).
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

class Text;
class Image;
class Slider;
class Toggle;

class CanvasControl : public Behaviour {
public:
    int PauseWindowInt = 6;
    int ToggleFPSInt = 4;
    int ToggleSoundsInt = 5;
    int MirrorReflectionInt = 6;
    int FPS = 2;
    int trTextBallsCountInt = 7;
    int SliderInt = 6;
    float pauseArmingDelay = 5.0f;

    static inline ClassWide<Handle<GameObject>> tr;
    static inline ClassWide<Handle<CanvasControl>> GetCanvasControl;
    static inline ClassWide<Handle<Slider>> GetSlider;
    static inline ClassWide<Handle<GameObject>> trPause;
    static inline ClassWide<Handle<GameObject>> trFPS;
    static inline ClassWide<Handle<GameObject>> AskWindowChangeUserTexture;
    static inline ClassWide<Handle<GameObject>> trToggleFPS, trToggleSounds, trMirrorReflection;
    static inline ClassWide<Handle<Toggle>> GetToggleFPS, GetToggleSounds, GetToggleMirrorReflection;
    static inline ClassWide<Handle<GameObject>> Panel;
    static inline ClassWide<Handle<Image>> GetImage;
    static inline ClassWide<Handle<GameObject>> trTextBallsCount;
    static inline ClassWide<Handle<Text>> GetTextBallsCount;
    static inline ClassWide<Handle<GameObject>> trTextBallsCountPlus;
    static inline ClassWide<Handle<Text>> GetTextPrefsBallsCountPlus;
    static inline ClassWide<bool> ApplicationPause{false};

    void onCreate() override;
    void onStart() override;
    void onAppPause(bool paused) override;
    void SwitchOnFocus();

private:
    void armPause();
    Routine pauseArming();
};

// The buttons panel: win, lose, in-game and bonus buttons, touch blocker,
// back-to-cannon-camera button, the walking cannon's drive buttons.
class ButtonsControl : public Behaviour {
public:
    int WinButtonsInt = 0;
    int LooseButtonsInt = 7;
    int ButtonBackCameraInt = 3;
    int BonusButtonsInt = 2;
    int BlockButtonsImageInt = 4;
    int ButtonsIngameInt = 5;
    int CannonWalkWheelButtons_Child = 1;
    int CannonWalkWheelButtons_Child_Child = 3;
    int photoLevelDriveButtonsChild = 8;

    static inline ClassWide<Handle<GameObject>> tr;
    static inline ClassWide<Handle<GameObject>> BonusButtons, trButtonBackCamera, WinButtons, LooseButtons,
        BlockButtonsImage, ButtonsIngame;
    static inline ClassWide<Handle<GameObject>> CannonWalkWheelButtons, CannonWalkWheelButtons_PhotoLevel;

    void onStart() override;
};

// The canvas animator and the trigger names every canvas animation uses.
class Animator;
struct BallPoolKind;
class AnimatorCanvasControl : public Behaviour {
public:
    static inline ClassWide<Handle<Animator>> AnimCanvas;
    static inline ClassWide<bool> AnimPlay{true};

    void onCreate() override;

    static void CameraAnimMove();
    static void ElectricSetActive();
    static void ElectricSetActiveParent();
    static void ElectricSetActive_PhotoLevel();
    static void ElectricSetActiveParent_PhotoLevel();
    static void FilmBands();
    static void MirrorFilmBands();
    static void ArrowsFinger();
    static void LeftAndRightArrowFingers();
    static void ActiveWinButtons();
    static void PlusBallsAnimIlLoose();
    static void ColorTextCountBalls();
    static void ColorTextCountBalls_PhotoLevel();
    static void MolniyaIconAnim();
    static void Balls_Plus_Anim();
    static void AnimCoinsIfPurchaseBonuses();

    // The trigger ColorTextCountBalls picks for these counts.
    static const char* ballCounterTrigger(int ballsLeft, int ballsAtStart);

    // Lets scene bindings and animation events reach a class-wide operation:
    // t.op("FilmBands", &AnimatorCanvasControl::callClassWide<&AnimatorCanvasControl::FilmBands>).
    template <void (*Op)()>
    void callClassWide() { Op(); }

private:
    static void fire(const char* trigger);
    // The ball counter turns to its warning colour below half the pool's starting balls.
    static void colourBallCounter(const BallPoolKind& pool);
};

}  // namespace cc
