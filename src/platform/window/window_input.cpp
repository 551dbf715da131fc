#include "platform/window/window_input.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/device/current_device.h"
#include "platform/device/device_info.h"
#include "platform/render/frame_stats_system.h"
#include "platform/ui/arrow_keys_aim.h"
#include "platform/ui/key_hold.h"
#include "platform/ui/pad_button.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_system.h"

namespace cc {

namespace {
// One notch drags about one row of the level list.
constexpr float kWheelNotchInches = 0.4f;
// How far one notch opens a pinch.
constexpr float kPinchNotchPixels = 40.0f;
}  // namespace

int WindowInput::touchIdFor(long long pointer) {
    if (pointer < 0) return Input::kMouseTouchId;
    auto it = touchIds_.find(pointer);
    if (it != touchIds_.end()) return it->second;
    int next = 1;
    while (std::any_of(touchIds_.begin(), touchIds_.end(), [next](const auto& entry) { return entry.second == next; }))
        ++next;
    touchIds_[pointer] = next;
    return next;
}

void WindowInput::feed(Engine& engine, const WindowEvents& events, double frameSeconds) {
    Input& input = engine.input();
    for (const PointerEvent& p : events.pointers) {
        switch (p.phase) {
            case PointerEvent::Phase::Down:
                input.pressTouch(touchIdFor(p.id), p.position);
                break;
            case PointerEvent::Phase::Move:
                input.moveTouch(touchIdFor(p.id), p.position);
                break;
            case PointerEvent::Phase::Up:
                input.releaseTouch(touchIdFor(p.id), p.position);
                touchIds_.erase(p.id);
                break;
            case PointerEvent::Phase::Cancel:
                input.cancelTouches();
                touchIds_.clear();
                break;
        }
    }
    int tapId = kPadTouchBase;
    // Down now, up in the next frame: the touch list holds a release back for a fresh press.
    auto tap = [&](glm::vec2 at) {
        input.pressTouch(tapId, at);
        input.releaseTouch(tapId, at);
        ++tapId;
    };
    for (int i = 0; i < events.backPresses; ++i) {
        // The topmost button that names the back key closes its panel; with none on screen the
        // scene's own back key rule acts.
        const std::vector<glm::vec2> targets = padButtonTargets(engine, "back");
        if (targets.empty())
            input.pressBack();
        else
            tap(targets.back());
    }

    // F3 shows or hides the frame figures over the picture.
    if (auto* stats = engine.system<FrameStatsSystem>())
        for (const std::string& key : events.keysPressed)
            if (key == "F3") stats->setOverlayShown(!stats->overlayShown());

    UiSystem* ui = engine.system<UiSystem>();
    const glm::vec2 screen = ui ? ui->screenSize() : glm::vec2(DeviceInfo::kDefaultScreen.width,
                                                                DeviceInfo::kDefaultScreen.height);
    const DeviceInfo* device = currentDevice();
    const float dpi = device ? device->dpi() : DeviceInfo::kFallbackDpi;
    const auto clear = [ui](glm::vec2 p) { return !ui || ui->raycast(p) == nullptr; };
    // In play the arrows aim; in a menu, or under a window that stops the level, they move the focus.
    const bool arrowsAim = sceneAimsByArrows(engine) && engine.time().timeScale > 0.0f &&
                           (aimFinger_.down() || VirtualFinger::canGoDown(screen, clear));
    const FocusScroll scroll = focus_.feed(engine, events, arrowsAim, tap);
    const glm::vec2 aim = feedKeyHolds(engine, events);
    aimFinger_.feed(input, aim, frameSeconds, dpi, screen, clear);
    const auto pinches = [ui](glm::vec2 p) {
        for (GameObject* o = ui ? ui->raycast(p) : nullptr; o; o = o->parent())
            if (o->getComponent<PinchArea>()) return true;
        return false;
    };
    // Over a pinch area the wheel zooms: a notch away opens the fingers.
    const bool wheelPinches = events.wheelNotches != 0.0f && (pinchFingers_.down() || pinches(events.wheelAt));
    const float pinchSpread = (wheelPinches ? events.wheelNotches * kPinchNotchPixels : 0.0f) + events.rightDrag.y;
    pinchFingers_.feed(input, pinchSpread, wheelPinches ? events.wheelAt : events.rightDragAt, pinches);
    const float wheelNotches = wheelPinches ? 0.0f : events.wheelNotches;
    const bool byFocus = scroll.notches != 0.0f && wheelNotches == 0.0f;
    wheelFinger_.feed(input, byFocus ? scroll.notches : wheelNotches, byFocus ? scroll.at : events.wheelAt,
                      kWheelNotchInches * dpi, screen,
                      [ui](glm::vec2 p) {
                          for (GameObject* o = ui ? ui->raycast(p) : nullptr; o; o = o->parent())
                              if (o->getComponent<ScrollRect>()) return true;
                          return false;
                      });

    for (const std::string& button : events.padButtons) {
        const std::vector<glm::vec2> targets = padButtonTargets(engine, button);
        if (!targets.empty()) tap(targets.front());
    }
}

// Matches last call's fingers against the buttons whose keys are down now. Those still held move
// to `still`; what remains in keyHolds_ is released. Returns the aim without the arrows those
// buttons claim.
glm::vec2 WindowInput::feedKeyHolds(Engine& engine, const WindowEvents& events) {
    Input& input = engine.input();
    auto held = [&](const std::string& key) {
        return std::find(events.keysHeld.begin(), events.keysHeld.end(), key) != events.keysHeld.end();
    };
    glm::vec2 arrows = events.arrowAim;
    std::vector<KeyHoldFinger> still;
    const std::vector<KeyHoldTarget> targets =
        events.keysHeld.empty() && keyHolds_.empty() ? std::vector<KeyHoldTarget>{} : keyHoldTargets(engine);
    for (const KeyHoldTarget& t : targets) {
        bool down = false;
        // Does not stop at the first held key, because the arrow checks must see the whole list;
        // an arrow is claimed even while it is up.
        for (const std::string& key : t.hold->keys) {
            down = down || held(key);
            // A hold button on screen takes its arrows from the aim.
            if (key == "Up" || key == "Down") arrows.y = 0.0f;
            if (key == "Left" || key == "Right") arrows.x = 0.0f;
        }
        if (!down) continue;
        auto it = std::find_if(keyHolds_.begin(), keyHolds_.end(),
                               [&](const KeyHoldFinger& f) { return f.widget.get() == t.hold; });
        if (it != keyHolds_.end()) {
            still.push_back(*it);
            keyHolds_.erase(it);
            continue;
        }
        int touch = kKeyHoldTouchBase;
        // Looks in both lists, so a finger about to be released keeps its number out of use until
        // the next call.
        auto used = [&](int id) {
            return std::any_of(still.begin(), still.end(), [id](const KeyHoldFinger& f) { return f.touch == id; }) ||
                   std::any_of(keyHolds_.begin(), keyHolds_.end(),
                               [id](const KeyHoldFinger& f) { return f.touch == id; });
        };
        while (used(touch)) ++touch;
        input.pressTouch(touch, t.point);
        still.push_back({Handle<Component>(const_cast<KeyHold*>(t.hold)), touch, t.point});
    }
    // Keys let go, or buttons gone or covered: the fingers come up.
    for (const KeyHoldFinger& f : keyHolds_) input.releaseTouch(f.touch, f.at);
    keyHolds_ = std::move(still);
    // Subtracting the arrows leaves the sticks' share. With Left held and a stick at 0.5, aim is
    // -0.5 and arrowAim -1, giving 0.5; if a button claims Left, the result is 0.5 rather than
    // -0.5.
    const glm::vec2 sticks = events.aim - events.arrowAim;
    return glm::clamp(arrows + sticks, glm::vec2(-1.0f), glm::vec2(1.0f));
}

}  // namespace cc
