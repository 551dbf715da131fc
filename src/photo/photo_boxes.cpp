/*
 * Keeps the HUD's count of the photo boxes left. onStart copies the total into a class-wide number
 * and records its text; a box that is destroyed then lowers the number through the static
 * function, which shows it.
 */
#include "photo/photo_boxes.h"

#include <string>

#include <spdlog/spdlog.h>

#include "platform/core/registry.h"
#include "platform/ui/text.h"
#include "presentation/audio_control.h"
#include "shooting/boxes_count.h"

namespace cc {

namespace {
void showCount() {
    if (Text* t = BoxesCountText_PhotoLevel::text_PhotoLevelBoxes.get().get())
        t->setText(std::to_string(BoxesCountText_PhotoLevel::text_PhotoLevelBoxesInt.get()));
}
}  // namespace

void BoxesCountText_PhotoLevel::onStart() {
    text_PhotoLevelBoxes = gameObject().getComponent<Text>();
    if (!text_PhotoLevelBoxes.get()) spdlog::warn("HUD: photo box counter \"{}\" has no text", gameObject().name());
    text_PhotoLevelBoxesInt = BoxesCount::PhotoLevelBoxesCount.get();
    showCount();
}

void BoxesCountText_PhotoLevel::text_PhotoLevelBoxesFunc() {
    text_PhotoLevelBoxesInt = text_PhotoLevelBoxesInt - 1;
    showCount();
}

void ifDestroyBoxes_PhotoLevel::onDestroy() {
    // The handle is empty until a counter has started and once its text is gone, so boxes
    // destroyed then change no count; the audio call is made either way.
    if (BoxesCountText_PhotoLevel::text_PhotoLevelBoxes.get()) BoxesCountText_PhotoLevel::text_PhotoLevelBoxesFunc();
    AudioControl::AudioShotFunc();
}

}  // namespace cc

using cc::BoxesCountText_PhotoLevel;
using cc::ifDestroyBoxes_PhotoLevel;
CC_REGISTER_COMPONENT(BoxesCountText_PhotoLevel) {}
CC_REGISTER_COMPONENT(ifDestroyBoxes_PhotoLevel) {}
