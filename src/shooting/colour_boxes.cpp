/*
 * Each coloured box runs a routine that polls its colour's class-wide flag and, once the flag is
 * up, announces the clearing and destroys its own object. The counter call, shot sound and chain
 * effect sit in the destroy hook, so the routine leaves them out and a box broken by other means
 * gets them too. The subclasses supply only a BoxColour record, through which the shared base
 * reads whatever differs by colour. Stone boxes have no routine, just a destroy hook of their own.
 */
#include "shooting/colour_boxes.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/device/current_device.h"
#include "platform/effects/effects_system.h"
#include "platform/device/device_info.h"
#include "platform/ui/text.h"
#include "presentation/announcements.h"
#include "presentation/audio_control.h"
#include "shooting/box_counters.h"

namespace cc {

namespace {
constexpr int kColourClearedLine = 3;

bool prefersRussian() {
    DeviceInfo* d = currentDevice();
    return d && d->systemLanguage() == "Russian";
}

// The lambda captures nothing, so it converts to the plain function pointer in BoxColour. It reads
// the label handle when called, not when the record is built, so it follows a counter that comes
// or goes during play.
const BoxColour kRed{&DestroyRedBoxes::redBoxesDelBool, &redBoxesCountText::textRedBoxesFunc,
                     [] { return static_cast<bool>(redBoxesCountText::textRedBoxes.get()); },
                     "all red boxes destroyed !", "все красные боксы разрушены !"};
const BoxColour kGreen{&DestroyGreenBoxes::greenBoxesDelBool, &GreenBoxesCountText::textGreenBoxesFunc,
                       [] { return static_cast<bool>(GreenBoxesCountText::textGreenBoxes.get()); },
                       "all green boxes destroyed !", "все зелёные боксы разрушены !"};
const BoxColour kBlue{&DestroyBlueBoxes::blueBoxesDelBool, &BlueBoxesCountText::textBlueBoxesFunc,
                      [] { return static_cast<bool>(BlueBoxesCountText::textBlueBoxes.get()); },
                      "all the blue boxes are destroyed !", "все синие боксы разрушены!"};
}  // namespace

const BoxColour& DestroyRedBoxes::colour() const { return kRed; }
const BoxColour& DestroyGreenBoxes::colour() const { return kGreen; }
const BoxColour& DestroyBlueBoxes::colour() const { return kBlue; }

void ColourBoxBehaviour::onStart() {
    // Rolled per box, so the boxes of one colour break at slightly different moments during a
    // clearing.
    TimeDestroyBoxes = engine().random().range(1.5f, 2.0f);
    BoxDestroyText = prefersRussian() ? colour().russian : colour().english;
    // A box that starts later (a match-three board) cancels a pending clearing too.
    *colour().clearFlag = false;
    startRoutine(pollRoutine());
}

void ColourBoxBehaviour::RestartCorut() { startRoutine(pollRoutine()); }

Routine ColourBoxBehaviour::pollRoutine() {
    co_await WaitSeconds{pollWait};
    // The flag is read but not lowered here: the other boxes of the colour must still find it up
    // at their own polls.
    if (colour().clearFlag->get()) {
        co_await WaitRealSeconds{TimeDestroyBoxes};
        TextUIcontrol::ChildInt = kColourClearedLine;
        TextUIcontrol::PrintTextMessage = BoxDestroyText;
        TextUIcontrol::EnableTextUIFunc(kColourClearedLine);
        TextUIcontrol::TextMessageFunc(kColourClearedLine, BoxDestroyText);
        AudioControl::AudioAudioEventFunc();
        engine().destroy(&gameObject());
        co_return;
    }
    // A second wait before the restart makes the gap between looks twice pollWait. With 0.5 the
    // flag is read 0.5 s after the start, then at about 1.5 s and 2.5 s.
    co_await WaitSeconds{pollWait};
    startRoutine(pollRoutine());
}

namespace {
// Boxes breaking one after another count up a chain where they break.
void popChain(const Behaviour& box) {
    if (auto* fx = box.engine().system<EffectsSystem>()) fx->chainBreak(box.transform().position());
}
}  // namespace

void ColourBoxBehaviour::onDestroy() {
    // Only the count depends on a live label; the sound and the chain follow either way.
    if (colour().counterExists()) colour().countOne();
    AudioControl::AudioShotFunc();
    popChain(*this);
}

void DestroyStoneBoxes::onDestroy() {
    // Unlike the coloured boxes, a stone box without a live counter label skips the sound and the
    // chain as well.
    if (!StoneBoxesCountText::textStoneBoxes.get()) return;
    StoneBoxesCountText::textGreenBoxesFunc();
    AudioControl::AudioShotFunc();
    popChain(*this);
}

namespace {
template <class T>
void describeColourBox(TypeBuilder<T>& t) {
    // The fields live on the shared base; name the value type so the member converts.
    t.template field<float>("TimeDestroyBoxes", &T::TimeDestroyBoxes);
    t.template field<std::string>("BoxDestroyText", &T::BoxDestroyText);
    t.template field<float>("pollWait", &T::pollWait);
    t.op("RestartCorut", &T::RestartCorut);
}
}  // namespace

CC_REGISTER_COMPONENT(DestroyRedBoxes) { describeColourBox(t); }
CC_REGISTER_COMPONENT(DestroyGreenBoxes) { describeColourBox(t); }
CC_REGISTER_COMPONENT(DestroyBlueBoxes) { describeColourBox(t); }
CC_REGISTER_COMPONENT(DestroyStoneBoxes) {}

}  // namespace cc
