#pragma once
// Pointer events of the UI, as behaviours receive them. A behaviour (or widget) takes an
// event by also deriving from the handler for it; the UI system sends each event to the
// first object, from the touched widget up through its parents, that handles that kind.
#include <glm/vec2.hpp>

namespace cc {

class GameObject;

struct PointerEventData {
    int touchId = 0;
    glm::vec2 position{0.0f};       // screen pixels, origin at the bottom left
    glm::vec2 delta{0.0f};          // movement since the previous frame, in pixels
    glm::vec2 pressPosition{0.0f};  // where the touch went down
    GameObject* hitObject = nullptr;  // the raycast target under the pointer at the press
};

// Called when a touch goes down over the object (or a child without a down handler).
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEventData& e) = 0;
};

// Called on the object that got the down event when that touch ends, wherever it ends.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEventData& e) = 0;
};

// Called when a touch goes down and comes up over the same object.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerEventData& e) = 0;
};

// Drags: begin once the touch has moved past the drag threshold, then once per frame in
// which it moves (with that frame's delta), and end when it is released.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onBeginDrag(const PointerEventData& e) {}
    virtual void onDrag(const PointerEventData& e) = 0;
    virtual void onEndDrag(const PointerEventData& e) {}
};

}  // namespace cc
