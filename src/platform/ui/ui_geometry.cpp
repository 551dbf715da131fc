/*
 * Places rects inside their parents, converts points between widget and canvas units, and derives
 * a canvas scale from the screen size, without any shared state.
 */
#include "platform/ui/ui_geometry.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace cc {

UiRect placeRect(const UiRect& parent, const RectPlacement& p) {
    const glm::vec2 size = parent.size();
    const glm::vec2 anchorLo = parent.min + size * p.anchorMin;
    const glm::vec2 anchorHi = parent.min + size * p.anchorMax;
    // The size delta is added to the span between the anchors. With a parent 200 wide, anchors 0
    // and 1, pivot 0.5 and delta -20, the rect runs from 10 to 190.
    const glm::vec2 rectSize = (anchorHi - anchorLo) + p.sizeDelta;
    const glm::vec2 pivotAt = anchorLo + (anchorHi - anchorLo) * p.pivot + p.anchoredPosition;
    UiRect r;
    r.min = pivotAt - rectSize * p.pivot;
    r.max = r.min + rectSize;
    return r;
}

glm::vec2 pivotPoint(const UiRect& rect, const RectPlacement& p) { return rect.min + rect.size() * p.pivot; }

UiRect UiFrame::apply(const UiRect& r) const {
    glm::vec2 a = apply(r.min), b = apply(r.max);
    // A negative scale mirrors the rect; keep min below max.
    return UiRect{glm::min(a, b), glm::max(a, b)};
}

glm::vec2 UiFrame::unapply(glm::vec2 p) const {
    glm::vec2 s = scale;
    if (s.x == 0.0f) s.x = 1e-6f;
    if (s.y == 0.0f) s.y = 1e-6f;
    return (p - offset) / s;
}

UiFrame UiFrame::scaledAbout(glm::vec2 pivot, glm::vec2 localScale) const {
    // child(p) = parent(pivot + (p - pivot) * localScale)
    UiFrame f;
    f.scale = scale * localScale;
    // Keeps the pivot in place: scale 2, offset 0, pivot 10 and local scale 0.5 give offset 10, so
    // 10 maps to 20 in both frames.
    f.offset = offset + scale * (pivot - pivot * localScale);
    return f;
}

float canvasScaleFactor(glm::vec2 screenPixels, glm::vec2 referenceResolution, float matchWidthOrHeight) {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenPixels.x <= 0 || screenPixels.y <= 0)
        return 1.0f;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logW = std::log2(screenPixels.x / referenceResolution.x);
    const float logH = std::log2(screenPixels.y / referenceResolution.y);
    // In log space opposite ratios cancel: width doubled and height halved at match 0.5 give 1,
    // where a plain average gives 1.25.
    return std::exp2(logW + (logH - logW) * match);
}

}  // namespace cc
