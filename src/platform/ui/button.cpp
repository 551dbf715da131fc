#include "platform/ui/button.h"

#include "platform/core/game_object.h"

namespace cc {

void Button::press() {
    if (!isInteractable() || !gameObject().activeInHierarchy()) return;
    invokeAll(onClick);
    // Copied: a listener may add or remove listeners.
    auto listeners = listeners_;
    for (auto& l : listeners) l();
}

void Button::onPointerDown(const PointerEventData&) { pressBegan(); }
void Button::onPointerUp(const PointerEventData&) { pressEnded(); }
void Button::onPointerClick(const PointerEventData&) { press(); }

}  // namespace cc
