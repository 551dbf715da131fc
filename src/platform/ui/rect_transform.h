#pragma once

#include "platform/core/component.h"
#include "platform/ui/ui_geometry.h"

namespace cc {

// Placement of a UI object inside its parent's rect. The transform's local scale scales
// the widget and its children about the pivot, and its local position's x and y add to the
// anchored position (so animating either moves the widget).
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

private:
    UiRect rect_;
    UiRect screenRect_;
    bool laidOut_ = false;
};

}  // namespace cc
