#include "shooting/box_counters.h"

#include <string>

#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "presentation/canvas_control.h"
#include "presentation/hud.h"
#include "shooting/boxes_count.h"

namespace cc {

void startBoxCounter(Behaviour& self, const BoxCounterFields& f, int count) {
    f.text = self.gameObject().getComponent<Text>();
    if (!f.text.get()) spdlog::warn("HUD: box counter \"{}\" has no text", self.gameObject().name());
    f.remaining = count;
    if (Text* t = f.text.get().get()) t->setText(std::to_string(count));
    f.tr = &self.gameObject();
}

void countOneBox(const BoxCounterFields& f) {
    --f.remaining;
    if (Text* t = f.text.get().get()) t->setText(std::to_string(f.remaining.get()));
    if (f.remaining != 0) return;
    // The colour is cleared: the lightning icon takes the counter's place and the counter goes.
    AnimatorCanvasControl::MolniyaIconAnim();
    GameObject* counter = f.tr.get().get();
    GameObject* group = counter ? counter->parent() : nullptr;
    if (!group) return;
    // A flash where the counter was marks the clearing as it goes.
    if (auto* rt = group->getComponent<RectTransform>())
        if (auto* ui = group->engine().system<UiSystem>()) ui->flash(rt->screenRect());
    if (GameObject* icon = ImagesControl::MolniyaObj.get().get()) icon->transform().setPosition(group->transform().position());
    group->engine().destroy(group);
}

namespace {
// The members are references to the class's static fields, so a bundle built for one call still
// writes to the lasting values.
BoxCounterFields redFields() {
    return {redBoxesCountText::textRedBoxes, redBoxesCountText::textRedBoxesInt, redBoxesCountText::tr};
}
BoxCounterFields greenFields() {
    return {GreenBoxesCountText::textGreenBoxes, GreenBoxesCountText::textGreenBoxesInt, GreenBoxesCountText::tr};
}
BoxCounterFields blueFields() {
    return {BlueBoxesCountText::textBlueBoxes, BlueBoxesCountText::textBlueBoxesInt, BlueBoxesCountText::tr};
}
BoxCounterFields stoneFields() {
    return {StoneBoxesCountText::textStoneBoxes, StoneBoxesCountText::textStoneBoxesInt, StoneBoxesCountText::tr};
}
}  // namespace

void redBoxesCountText::onStart() { startBoxCounter(*this, redFields(), BoxesCount::RedBoxesCount); }
void redBoxesCountText::textRedBoxesFunc() { countOneBox(redFields()); }

void GreenBoxesCountText::onStart() { startBoxCounter(*this, greenFields(), BoxesCount::GreenBoxesCount); }
void GreenBoxesCountText::textGreenBoxesFunc() { countOneBox(greenFields()); }

void BlueBoxesCountText::onStart() { startBoxCounter(*this, blueFields(), BoxesCount::BlueBoxesCount); }
void BlueBoxesCountText::textBlueBoxesFunc() { countOneBox(blueFields()); }

void StoneBoxesCountText::onStart() { startBoxCounter(*this, stoneFields(), BoxesCount::StoneBoxesCount); }
void StoneBoxesCountText::textGreenBoxesFunc() { countOneBox(stoneFields()); }

CC_REGISTER_COMPONENT(redBoxesCountText) {}
CC_REGISTER_COMPONENT(GreenBoxesCountText) {}
CC_REGISTER_COMPONENT(BlueBoxesCountText) {}
CC_REGISTER_COMPONENT(StoneBoxesCountText) {}

}  // namespace cc
