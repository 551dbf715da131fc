/*
 * Loads display preferences from the prefs store into a DisplaySettings, saves them back, and fits
 * a wanted window rectangle onto the connected displays. Loading starts from the struct's defaults
 * and replaces a field only when its stored value passes a range or list check, so one bad entry
 * does not spoil the others. The placement functions at the end work only on their arguments and
 * never touch the store.
 */
#include "platform/window/display_settings.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/prefs/prefs_store.h"

namespace cc {

namespace {

template <class T, size_t N>
bool oneOf(const T (&list)[N], T value) {
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

// A missing key gives the fallback silently, a refused value gives it with a warning. The store is
// only read here, so a bad entry stays in it until a later save writes over it.
int readInt(const PrefsStore& store, const char* key, int fallback, bool (*valid)(int)) {
    if (!store.hasKey(key)) return fallback;
    const int v = store.getInt(key, fallback);
    if (valid(v)) return v;
    spdlog::warn("Display: stored {} = {} is out of range; using {}", key, v, fallback);
    return fallback;
}

bool validSide(int v) { return v >= DisplaySettings::kMinWindowSide && v <= DisplaySettings::kMaxWindowSide; }
bool validFlag(int v) { return v == 0 || v == 1; }
bool validCap(int v) { return oneOf(DisplaySettings::kFrameRateCaps, v); }
bool validShadow(int v) { return oneOf(DisplaySettings::kShadowSizes, v); }
// Desktops span a few monitors either side of the origin; beyond that a value is garbage.
bool validCoordinate(int v) { return std::abs(v) <= 4 * DisplaySettings::kMaxWindowSide; }

}  // namespace

// The position in kShadowSizes becomes the enumerator's value, so the list and RenderQuality must
// keep the same order.
RenderQuality DisplaySettings::quality() const {
    const auto* it = std::find(std::begin(kShadowSizes), std::end(kShadowSizes), shadowMapSize);
    // A side not in the list was refused on reading; the default level stands in for it.
    if (it == std::end(kShadowSizes)) return RenderQuality::High;
    return static_cast<RenderQuality>(it - std::begin(kShadowSizes));
}

namespace {

// Of the window's top edge this much must lie on a display for the player to grab it.
constexpr int kGrabWidth = 64;
constexpr int kGrabHeight = 32;

// The overlap goes negative when window and display are apart sideways. On a display 1920 wide at
// x 0, a window 1280 wide at x 1900 overlaps by 20 and fails, while at x 1800 it overlaps by 120
// and passes. A window narrower than kGrabWidth must lie on the display with its whole width.
bool reachable(const WindowPlacement& w, const DisplayBounds& d) {
    const int overlap = std::min(w.position.x + w.size.x, d.x + d.width) - std::max(w.position.x, d.x);
    return overlap >= std::min(kGrabWidth, w.size.x) && w.position.y >= d.y &&
           w.position.y <= d.y + d.height - kGrabHeight;
}

}  // namespace

DisplaySettings DisplaySettings::load(const PrefsStore& store) {
    using namespace displayKeys;
    DisplaySettings s;
    s.windowWidth = readInt(store, kWindowWidth, s.windowWidth, validSide);
    s.windowHeight = readInt(store, kWindowHeight, s.windowHeight, validSide);
    // The position counts only as a pair: with one key missing, or either coordinate refused,
    // windowPosition stays as it was.
    if (store.hasKey(kWindowX) && store.hasKey(kWindowY)) {
        const int x = store.getInt(kWindowX), y = store.getInt(kWindowY);
        if (validCoordinate(x) && validCoordinate(y))
            s.windowPosition = glm::ivec2(x, y);
        else
            spdlog::warn("Display: stored window position {}, {} is out of range; centring the window", x, y);
    }
    s.fullscreen = readInt(store, kFullscreen, s.fullscreen ? 1 : 0, validFlag) == 1;
    s.vsync = readInt(store, kVsync, s.vsync ? 1 : 0, validFlag) == 1;
    s.frameRateCap = readInt(store, kFrameRateCap, s.frameRateCap, validCap);
    s.shadowMapSize = readInt(store, kShadowMapSize, s.shadowMapSize, validShadow);
    if (store.hasKey(kUiScale)) {
        // Zero is accepted although it lies outside the limits checked beside it; a NaN fails
        // every comparison and is refused.
        const float v = store.getFloat(kUiScale);
        if (v == 0.0f || (v >= kMinUiScale && v <= kMaxUiScale))
            s.uiScale = v;
        else
            spdlog::warn("Display: stored {} = {} is out of range; following the display", kUiScale, v);
    }
    return s;
}

void DisplaySettings::save(PrefsStore& store) const {
    using namespace displayKeys;
    // Each set is a disk commit; unchanged values are left alone.
    auto putInt = [&](const char* key, int v) {
        if (!store.hasKey(key) || store.getInt(key) != v) store.setInt(key, v);
    };
    putInt(kWindowWidth, windowWidth);
    putInt(kWindowHeight, windowHeight);
    if (windowPosition) {
        putInt(kWindowX, windowPosition->x);
        putInt(kWindowY, windowPosition->y);
    } else {
        // Without this, the next load would bring back the position of an earlier save.
        if (store.hasKey(kWindowX)) store.deleteKey(kWindowX);
        if (store.hasKey(kWindowY)) store.deleteKey(kWindowY);
    }
    putInt(kFullscreen, fullscreen ? 1 : 0);
    putInt(kVsync, vsync ? 1 : 0);
    putInt(kFrameRateCap, frameRateCap);
    putInt(kShadowMapSize, shadowMapSize);
    if (!store.hasKey(kUiScale) || store.getFloat(kUiScale) != uiScale) store.setFloat(kUiScale, uiScale);
}

// The first display in the list that leaves the window reachable keeps it where it is, limiting
// only its size. If there is none, the window is centred on the first display; with no displays at
// all it comes back unchanged.
WindowPlacement placeOnDisplays(WindowPlacement wanted, const std::vector<DisplayBounds>& displays) {
    if (displays.empty()) return wanted;
    const DisplayBounds* home = nullptr;
    for (const DisplayBounds& d : displays)
        if (reachable(wanted, d)) {
            home = &d;
            break;
        }
    WindowPlacement out = wanted;
    const DisplayBounds& d = home ? *home : displays.front();
    out.size = glm::min(wanted.size, glm::ivec2(d.width, d.height));
    // Uses the size already limited, so the offsets cannot be negative: 1280x720 on a 1920x1080
    // display at the origin lands at 320, 180.
    if (!home) out.position = glm::ivec2(d.x + (d.width - out.size.x) / 2, d.y + (d.height - out.size.y) / 2);
    return out;
}

// Steps from the client area's corner out to the frame's: client 100, 100 with top 30 and left 8
// gives 92, 70. Negative borders count as zero.
glm::ivec2 frameOrigin(glm::ivec2 client, int top, int left) {
    return client - glm::ivec2(std::max(left, 0), std::max(top, 0));
}

}  // namespace cc
