#include "platform/window/window_input.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/device/current_device.h"
#include "platform/device/device_info.h"
#include "platform/ui/pad_button.h"
#include "platform/ui/ui_system.h"

namespace cc {

int WindowInput::touchIdFor(long long pointer) {
    if (pointer < 0) return 0;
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
    for (int i = 0; i < events.backPresses; ++i) input.pressBack();

    UiSystem* ui = engine.system<UiSystem>();
    const glm::vec2 screen = ui ? ui->screenSize() : glm::vec2(DeviceInfo::kDefaultScreen.width,
                                                                DeviceInfo::kDefaultScreen.height);
    const DeviceInfo* device = currentDevice();
    const float dpi = device ? device->dpi() : DeviceInfo::kFallbackDpi;
    aimFinger_.feed(input, events.aim, frameSeconds, dpi, screen,
                    [ui](glm::vec2 p) { return !ui || ui->raycast(p) == nullptr; });

    int tapId = kPadTouchBase;
    for (const std::string& button : events.padButtons) {
        const std::vector<glm::vec2> targets = padButtonTargets(engine, button);
        if (targets.empty()) continue;
        // Down now, up in the next frame: the touch list holds a release back for a fresh press.
        input.pressTouch(tapId, targets.front());
        input.releaseTouch(tapId, targets.front());
        ++tapId;
    }
}

}  // namespace cc
