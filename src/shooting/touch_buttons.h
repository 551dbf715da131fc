#pragma once
// Small touch behaviours of the canvas.
#include "platform/core/behaviour.h"
#include "platform/core/binding.h"
#include "platform/ui/pointer_events.h"

namespace cc {

// Fires OnSwipe when a drag over it moves more sideways than up or down.
class EventsButton : public Behaviour, public DragHandler {
public:
    BindingList OnSwipe;
    void onDrag(const PointerEventData& e) override;
};

// Pressed between the pointer going down on it and coming up.
class FixedButton : public Behaviour, public PointerDownHandler, public PointerUpHandler {
public:
    bool Pressed = false;
    void onPointerDown(const PointerEventData&) override { Pressed = true; }
    void onPointerUp(const PointerEventData&) override { Pressed = false; }
};

}  // namespace cc
