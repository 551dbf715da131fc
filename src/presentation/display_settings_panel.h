#pragma once
// The display part of the main menu's settings: fullscreen, vsync, a frame-rate cap, the
// picture's quality level (shadows, materials, light, anti-aliasing) and UI size. Each change goes
// to the store at once; the window follows the store while the game runs, and the next start
// opens with it.
#include "platform/core/behaviour.h"

namespace cc {

class Text;
class Toggle;

class DisplaySettingsPanel : public Behaviour {
public:
    Handle<Toggle> FullscreenSwitch, VsyncSwitch;
    // Captions of the buttons that step through their choices.
    Handle<Text> FrameRateText, ShadowText, UiScaleText;

    void onCreate() override;
    // Follows the store while open: F11 changes the mode behind the panel's back.
    void onFrame() override;
    void SetFullscreen(bool on);
    void SetVsync(bool on);
    void NextFrameRateCap();
    // The next quality level; the name is the one scene data binds (it began as shadows only).
    void NextShadowQuality();
    void NextUiScale();

private:
    void showStored();
};

}  // namespace cc
