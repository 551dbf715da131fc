/*
 * Turns a drag into OnSwipe calls only when its sideways part is strictly larger: (6, 5) fires,
 * (5, 5) does not.
 */
#include "shooting/touch_buttons.h"

#include <cmath>

#include "platform/core/registry.h"

namespace cc {

void EventsButton::onDrag(const PointerEventData& e) {
    if (std::fabs(e.delta.x) > std::fabs(e.delta.y)) invokeAll(OnSwipe);
}

}  // namespace cc

using cc::EventsButton;
using cc::FixedButton;
CC_REGISTER_COMPONENT(EventsButton) { t.field("OnSwipe", &EventsButton::OnSwipe); }
CC_REGISTER_COMPONENT(FixedButton) {}
