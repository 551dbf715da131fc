#pragma once

#include <glm/vec2.hpp>

namespace cc {

// A rectangle in canvas units, y up from the canvas's lower-left corner.
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool operator==(const UiRect&) const = default;
};

// The placing fields of a rect transform, as mobile UI tools name them.
struct RectPlacement {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f};
    glm::vec2 anchoredPosition{0.0f};
    bool operator==(const RectPlacement&) const = default;
};

// Where a rect lies inside its parent's rect (both in the parent's units).
UiRect placeRect(const UiRect& parent, const RectPlacement& p);

// The pivot point of a placed rect.
glm::vec2 pivotPoint(const UiRect& rect, const RectPlacement& p);

// Maps a widget's own units to canvas units: scale, then offset. Children inherit it, so a
// scaled panel scales everything inside it (as animated pop-ups do).
struct UiFrame {
    glm::vec2 scale{1.0f};
    glm::vec2 offset{0.0f};

    glm::vec2 apply(glm::vec2 p) const { return p * scale + offset; }
    UiRect apply(const UiRect& r) const;
    glm::vec2 unapply(glm::vec2 p) const;
    // The frame of a child scaled by `localScale` about `pivot` (in this frame's units).
    UiFrame scaledAbout(glm::vec2 pivot, glm::vec2 localScale) const;
};

// Screen-size scaling: the canvas keeps a reference resolution and scales to the screen by
// a blend of width and height in log space (match 0 = follow width, 1 = follow height), so
// one layout serves portrait and landscape.
float canvasScaleFactor(glm::vec2 screenPixels, glm::vec2 referenceResolution, float matchWidthOrHeight);

}  // namespace cc
