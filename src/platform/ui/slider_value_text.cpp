/*
 * Copies the slider's value into its text on activation and again on each frame, without listening
 * for changes.
 */
#include "platform/ui/slider_value_text.h"

#include <spdlog/fmt/fmt.h>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace cc {

void SliderValueText::onActivate() { show(); }
void SliderValueText::onFrame() { show(); }

void SliderValueText::show() {
    const Slider* s = slider.get();
    Text* text = gameObject().getComponent<Text>();
    // The nested braces take decimals as the precision: 0.5 with 2 gives "0.50".
    if (s && text) text->setText(fmt::format("{:.{}f}", s->getValue(), decimals));
}

}  // namespace cc

using cc::SliderValueText;
CC_REGISTER_COMPONENT(SliderValueText) {
    t.field("slider", &SliderValueText::slider);
    t.field("decimals", &SliderValueText::decimals);
}
