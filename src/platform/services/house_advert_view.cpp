/*
 * Draws a house advert by switching child objects on and off and writing the countdown text.
 * begin() picks one promo, sets the language of its caption and of the tag, then writes the first
 * number; later calls to setSecondsLeft() only rewrite that number. Children are found by index,
 * and one that comes back null is skipped.
 */
#include "platform/services/house_advert_view.h"

#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/device/current_device.h"
#include "platform/device/device_info.h"
#include "platform/ui/text.h"

namespace cc {

namespace {
GameObject* childAt(GameObject& parent, int index) {
    return index >= 0 ? parent.child(static_cast<size_t>(index)) : nullptr;
}
}  // namespace

void showDeviceLanguage(GameObject* pair) {
    if (!pair || pair->childCount() < 2) return;
    const DeviceInfo* d = currentDevice();
    // With no device, or any language but Russian, child 0 is shown.
    const bool russian = d && d->systemLanguage() == "Russian";
    pair->child(0)->setActive(!russian);
    pair->child(1)->setActive(russian);
}

void HouseAdvertView::begin(int index, double seconds) {
    if (GameObject* promos = childAt(gameObject(), PromosChild)) {
        const int count = static_cast<int>(promos->childCount());
        // The double modulo keeps a negative index in range: with 3 promos, index 4 gives 1 and -1
        // gives 2. Without promos it is -1 and no caption is touched.
        promo_ = count > 0 ? ((index % count) + count) % count : -1;
        for (int i = 0; i < count; ++i) promos->child(static_cast<size_t>(i))->setActive(i == promo_);
        if (GameObject* shown = promo_ >= 0 ? promos->child(static_cast<size_t>(promo_)) : nullptr)
            showDeviceLanguage(childAt(*shown, CaptionChild));
    }
    showDeviceLanguage(childAt(gameObject(), TagChild));
    setSecondsLeft(seconds);
}

// The small subtraction before rounding up absorbs clock error: 3.0000001 shows 3, not 4.
void HouseAdvertView::setSecondsLeft(double seconds) {
    GameObject* countdown = childAt(gameObject(), CountdownChild);
    Text* text = countdown ? countdown->getComponent<Text>() : nullptr;
    if (!text) return;
    // Counts 5, 4, ... 1 the way a player reads a countdown: a whole second
    // shows until it has fully passed.
    text->setText(std::to_string(static_cast<int>(std::ceil(std::max(0.0, seconds) - 1e-6))));
}

void HouseAdvertView::Close() {
    if (onClose) onClose();
}

CC_REGISTER_COMPONENT(HouseAdvertView) {
    t.field("PromosChild", &HouseAdvertView::PromosChild);
    t.field("CountdownChild", &HouseAdvertView::CountdownChild);
    t.field("CloseChild", &HouseAdvertView::CloseChild);
    t.field("TagChild", &HouseAdvertView::TagChild);
    t.field("CaptionChild", &HouseAdvertView::CaptionChild);
    t.op("Close", &HouseAdvertView::Close);
}

}  // namespace cc
