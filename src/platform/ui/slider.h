#pragma once

#include <functional>
#include <vector>

#include "platform/core/binding.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/selectable.h"

namespace cc {

// A horizontal slider: pressing or dragging sets the value from the touch's place across
// the slider's rect; each change calls the bound operations with the new value.
class Slider : public Selectable, public PointerDownHandler, public PointerUpHandler, public DragHandler {
public:
    Slider() { bounces_ = false; }
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool wholeNumbers = false;
    BindingList onValueChanged;   // dynamic bindings get the new value
    Handle<GameObject> fillRect;  // stretched from the left to the value
    Handle<GameObject> handleRect;  // placed at the value

    float getValue() const { return value; }
    // Sets the value (clamped, rounded for whole numbers) and notifies when it changed.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void addListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }

    void onPointerDown(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;

    // Moves the fill and handle to the value (the UI system calls it before layout).
    void updateVisuals();

private:
    float clampValue(float v) const;
    void setFromScreen(glm::vec2 position);
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace cc
