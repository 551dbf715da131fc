/*
 * Keeps an on/off state that a click flips, shows or hides the checkmark to match, then calls the
 * bound operations and after them the listeners. Setting the state it already has does nothing,
 * though the silent setter still refreshes the checkmark.
 */
#include "platform/ui/toggle.h"

#include "platform/core/game_object.h"

namespace cc {

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn = on;
    updateVisuals();
}

void Toggle::setIsOn(bool on) {
    if (on == isOn) return;
    setIsOnWithoutNotify(on);
    invokeAll(onValueChanged, OpArg::ofBool(isOn));
    auto listeners = listeners_;
    for (auto& l : listeners) l(isOn);
}

void Toggle::onPointerDown(const PointerEventData&) { pressBegan(); }
void Toggle::onPointerUp(const PointerEventData&) { pressEnded(); }

void Toggle::onPointerClick(const PointerEventData&) {
    if (!isInteractable()) return;
    setIsOn(!isOn);
}

void Toggle::updateVisuals() {
    if (GameObject* g = graphicObject.get())
        if (auto* graphic = g->getComponent<Graphic>()) graphic->hidden = !isOn;
}

}  // namespace cc
