/*
 * Scrolls a list vertically by moving its content's anchored position. Drags and the glide after
 * them both go through scrollBy, which keeps to the limits that range works out from the last
 * layout. A drag leaves its last speed in velocity_, and onFrame spends it once the finger is up.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/ui/rect_transform.h"

namespace cc {

namespace {
constexpr float kStopSpeed = 1.0f;  // canvas units a second below which a glide ends

// Canvas units per screen pixel of this view, from its last layout.
float unitsPerPixel(const RectTransform& view) {
    const float pixels = view.screenRect().size().y;
    // A view 600 units high on 1200 pixels gives 0.5; one with no height yet falls back to 1.
    return pixels > 0.0f ? view.rect().size().y / pixels : 1.0f;
}
}  // namespace

// Gives the anchored positions that put the first and the last item's top on the stop line.
// Returns false, leaving both outputs untouched, without a layout or an active, laid-out item.
bool ScrollRect::range(float& lowest, float& highest) const {
    const auto* view = gameObject().getComponent<RectTransform>();
    GameObject* list = content.get();
    const auto* listRect = list ? list->getComponent<RectTransform>() : nullptr;
    if (!view || !listRect || !view->laidOut() || !listRect->laidOut()) return false;
    // Item tops measured from the content's pivot do not change as the content moves.
    const RectPlacement p = listRect->placement();
    const float pivotY = pivotPoint(listRect->rect(), p).y;
    bool any = false;
    float firstTop = 0.0f, lastTop = 0.0f;
    for (size_t i = 0; i < list->childCount(); ++i) {
        GameObject* item = list->child(i);
        const auto* r = item->activeSelf() ? item->getComponent<RectTransform>() : nullptr;
        if (!r || !r->laidOut()) continue;
        const float top = r->rect().max.y - pivotY;
        firstTop = any ? std::max(firstTop, top) : top;
        lastTop = any ? std::min(lastTop, top) : top;
        any = true;
    }
    if (!any) return false;
    const float line = view->rect().max.y - stopLine;
    // With the line at 400, tops at 0 and -300 from the pivot and 450 here, lowest is -50 and
    // highest 250.
    const float pivotFromAnchored = pivotY - p.anchoredPosition.y;
    lowest = line - firstTop - pivotFromAnchored;
    highest = line - lastTop - pivotFromAnchored;
    return true;
}

float ScrollRect::scrollBy(float dy) {
    GameObject* list = content.get();
    auto* listRect = list ? list->getComponent<RectTransform>() : nullptr;
    if (!listRect) return 0.0f;
    float lowest = 0.0f, highest = 0.0f;
    const float from = listRect->anchoredPosition.y;
    // Starting at 300 with ends 0 and 200, the limits become 0 and 300: the list can come back but
    // not go further out. Without a range the move is unlimited.
    float to = from + dy;
    // The menu may have placed the list outside the ends; a drag only ever brings it closer.
    if (range(lowest, highest)) to = std::clamp(to, std::min(lowest, from), std::max(highest, from));
    listRect->anchoredPosition.y = to;
    return to - from;
}

bool ScrollRect::canScroll(float dy) const {
    GameObject* list = content.get();
    const auto* listRect = list ? list->getComponent<RectTransform>() : nullptr;
    float lowest = 0.0f, highest = 0.0f;
    if (!listRect || !range(lowest, highest)) return false;
    const float at = listRect->anchoredPosition.y;
    // Half a unit of slack keeps rounding at an end from counting as room to scroll.
    return dy > 0.0f ? at < highest - 0.5f : at > lowest + 0.5f;
}

void ScrollRect::onBeginDrag(const PointerEventData&) {
    dragging_ = true;
    velocity_ = 0.0f;
}

void ScrollRect::onDrag(const PointerEventData& e) {
    const auto* view = gameObject().getComponent<RectTransform>();
    const float dy = e.delta.y * (view ? unitsPerPixel(*view) : 1.0f);
    const float moved = scrollBy(dy);
    const float dt = time().unscaledDelta;
    // Uses the distance really moved, so pushing against an end builds up no speed.
    if (dt > 0.0f) velocity_ = moved / dt;
    movedThisFrame_ = true;
}

void ScrollRect::onEndDrag(const PointerEventData&) {
    dragging_ = false;
    if (!inertia) velocity_ = 0.0f;
}

void ScrollRect::onFrame() {
    const float dt = time().unscaledDelta;
    if (dragging_) {
        // A finger held still lets go without a glide.
        if (!movedThisFrame_) velocity_ = 0.0f;
        movedThisFrame_ = false;
        return;
    }
    if (std::abs(velocity_) < kStopSpeed || dt <= 0.0f) {
        velocity_ = 0.0f;
        return;
    }
    const float wanted = velocity_ * dt;
    const float moved = scrollBy(wanted);
    // Falling short of the wanted distance means an end was reached, so the glide stops. Otherwise
    // the rate applies per second whatever the frame rate: at 0.25, two half-second frames halve
    // the speed twice.
    velocity_ = std::abs(moved) < std::abs(wanted) * 0.999f ? 0.0f : velocity_ * std::pow(decelerationRate, dt);
}

}  // namespace cc

using cc::ScrollRect;
// Only the settings are registered; speed and drag flags are run-time state.
CC_REGISTER_COMPONENT(ScrollRect) {
    t.field("content", &ScrollRect::content);
    t.field("inertia", &ScrollRect::inertia);
    t.field("decelerationRate", &ScrollRect::decelerationRate);
    t.field("stopLine", &ScrollRect::stopLine);
}
