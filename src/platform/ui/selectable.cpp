/*
 * Picks the graphic a pressable widget tints and colours it by the widget's state, where disabled
 * wins over pressed and pressed over normal.
 */
#include "platform/ui/selectable.h"

#include "platform/core/game_object.h"

namespace cc {

Graphic* Selectable::graphic() const {
    GameObject* target = targetGraphic.get();
    return (target ? target : &gameObject())->getComponent<Graphic>();
}

void Selectable::updateTint() {
    Graphic* g = graphic();
    if (!g) return;
    if (!isInteractable())
        g->tint = disabledColor;
    else if (isPressed())
        g->tint = pressedColor;
    else
        g->tint = normalColor;
}

}  // namespace cc
