/*
 * Counts tagged boxes entering the goal trigger and ends the level when the count equals the
 * number KnockDownBoxesChildCount took from its children at start. Winning opens the win window
 * and switches off the sounds object, the bonus buttons and the photo level's update control.
 */
#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "photo/photo_update_control.h"
#include "presentation/audio_control.h"
#include "presentation/canvas_control.h"
#include "presentation/hud.h"
#include "shooting/boxes_count.h"

namespace cc {

// Every entry counts: a box that bounces out and falls back in is counted again.
void KnockDownBoxesCount::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("KnockDownBox")) return;
    ++KnockDownBoxCount;
    // With 3 boxes, the first two entries return here and the third wins.
    if (KnockDownBoxCount != KnockDownBoxesChildCount::KnockBoxesCount) return;
    if (GameObject* win = ButtonsControl::WinButtons.get().get()) win->setActive(true);
    ImagesControl::ActivateChildrenObj(0, false);
    if (GameObject* sounds = AudioControl::trEnableSounds.get().get()) sounds->setActive(false);
    if (GameObject* bonus = ButtonsControl::BonusButtons.get().get()) bonus->setActive(false);
    SetActiveUpdateControl_PhotoLevel::ActivateUpdateControlFunc(false);
}

CC_REGISTER_COMPONENT(KnockDownBoxesCount) { t.field("KnockDownBoxCount", &KnockDownBoxesCount::KnockDownBoxCount); }

}  // namespace cc
