/*
 * Keeps a number within its limits, sets it from a touch's x across the slider's laid out rect,
 * and shows it through the anchors of the fill and the handle. Presses and drags both go through
 * setFromScreen to setValue, which calls the bound operations first and the listeners after them,
 * and only when the clamped value differs.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace cc {

float Slider::clampValue(float v) const {
    // std::clamp needs its lower limit first, so limits given in reverse are sorted here.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::setValueWithoutNotify(float v) { value = clampValue(v); }

void Slider::setValue(float v) {
    float next = clampValue(v);
    if (next == value) return;
    value = next;
    invokeAll(onValueChanged, OpArg::ofFloat(value));
    // The loop walks a copy, so a listener may add another one without upsetting it.
    auto listeners = listeners_;
    for (auto& l : listeners) l(value);
}

// Equal limits give 0 instead of dividing by zero. Reversed limits work too: from 10 to 0, a value
// of 4 gives 0.6.
float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setFromScreen(glm::vec2 position) {
    auto* rt = gameObject().getComponent<RectTransform>();
    if (!rt || !rt->laidOut()) return;
    const UiRect& r = rt->screenRect();
    const float width = r.max.x - r.min.x;
    if (width <= 0) return;
    const float t = std::clamp((position.x - r.min.x) / width, 0.0f, 1.0f);
    setValue(minValue + (maxValue - minValue) * t);
}

void Slider::onPointerDown(const PointerEventData& e) {
    if (!isInteractable()) return;
    pressBegan();
    setFromScreen(e.position);
}

// Not tied to isInteractable, so a press that began before the slider was locked still ends.
void Slider::onPointerUp(const PointerEventData&) { pressEnded(); }

void Slider::onDrag(const PointerEventData& e) {
    if (!isInteractable()) return;
    setFromScreen(e.position);
}

void Slider::updateVisuals() {
    const float t = normalizedValue();
    if (GameObject* fill = fillRect.get())
        if (auto* rt = fill->getComponent<RectTransform>()) {
            rt->anchorMin.x = 0.0f;
            rt->anchorMax.x = t;
        }
    if (GameObject* handle = handleRect.get())
        if (auto* rt = handle->getComponent<RectTransform>()) rt->anchorMin.x = rt->anchorMax.x = t;
}

}  // namespace cc
