#pragma once

#include "platform/core/component.h"
#include "platform/ui/ui_geometry.h"

namespace cc {

// Placement of a UI object inside its parent's rect. The transform's local scale scales
// the widget and its children about the pivot. The transform's position is where the
// widget is drawn: each layout writes the pivot's place (from the parent's pivot) into
// the local position, and a local position moved since then (by an animation, or by
// copying another widget's world position) moves the anchored position with it.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f};
    glm::vec2 anchoredPosition{0.0f};

    RectPlacement placement() const { return {anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition}; }

    // Results of the UI system's last layout.
    const UiRect& rect() const { return rect_; }              // own units (canvas units before scales)
    const UiRect& screenRect() const { return screenRect_; }  // screen pixels
    glm::vec2 size() const { return rect_.size(); }
    bool laidOut() const { return laidOut_; }

    void setLayout(const UiRect& rect, const UiRect& screenRect) {
        rect_ = rect;
        screenRect_ = screenRect;
        laidOut_ = true;
    }

    // Takes a move of the transform since the last layout into the anchored position.
    void takeTransformMove(glm::vec2 localPosition) {
        anchoredPosition += synced_ ? localPosition - syncedLocal_ : localPosition;
    }
    void setSyncedLocal(glm::vec2 localPosition) {
        syncedLocal_ = localPosition;
        synced_ = true;
    }

private:
    glm::vec2 syncedLocal_{0.0f};
    bool synced_ = false;
    UiRect rect_;
    UiRect screenRect_;
    bool laidOut_ = false;
};

}  // namespace cc
