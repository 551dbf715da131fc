#pragma once
// The player's display choices, kept in the preference store so the next start opens the
// window the way the last one left it. Values read from the store are checked: one out of
// range falls back to its default (logged), so a hand-edited store cannot open a 0x0 window.
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/render_types.h"

namespace cc {

class PrefsStore;

namespace displayKeys {
inline constexpr const char* kWindowWidth = "Display.WindowWidth";
inline constexpr const char* kWindowHeight = "Display.WindowHeight";
inline constexpr const char* kWindowX = "Display.WindowX";
inline constexpr const char* kWindowY = "Display.WindowY";
inline constexpr const char* kFullscreen = "Display.Fullscreen";
inline constexpr const char* kVsync = "Display.Vsync";
inline constexpr const char* kFrameRateCap = "Display.FrameRateCap";
inline constexpr const char* kShadowMapSize = "Display.ShadowMapSize";
inline constexpr const char* kUiScale = "Display.UiScale";
}  // namespace displayKeys

struct DisplaySettings {
    static constexpr int kMinWindowSide = 320;
    static constexpr int kMaxWindowSide = 16384;
    // The quality levels, low to ultra, stored as the side of their shadow map (0: no shadows),
    // so a store written before the levels had more than shadows keeps its choice.
    static constexpr int kShadowSizes[] = {0, 1024, 2048, 4096};
    static constexpr int kFrameRateCaps[] = {0, 30, 60, 120, 144};
    static constexpr float kMinUiScale = 0.75f;
    static constexpr float kMaxUiScale = 1.5f;

    int windowWidth = 1280;
    int windowHeight = 720;
    std::optional<glm::ivec2> windowPosition;  // none: centred on the first display
    bool fullscreen = false;
    bool vsync = true;
    int frameRateCap = 0;       // 0: no cap of the player's own (the game's own request holds)
    int shadowMapSize = 2048;
    float uiScale = 0.0f;       // 0: follow the display's density

    static DisplaySettings load(const PrefsStore& store);
    void save(PrefsStore& store) const;

    // The quality level of the stored shadow map side.
    RenderQuality quality() const;

    // Drawable pixels per UI unit: the manual choice, else the display's density.
    float effectiveUiScale(float density) const { return uiScale > 0.0f ? uiScale : density; }

    bool operator==(const DisplaySettings&) const = default;
};

// A display's usable area, in the desktop's coordinates.
struct DisplayBounds {
    int x = 0, y = 0, width = 0, height = 0;
};

struct WindowPlacement {
    glm::ivec2 position{0};
    glm::ivec2 size{0};
};

// The point to store for a window whose client area is at `client` under decorations `top` high
// and `left` wide: a window manager puts the frame, not the client area, where a new window
// asks to be, so storing the client's point would move the window down by its title bar on
// every start.
glm::ivec2 frameOrigin(glm::ivec2 client, int top, int left);

// Where a window asked for at `wanted` goes: unchanged while enough of its top edge lies on
// some display to grab it; otherwise (its monitor is gone, the desktop shrank) centred on the
// first display. A window larger than the display it lands on is shrunk to fit.
WindowPlacement placeOnDisplays(WindowPlacement wanted, const std::vector<DisplayBounds>& displays);

}  // namespace cc
