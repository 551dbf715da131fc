#include "presentation/hud.h"

#include <string>

#include <spdlog/spdlog.h>

#include "bonuses/animator_boxes.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/ui/text.h"
#include "presentation/canvas_control.h"
#include "shooting/boxes_count.h"
#include "shooting/level_kind.h"

namespace cc {

namespace {
constexpr size_t kStoneIconChild = 2;

GameObject* childAt(GameObject* parent, int index) {
    return parent && index >= 0 ? parent->child(static_cast<size_t>(index)) : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- HUD image group

void ImagesControl::onStart() {
    GameObject& group = gameObject();
    tr = &group;
    GameObject* counterIcons = childAt(&group, CountBoxesImages);
    ImageLoadingAd = childAt(&group, ImageLoadingAdInt);
    MolniyaObj = childAt(counterIcons, molniyaIconInt);
    EnableChild = false;
    if (photoLevelRunning()) return;
    if (GameObject* stone = childAt(counterIcons, static_cast<int>(kStoneIconChild)))
        stone->setActive(BoxesCount::StoneBoxesCount != 0);
}

void ImagesControl::ActivateChildrenObj(int index, bool on) {
    // The arguments only name the child; the class-wide EnableChild stays as it is.
    if (GameObject* image = childAt(tr.get().get(), index)) image->setActive(on);
}

// ---------------------------------------------------------------- ball counter

// The pool sets the budget 1.5 s into the level; until then the count left
// over is the previous level's, so show the budget this level's boxes will give.
int BallCounterText::ballsToShow() const {
    if (*pool_.StartBalls) return *pool_.BallsCount;
    return BoxesCount::_BoxesCount * pool_.ballsPerBox;
}

void BallCounterText::onStart() {
    if (!GetText) GetText = gameObject().getComponent<Text>();
    // The rig counts its boxes in before the canvas starts, so the first frame shows the right number.
    showNow();
    startRoutine(counterRoutine());
}

void BallCounterText::RestartCorutStartText() { startRoutine(counterRoutine()); }

void BallCounterText::resumeIfStopped() {
    if (!stopped_) return;
    stopped_ = false;
    startRoutine(counterRoutine());
}

void BallCounterText::showNow() {
    if (Text* t = GetText.get()) t->setText(std::to_string(ballsToShow()));
}

Routine BallCounterText::counterRoutine() {
    co_await NextFrame{};
    // While shots cost nothing (fast fire, training) the counter keeps its last number.
    if (!*pool_.BallsCountBool) {
        stopped_ = true;
        co_return;
    }
    showNow();
    co_await WaitSeconds{refreshWait};
    startRoutine(counterRoutine());
}

// ---------------------------------------------------------------- particles

void ParticlesControl::onStart() {
    tr = &gameObject();
    EnableChildBool = false;
}

void ParticlesControl::EnableChildFunc(int child, bool on) {
    if (GameObject* c = childAt(tr.get().get(), child)) c->setActive(on);
}

// ---------------------------------------------------------------- self-timing behaviours

// Each activation schedules its own switch-off; delayed calls outlive a deactivation,
// so an earlier schedule also switches off a later showing.
void EnableObj::onActivate() {
    callLater(delay, [this] { EnableObjFunc(); });
}

void EnableObj::EnableObjFunc() { gameObject().setActive(false); }

void SetActiveObject::onActivate() {
    callLater(delay, [this] { gameObject().setActive(false); });
}

void PlusAnimObject::onActivate() { ++AnimatorBoxesControl::AnimationIntObjects; }
void PlusAnimObject::onDeactivate() { --AnimatorBoxesControl::AnimationIntObjects; }

void OtherFunctions::MirrorAnimFilmBands() { AnimatorCanvasControl::MirrorFilmBands(); }

void InstantiateObjects::onStart() {
    if (objectTemplate.empty()) {
        spdlog::warn("HUD: \"{}\" has no template to copy", gameObject().name());
        return;
    }
    const Transform& at = transform();
    if (GameObject* copy = engine().instantiate(objectTemplate, at.position(), at.rotation(), &gameObject()))
        copy->transform().setLocalScale(glm::vec3(1.0f));
}

CC_REGISTER_COMPONENT(ImagesControl) {
    t.field("CountBoxesImages", &ImagesControl::CountBoxesImages);
    t.field("molniyaIconInt", &ImagesControl::molniyaIconInt);
    t.field("ImageLoadingAdInt", &ImagesControl::ImageLoadingAdInt);
}

namespace {
template <class Counter>
void describeBallCounter(TypeBuilder<Counter>& t) {
    t.field("GetText", static_cast<Handle<Text> Counter::*>(&BallCounterText::GetText));
    t.field("refreshWait", static_cast<float Counter::*>(&BallCounterText::refreshWait));
    t.op("RestartCorutStartText", static_cast<void (Counter::*)()>(&BallCounterText::RestartCorutStartText));
}
}  // namespace

CC_REGISTER_COMPONENT(TextBallsCount) { describeBallCounter(t); }
CC_REGISTER_COMPONENT(TextBallsCount_PhotoLevel) { describeBallCounter(t); }

CC_REGISTER_COMPONENT(ParticlesControl) { t.field("childInt", &ParticlesControl::childInt); }

CC_REGISTER_COMPONENT(EnableObj) {
    t.field("delay", &EnableObj::delay);
    t.op("EnableObjFunc", &EnableObj::EnableObjFunc);
}

CC_REGISTER_COMPONENT(SetActiveObject) { t.field("delay", &SetActiveObject::delay); }

CC_REGISTER_COMPONENT(PlusAnimObject) {}

CC_REGISTER_COMPONENT(OtherFunctions) { t.op("MirrorAnimFilmBands", &OtherFunctions::MirrorAnimFilmBands); }

CC_REGISTER_COMPONENT(InstantiateObjects) { t.field("objectTemplate", &InstantiateObjects::objectTemplate); }

}  // namespace cc
