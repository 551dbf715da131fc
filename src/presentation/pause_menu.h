#pragma once
// The pause menu: stops the level and holds the settings (aiming sensitivity,
// frame counter, sound, mirror floors). Toggles act at once; nothing is stored
// until the player leaves, and leaving with changes asks whether to keep them.
// Also the settings toggles and the frame counter.
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

class Slider;
class Text;
class Toggle;

class GameSettings_Control : public Behaviour {
public:
    float currentSliderSensTouch = 0.0f;
    float NewCurrentSliderSensTouch = 0.0f;
    int SaveAskWindow = 4;
    int sliderSensitivityIntChild = 3;
    int Toggle_FPS_IntChild = 4;
    int Toggle_Sounds_IntChild = 6;
    int MirrorReflections_IntChild = 6;
    int AskWindowMirrrorReflections_IntChild = 10;
    Handle<Toggle> Toggle_FPS, Toggle_Sounds, Toggle_MirrorReflections;
    Handle<Slider> GetSlider;
    bool Toggle_FPS_Bool = false, Toggle_MirrorReflections_Bool = false, Toggle_Sounds_Bool = false;
    bool NewCurrentToggle_FPS = false, NewCurrentToggle_MirrorReflections = false, NewCurrentToggle_Sounds = false;
    Handle<Slider> sliderSensitivity;

    // True while the game runs, false while a menu is up.
    static inline ClassWide<bool> pause{true};
    static inline ClassWide<Handle<GameObject>> AskWindowMirrrorReflections;

    static constexpr float kDefaultSensitivity = 0.98f;

    void onCreate() override;
    void onStart() override;
    void onActivate() override;
    void onDeactivate() override;

    // The pause button and the back button: opens the menu, or leaves it
    // (asking first when a setting changed).
    void Pause();
    // Leaves, putting back the stored settings.
    void BackToGame();
    // Leaves, storing the settings as they are now.
    void SavePrefsChangeCheck();

private:
    void showChild(int index, bool on);
    void setCanvasHitTesting(bool on);
    void takeControls();
};

// On each settings toggle, whose parent is the pause menu.
class TogglesSettingsControls : public Behaviour {
public:
    Handle<Toggle> GetToggle;

    void onCreate() override;

    void FPSenableFunc();
    void SoundEnableFunc();
    // Turning mirrors on asks first (they cost frames); turning them off acts at once.
    void AskWindowMirrrorReflections();
    void MirrorEnableFunc();
};

// Shows the frame rate averaged since the counter started.
class FPS_Count : public Behaviour {
public:
    int timeSec = 0;
    int Frame = 0;
    int resultFramerate = 0;
    int Text_FPSInt = 2;
    float One_sec = 1.0f;  // real seconds

    static inline ClassWide<Handle<Text>> Text_FPS;
    static inline ClassWide<Handle<GameObject>> tr;

    void onStart() override;
    void onActivate() override;
    void onFrame() override;
    void RestartFrames();

private:
    Routine Frames();
};

// The menu exists once per level kind, told apart by its object's name; the
// only difference is which level's floors the mirror setting switches.
struct PauseMenuKind {
    const char* menuName;
    ClassWide<Handle<GameObject>>* floorHolder;  // the update-control holder; its child 1 holds the floors
};

extern const PauseMenuKind kStandardPauseMenu;  // "PauseMenu"
extern const PauseMenuKind kPhotoPauseMenu;     // "PauseMenuPhotoLevel"

// The kind of the menu of this name; null for any other name.
const PauseMenuKind* pauseMenuKindNamed(const std::string& menuName);

// The mirror floor (on) or the plain floor of the level the named menu
// belongs to; a menu of any other name switches nothing.
void showMirrorFloor(const std::string& menuName, bool mirror);

}  // namespace cc
