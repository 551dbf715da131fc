#pragma once
// A list the player drags up and down: the content follows the finger, glides
// on after release while slowing down, and stops at both ends, where the
// first or the last of its items reaches the stop line. A drag that starts on
// a button of the list scrolls instead of clicking it.
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/ui/pointer_events.h"

namespace cc {

class ScrollRect : public Behaviour, public DragHandler {
public:
    Handle<GameObject> content;      // moved by its anchored position; its children are the items
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the glide's speed left after one second
    float stopLine = 0.0f;            // canvas units below this view's top where the list ends stop

    void onBeginDrag(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;
    void onEndDrag(const PointerEventData& e) override;
    void onFrame() override;

    float velocity() const { return velocity_; }  // canvas units a second, up positive
    bool dragging() const { return dragging_; }
    // Moves the content up by `dy` canvas units, held between the two ends; the
    // part of the move the ends allowed.
    float scrollBy(float dy);
    // Whether the content can move at all that way (up for dy > 0).
    bool canScroll(float dy) const;

private:
    bool range(float& lowest, float& highest) const;

    bool dragging_ = false;
    bool movedThisFrame_ = false;
    float velocity_ = 0.0f;
};

}  // namespace cc
