/*
 * Steps and switches the display settings held in the prefs store and mirrors them in the menu's
 * toggles and captions. The panel keeps no copy of a setting: each handler loads the whole
 * DisplaySettings, alters one field and saves it, and showStored reads the store afresh every
 * frame. So a new setting needs a handler, a line in showStored and its registration at the end.
 */
#include "presentation/display_settings_panel.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/core/registry.h"
#include "platform/prefs/current_prefs.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/window/display_settings.h"

namespace cc {

namespace {

// The menu's UI sizes; 0 follows the display.
constexpr float kUiScales[] = {0.0f, 0.8f, 0.9f, 1.0f, 1.1f, 1.25f};

// The choice after `current` in `list`, round to the first.
template <class T, size_t N>
T nextOf(const T (&list)[N], T current) {
    // Matches by exact equality, floats included, and a value outside the list goes to the first
    // choice: UI scale 1.1 steps to 1.25, 1.25 wraps to 0, and a stored 0.95 also gives 0.
    const auto* it = std::find(std::begin(list), std::end(list), current);
    return it == std::end(list) || it + 1 == std::end(list) ? list[0] : *(it + 1);
}

std::string frameRateCaption(int cap) {
    return cap > 0 ? "Frame rate: " + std::to_string(cap) : std::string("Frame rate: no cap");
}

std::string qualityCaption(RenderQuality quality) {
    switch (quality) {
        case RenderQuality::Low: return "Quality: low";
        case RenderQuality::Medium: return "Quality: medium";
        case RenderQuality::High: return "Quality: high";
        default: return "Quality: ultra";
    }
}

// The added 0.5 turns the cast's cut into rounding to the nearest percent: 1.25 gives 125.5, shown
// as 125%.
std::string uiScaleCaption(float scale) {
    return scale > 0.0f ? "UI size: " + std::to_string(static_cast<int>(scale * 100.0f + 0.5f)) + "%"
                        : std::string("UI size: auto");
}

// Loads right before the change, so that saving the whole set keeps fields altered elsewhere since
// the panel last read them.
template <class Change>
void change(Change&& f) {
    DisplaySettings s = DisplaySettings::load(prefs());
    f(s);
    s.save(prefs());
}

}  // namespace

void DisplaySettingsPanel::onCreate() { showStored(); }
void DisplaySettingsPanel::onFrame() { showStored(); }

void DisplaySettingsPanel::showStored() {
    const DisplaySettings s = DisplaySettings::load(prefs());
    // Set without notifying: this runs every frame and only reflects the store, so it must not
    // pass for a choice by the player.
    if (Toggle* t = FullscreenSwitch.get()) t->setIsOnWithoutNotify(s.fullscreen);
    if (Toggle* t = VsyncSwitch.get()) t->setIsOnWithoutNotify(s.vsync);
    if (Text* t = FrameRateText.get()) t->setText(frameRateCaption(s.frameRateCap));
    // The caption comes from quality(), while the button behind it steps shadowMapSize; the two
    // meet only in DisplaySettings.
    if (Text* t = ShadowText.get()) t->setText(qualityCaption(s.quality()));
    if (Text* t = UiScaleText.get()) t->setText(uiScaleCaption(s.uiScale));
}

void DisplaySettingsPanel::SetFullscreen(bool on) {
    change([on](DisplaySettings& s) { s.fullscreen = on; });
}

void DisplaySettingsPanel::SetVsync(bool on) {
    change([on](DisplaySettings& s) { s.vsync = on; });
}

void DisplaySettingsPanel::NextFrameRateCap() {
    change([](DisplaySettings& s) { s.frameRateCap = nextOf(DisplaySettings::kFrameRateCaps, s.frameRateCap); });
    showStored();
}

void DisplaySettingsPanel::NextShadowQuality() {
    change([](DisplaySettings& s) { s.shadowMapSize = nextOf(DisplaySettings::kShadowSizes, s.shadowMapSize); });
    showStored();
}

void DisplaySettingsPanel::NextUiScale() {
    change([](DisplaySettings& s) { s.uiScale = nextOf(kUiScales, s.uiScale); });
    showStored();
}

CC_REGISTER_COMPONENT(DisplaySettingsPanel) {
    t.field("FullscreenSwitch", &DisplaySettingsPanel::FullscreenSwitch);
    t.field("VsyncSwitch", &DisplaySettingsPanel::VsyncSwitch);
    t.field("FrameRateText", &DisplaySettingsPanel::FrameRateText);
    t.field("ShadowText", &DisplaySettingsPanel::ShadowText);
    t.field("UiScaleText", &DisplaySettingsPanel::UiScaleText);
    t.op("SetFullscreen", &DisplaySettingsPanel::SetFullscreen);
    t.op("SetVsync", &DisplaySettingsPanel::SetVsync);
    t.op("NextFrameRateCap", &DisplaySettingsPanel::NextFrameRateCap);
    t.op("NextShadowQuality", &DisplaySettingsPanel::NextShadowQuality);
    t.op("NextUiScale", &DisplaySettingsPanel::NextUiScale);
}

}  // namespace cc
