/*
 * Puts one line of the announcement panel on screen at a time and takes it off after showSeconds.
 * Callers use static functions, which reach the panel through the class-wide handle tr, filled in
 * onCreate; without a panel they change nothing. EnableTextUIFunc switches the children, then
 * passes the timing to the component on the panel, because the delayed call belongs to an
 * instance. One pending call serves all the lines, since showing one hides the rest.
 */
#include "presentation/announcements.h"

#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/ui/text.h"

namespace cc {

namespace {
// The sign test comes before the cast, since -1 as size_t would be a huge index.
GameObject* lineAt(int child) {
    GameObject* panel = TextUIcontrol::tr.get().get();
    if (!panel || child < 0) return nullptr;
    return panel->child(static_cast<size_t>(child));
}

GameObject* childOrNone(GameObject& o, int index) { return index >= 0 ? o.child(static_cast<size_t>(index)) : nullptr; }
}  // namespace

void TextUIcontrol::onCreate() {
    tr = &gameObject();
    ChildEnableBool = false;
    GetText = gameObject().getComponent<Text>();
    TextIfNotMoveObjectsInScene = childOrNone(gameObject(), IntTextIfNotMoveObjectsInScene);
    TextMoveObjectsInStop = childOrNone(gameObject(), TextMoveObjectsInStopInt);
}

void TextUIcontrol::showNothingMoves() { showLine(TextIfNotMoveObjectsInScene); }
void TextUIcontrol::showMotionFrozen() { showLine(TextMoveObjectsInStop); }

void TextUIcontrol::showLine(const Handle<GameObject>& line) {
    GameObject* l = line.get();
    if (!l) return;
    // The index is read afresh at each call, so the right line still shows after the panel's
    // children are reordered.
    ChildInt = l->siblingIndex();
    EnableTextUIFunc(ChildInt);
}

void TextUIcontrol::EnableTextUIFunc(int child) {
    GameObject* panel = tr.get().get();
    if (!panel) return;
    // Checked before the loop, which for an unknown index would hide every line and show none.
    if (!lineAt(child)) {
        spdlog::warn("HUD: the announcement panel has no line {}", child);
        return;
    }
    for (size_t i = 0; i < panel->childCount(); ++i) panel->child(i)->setActive(static_cast<int>(i) == child);
    if (TextUIcontrol* self = panel->getComponent<TextUIcontrol>()) self->scheduleHide(child);
}

// A line shown again restarts its time on screen instead of vanishing early.
void TextUIcontrol::scheduleHide(int child) {
    if (hideCall_) stopRoutine(hideCall_);
    hideCall_ = callLater(showSeconds, [this, child] {
        // Cleared first, so that the next scheduleHide does not try to stop a call that has
        // already run.
        hideCall_ = {};
        if (GameObject* line = gameObject().child(static_cast<size_t>(child))) line->setActive(false);
    });
}

void TextUIcontrol::hideAll() {
    GameObject* panel = tr.get().get();
    if (!panel) return;
    for (size_t i = 0; i < panel->childCount(); ++i) panel->child(i)->setActive(false);
    if (TextUIcontrol* self = panel->getComponent<TextUIcontrol>(); self && self->hideCall_) {
        self->stopRoutine(self->hideCall_);
        self->hideCall_ = {};
    }
}

// Changes the text only; the line comes on screen when EnableTextUIFunc is called for it.
void TextUIcontrol::TextMessageFunc(int child, const std::string& text) {
    GameObject* line = lineAt(child);
    Text* t = line ? line->getComponentInChildren<Text>(true) : nullptr;
    if (!t) {
        spdlog::warn("HUD: announcement line {} has no text", child);
        return;
    }
    t->setText(text);
}

CC_REGISTER_COMPONENT(TextUIcontrol) {
    t.field("showSeconds", &TextUIcontrol::showSeconds);
    t.field("IntTextIfNotMoveObjectsInScene", &TextUIcontrol::IntTextIfNotMoveObjectsInScene);
    t.field("TextMoveObjectsInStopInt", &TextUIcontrol::TextMoveObjectsInStopInt);
    t.op("EnableTextUIFunc", &TextUIcontrol::callClassWideInt<&TextUIcontrol::EnableTextUIFunc>);
}

}  // namespace cc
