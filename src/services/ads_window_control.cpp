/*
 * Freezes the game and blocks its buttons while the advert window is active, and gives both back
 * when it closes. AdsWindowControl works wholly from its object's activation and deactivation, so
 * whatever switches that object runs the full sequence. AdsWindowWhileAdvert switches a child
 * window to follow the advert service.
 */
#include "services/ads_window_control.h"

#include <spdlog/spdlog.h>

#include "bonuses/bonus_stock.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/services/ads_service.h"
#include "presentation/canvas_control.h"
#include "shooting/level_kind.h"

namespace cc {

namespace {
// Children of the in-game buttons to hide; the others keep their state.
constexpr size_t kHiddenInGameButtons[] = {0, 2};

void showInGameButtons(bool shown) {
    GameObject* buttons = ButtonsControl::ButtonsIngame.get().get();
    if (!buttons) return;
    for (size_t i : kHiddenInGameButtons)
        if (GameObject* b = buttons->child(i)) b->setActive(shown);
}
}  // namespace

// Returns the flag itself, not a copy, so callers assign through it; the running level's kind
// decides which panel's flag that is.
ClassWide<bool>& AdsWindowControl::bonusPanelRefresh() {
    return photoLevelRunning() ? SetActiveBonusButtons_PhotoLevel::SetActiveBonusButtonsUpdateBool
                               : SetActiveBonusButtons::SetActiveBonusButtonsUpdateBool;
}

// The panel is a sibling, found by index under the shared parent; a negative index or no parent
// skips it.
void AdsWindowControl::setBlockingPanel(bool shown) {
    GameObject* parent = gameObject().parent();
    GameObject* panel = parent && BlockBonusButtonsPanel >= 0 ? parent->child(static_cast<size_t>(BlockBonusButtonsPanel))
                                                             : nullptr;
    if (panel) panel->setActive(shown);
}

void AdsWindowControl::onActivate() {
    bonusPanelRefresh() = false;
    Engine::current().setTimeScale(0.0f);
    setBlockingPanel(true);
    showInGameButtons(false);
    // The advert takes the app to the background on a phone; that is not a pause.
    CanvasControl::ApplicationPause = false;
}

void AdsWindowControl::onDeactivate() {
    // Closing always gives the game back at full speed.
    Engine::current().setTimeScale(1.0f);
    // Set to true whatever it held before the window opened, as the earlier value is not kept.
    bonusPanelRefresh() = true;
    setBlockingPanel(false);
    showInGameButtons(true);
    // Re-arms the pause on leaving the app, after its grace period.
    CanvasControl* canvas = CanvasControl::GetCanvasControl.get().get();
    if (canvas && canvas->isActiveAndEnabled()) canvas->SwitchOnFocus();
}

// Belongs on an object that stays active, not on the window, which could not switch itself back
// on. With no service, nothing counts as playing and the window is closed.
void AdsWindowWhileAdvert::onFrame() {
    GameObject* window = WindowChild >= 0 ? gameObject().child(static_cast<size_t>(WindowChild)) : nullptr;
    if (!window) return;
    const AdsService* service = currentAds();
    const bool playing = service && service->isShowing();
    // Compares the window's own flag first, so setActive runs only when the advert starts or ends,
    // not every frame.
    if (window->activeSelf() != playing) window->setActive(playing);
}

CC_REGISTER_COMPONENT(AdsWindowControl) { t.field("BlockBonusButtonsPanel", &AdsWindowControl::BlockBonusButtonsPanel); }

CC_REGISTER_COMPONENT(AdsWindowWhileAdvert) { t.field("WindowChild", &AdsWindowWhileAdvert::WindowChild); }

}  // namespace cc
