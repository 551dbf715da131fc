#include "shooting/boxes_count.h"

#include <spdlog/spdlog.h>

#include "bonuses/standing_bomb.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "presentation/camera_effects.h"
#include "presentation/canvas_control.h"
#include "shooting/level_kind.h"

namespace cc {

namespace {
// Far below every floor of every level: a box down here was knocked out of the level and falls for ever.
constexpr float kFellOutOfTheLevel = -30.0f;
constexpr int kFallCheckFrames = 50;

// A missing group counts as empty, so a level without stone boxes needs no stone group.
int childCountOf(const GameObject& root, size_t group) {
    const GameObject* g = root.child(group);
    return g ? static_cast<int>(g->childCount()) : 0;
}
}  // namespace

void BoxesCount::onCreate() {
    NameBoxes = gameObject().name();
    bomb::DestroyBool = false;
    BombPhotoLevel::DestroyBool = false;
    _BoxesCount = 0;
    StartCountBoxes = 0;
    recount();
}

void BoxesCount::onFrame() { recount(); }

void BoxesCount::recount() {
    const GameObject& root = gameObject();
    const LevelKind kind = levelKindOfBoxRoot(NameBoxes.get());
    if (kind == LevelKind::Standard) {
        RedBoxesCount = childCountOf(root, 0);
        GreenBoxesCount = childCountOf(root, 1);
        BlueBoxesCount = childCountOf(root, 2);
        StoneBoxesCount = childCountOf(root, 3);
    } else if (kind == LevelKind::Photo) {
        PhotoLevelBoxesCount = childCountOf(root, 0);
    }
}

// ---------------------------------------------------------------- box unit

void ifDestroyChildrenObj::onStart() {
    tr = &gameObject();
    ++BoxesCount::_BoxesCount;
    ++BoxesCount::StartCountBoxes;
}

void ifDestroyChildrenObj::onFrame() {
    GameObject& unit = gameObject();
    // A box that fell out of the level can never be hit again; it goes as if destroyed, or the level could
    // not be won. (The replacement waits inactive.) A fall takes seconds: a look twice a second will do.
    if (!countedOut_ && ++framesSinceFallCheck_ >= kFallCheckFrames) {
        framesSinceFallCheck_ = 0;
        for (size_t i = 0; i < unit.childCount(); ++i)
            if (GameObject* box = unit.child(i); box->activeSelf() && !box->isDestroyPending() &&
                                                box->transform().position().y < kFellOutOfTheLevel)
                engine().destroy(box);
    }
    // Counted out once: a replacement that stays a child must not count the unit out again.
    if (!countedOut_ && static_cast<int>(unit.childCount()) == DestroyChildCount) {
        countedOut_ = true;
        if (BoxesCount::_BoxesCount == 1) {
            RotateEffectsCamera::LastBoxAnimBool = true;
            RotateEffectsCamera::pos = unit.transform().position();
        }
        if (GameObject* replacement = unit.child(static_cast<size_t>(SetActiveChild)))
            replacement->setActive(true);
        else
            spdlog::warn("Boxes: unit \"{}\" has no child {} to show", unit.name(), SetActiveChild);
        --BoxesCount::_BoxesCount;
        engine().destroy(&unit, destroyDelay);
    }
    if (BoxesCount::_BoxesCount == 0) {
        GameObject* lose = ButtonsControl::LooseButtons.get().get();
        GameObject* win = ButtonsControl::WinButtons.get().get();
        if (win && !(lose && lose->activeSelf())) win->setActive(true);
    }
}

// ---------------------------------------------------------------- small behaviours

void DeatrojObj::onStart() {
    gameObject().setParent(nullptr, true);
    engine().destroy(&gameObject(), lifetime);
}

void DestroyBlink::onStart() { engine().destroy(&gameObject(), lifetime); }

void KnockDownBoxesChildCount::onStart() { KnockBoxesCount = static_cast<int>(gameObject().childCount()); }

CC_REGISTER_COMPONENT(BoxesCount) {}

CC_REGISTER_COMPONENT(ifDestroyChildrenObj) {
    t.field("DestroyChildCount", &ifDestroyChildrenObj::DestroyChildCount);
    t.field("SetActiveChild", &ifDestroyChildrenObj::SetActiveChild);
    t.field("destroyDelay", &ifDestroyChildrenObj::destroyDelay);
}

CC_REGISTER_COMPONENT(DeatrojObj) { t.field("lifetime", &DeatrojObj::lifetime); }

CC_REGISTER_COMPONENT(DestroyBlink) { t.field("lifetime", &DestroyBlink::lifetime); }

CC_REGISTER_COMPONENT(KnockDownBoxesChildCount) {}

}  // namespace cc
