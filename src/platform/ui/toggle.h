#pragma once

#include <functional>
#include <vector>

#include "platform/core/binding.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/selectable.h"

namespace cc {

// An on/off switch: a click flips it; each change calls the bound operations with the new
// state and shows or hides its checkmark graphic.
class Toggle : public Selectable, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
public:
    bool isOn = true;
    BindingList onValueChanged;  // dynamic bindings get the new state
    Handle<GameObject> graphicObject;  // the checkmark

    bool getIsOn() const { return isOn; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    void addListener(std::function<void(bool)> listener) { listeners_.push_back(std::move(listener)); }

    void onPointerDown(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;
    void onPointerClick(const PointerEventData& e) override;

    void updateVisuals();

private:
    std::vector<std::function<void(bool)>> listeners_;
};

}  // namespace cc
