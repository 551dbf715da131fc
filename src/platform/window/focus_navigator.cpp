/*
 * Turns the keys and pad buttons pressed in one frame into at most one move of the UI focus, a tap
 * at a screen point, or a request to scroll. The navigator keeps nothing between calls: the focus
 * lives in UiSystem, and the reachable widgets are gathered afresh whenever a relevant key came
 * in. A slider gets first claim on left and right, then stepping through the list goes before
 * moving by direction, and a press comes last. Several paths return early, so what stands below
 * them does not happen in that frame.
 */
#include "platform/window/focus_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/ui/reachable_widgets.h"
#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"

namespace cc {

namespace {

constexpr float kSliderStep = 0.1f;  // of the slider's range, per press

// The widgets belong to the scene, so a Target is good only within the feed call that gathered it.
struct Target {
    Selectable* widget;
    glm::vec2 at;
};

bool has(const std::vector<std::string>& names, const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The nearest target from `from` in `direction`, preferring those straight ahead.
const Target* nearestToward(const std::vector<Target>& targets, glm::vec2 from, glm::vec2 direction) {
    // Stays null when nothing lies that way, which feed takes as the edge of the layout.
    const Target* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Target& t : targets) {
        const glm::vec2 d = t.at - from;
        const float ahead = glm::dot(d, direction);
        // The focused widget is among the targets at distance 0, so this also keeps it from being
        // picked as its own neighbour.
        if (ahead <= 1.0f) continue;
        // With a unit direction this is the sideways distance. A target 100 ahead and 30 aside
        // scores 160: it beats one 170 straight ahead but loses to one at 150.
        const float aside = std::abs(d.x * direction.y - d.y * direction.x);
        const float score = ahead + 2.0f * aside;
        if (score < bestScore) bestScore = score, best = &t;
    }
    return best;
}

ScrollRect* scrollingListOf(const GameObject& widget) {
    // The search starts at the parent, so the innermost list around the widget wins and a widget
    // is not its own list.
    for (const GameObject* o = widget.parent(); o; o = o->parent())
        if (auto* list = o->getComponent<ScrollRect>()) return list;
    return nullptr;
}

bool within(const GameObject& o, const GameObject& root) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

}  // namespace

FocusScroll FocusNavigator::feed(Engine& engine, const WindowEvents& events, bool arrowsAim,
                                 const std::function<void(glm::vec2)>& tap) {
    UiSystem* ui = engine.system<UiSystem>();
    if (!ui) return {};
    const auto& keys = events.keysPressed;
    const auto& pad = events.padButtons;
    const bool shift = has(events.keysHeld, "Left Shift") || has(events.keysHeld, "Right Shift");
    int step = 0;
    if (has(keys, "Tab")) step = shift ? -1 : 1;
    if (has(pad, "rightshoulder")) step = 1;
    if (has(pad, "leftshoulder")) step = -1;
    glm::vec2 direction(0.0f);
    auto way = [&](const char* key, const char* button, glm::vec2 d) {
        if ((!arrowsAim && has(keys, key)) || has(pad, button)) direction = d;
    };
    way("Left", "dpleft", {-1, 0});
    way("Right", "dpright", {1, 0});
    way("Up", "dpup", {0, 1});
    way("Down", "dpdown", {0, -1});
    const bool press = has(keys, "Return") || has(keys, "Keypad Enter") || has(keys, "Space") || has(pad, "a");
    // With nothing to do the focus is left as it is, and the scene is not searched.
    if (step == 0 && direction == glm::vec2(0.0f) && !press) return {};

    std::vector<Target> targets;
    for (const auto& [widget, at] : reachableWidgets<Selectable>(engine))
        if (widget->isInteractable()) targets.push_back({widget, at});
    // A focus a window now covers (or that went) is dropped: the next key starts in the new window.
    Selectable* focus = ui->focus();
    auto current = std::find_if(targets.begin(), targets.end(), [&](const Target& t) { return t.widget == focus; });
    if (current == targets.end()) focus = nullptr;
    if (targets.empty()) {
        ui->setFocus(nullptr);
        return {};
    }
    if (!focus) {
        // The first key only shows where the focus is.
        ui->setFocus(step < 0 ? targets.back().widget : targets.front().widget);
        return {};
    }
    // Up and down fall through, so the focus can still leave a slider vertically.
    if (auto* slider = dynamic_cast<Slider*>(focus); slider && direction.y == 0.0f && direction.x != 0.0f) {
        const auto* rt = slider->gameObject().getComponent<RectTransform>();
        const UiRect r = rt->screenRect();
        const float t = std::clamp(slider->normalizedValue() + direction.x * kSliderStep, 0.0f, 1.0f);
        // The value is not set here; the tap lands where it belongs on the track. With the left
        // edge at 200, a width of 400 and t at 0.6, x is 440.
        tap({r.min.x + t * r.size().x, r.center().y});
        return {};
    }
    if (step != 0) {
        const long n = static_cast<long>(targets.size());
        // Adding n keeps the remainder from going negative: from index 0 of 5, a step of -1 gives
        // 4, the last widget.
        const long i = (std::distance(targets.begin(), current) + step + n) % n;
        ui->setFocus(targets[static_cast<size_t>(i)].widget);
    } else if (direction != glm::vec2(0.0f)) {
        const Target* next = nearestToward(targets, current->at, direction);
        ScrollRect* list = scrollingListOf(focus->gameObject());
        const bool leavesList = list && (!next || !within(next->widget->gameObject(), list->gameObject()));
        // At the list's edge the list scrolls a row first; once it ends, the focus leaves it.
        if (leavesList && direction.y != 0.0f && list->canScroll(-direction.y)) return {direction.y, current->at};
        if (next) ui->setFocus(next->widget);
    }
    if (press) tap(current->at);
    return {};
}

}  // namespace cc
