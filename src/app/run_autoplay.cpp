#include "app/run_autoplay.h"

#include <cstdio>
#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "presentation/canvas_control.h"
#include "photo/photo_pool.h"
#include "shooting/pool_balls.h"

namespace cc {

namespace {
constexpr int kTapTouch = 5;        // apart from the aiming finger
constexpr int kDragTouch = 6;       // scrolls the level list
constexpr int kSettleFrames = 30;   // a player looks before pressing
constexpr int kDragFrames = 10;     // a drag's moves, one a frame
constexpr float kLongestDrag = 200.0f;  // screen pixels a drag moves the list
}  // namespace

RunAutoplayer::RunAutoplayer(Engine& engine, int levelsToWin, bool useBonuses, PlayerSkill skill, bool photo)
    : engine_(engine),
      levelsToWin_(levelsToWin),
      useBonuses_(useBonuses),
      photo_(photo),
      skill_(skill),
      tap_(engine, kTapTouch),
      watch_(engine) {}

void RunAutoplayer::onSceneChanged() {
    scene_ = engine_.sceneName();
    sceneFrames_ = 0;
    dragFrame_ = -1;
    player_.reset();
    reported_ = false;
    waitFrames_ = 0;
}

void RunAutoplayer::inMainMenu() {
    if (sceneFrames_ > kSettleFrames && sceneFrames_ % kSettleFrames == 0)
        tap_.press(engine_.find(photo_ ? "Canvas/PhotoButton" : "Canvas/PlayButton"));
}

// A drag on the level list, a step a frame: down, moves, up. True while one is under way.
bool RunAutoplayer::dragList() {
    if (dragFrame_ < 0) return false;
    Input& input = engine_.input();
    const float done = static_cast<float>(dragFrame_) / kDragFrames;
    if (dragFrame_ == 0) input.pressTouch(kDragTouch, dragFrom_);
    else if (dragFrame_ <= kDragFrames) input.moveTouch(kDragTouch, dragFrom_ + (dragTo_ - dragFrom_) * done);
    else input.releaseTouch(kDragTouch, dragTo_);
    dragFrame_ = dragFrame_ > kDragFrames ? -1 : dragFrame_ + 1;
    return true;
}

// The wanted level's button is out of sight (under the header, past the view's end): the list
// is dragged toward it, as a player would, and the press tried again once it settles.
void RunAutoplayer::scrollToward(GameObject& button) {
    UiSystem* ui = engine_.system<UiSystem>();
    GameObject* view = engine_.find("Canvas/LevelsView");
    if (!ui || !view) return;
    dragFrom_ = ui->screenPointOf(*view);
    const float dy = glm::clamp(dragFrom_.y - ui->screenPointOf(button).y, -kLongestDrag, kLongestDrag);
    dragTo_ = dragFrom_ + glm::vec2(0.0f, dy);
    dragFrame_ = 0;
}

void RunAutoplayer::inLevelMenu() {
    if (dragList()) return;
    if (sceneFrames_ < kSettleFrames || sceneFrames_ % kSettleFrames != 0) return;
    GameObject* list = engine_.find("Canvas/LevelsView/List");
    if (!list) return;
    for (size_t i = 0; i < list->childCount(); ++i) {
        GameObject* b = list->child(i);
        Button* button = b->getComponent<Button>();
        if (!button || !button->interactable || wonThisRun_.count(b->name())) continue;
        if (!tap_.press(b)) scrollToward(*b);
        return;
    }
    spdlog::warn("Autoplay: no unlocked level left to play in the menu");
    finished_ = true;
}

void RunAutoplayer::inLevel() {
    if (!player_) player_ = std::make_unique<Autoplayer>(engine_, useBonuses_, skill_);
    player_->beforeFrame();  // at the level's end it lifts the aiming finger
    if (!reported_) {
        const int wonBefore = watch_.won();
        const std::optional<std::string> line = watch_.look();
        if (!line) return;
        reported_ = true;
        if (watch_.won() > wonBefore) wonThisRun_.insert(scene_);
        std::printf("%s\n", line->c_str());
        std::fflush(stdout);
        if (watch_.lostOne() || watch_.won() >= levelsToWin_) finished_ = true;
        waitFrames_ = 0;
        return;
    }
    if (++waitFrames_ % kSettleFrames != 0) return;
    // The last level's next button has nowhere to go: the run ends there.
    if (waitFrames_ > kSettleFrames * 5) {
        spdlog::warn("Autoplay: the next-level button leads nowhere after \"{}\"", scene_);
        finished_ = true;
        return;
    }
    GameObject* win = ButtonsControl::WinButtons.get().get();
    tap_.press(win ? onCanvas("ButtonsPanel/WinWindow/Panel/NextButton") : nullptr);
}

void RunAutoplayer::beforeFrame() {
    tap_.lift();
    if (finished_) return;
    if (engine_.sceneName() != scene_) onSceneChanged();
    ++sceneFrames_;
    if (scene_ == "MainMenu")
        inMainMenu();
    else if (scene_ == "StandartLevels" || scene_ == "MenuPhotoLevels")
        inLevelMenu();
    else if (poolBalls::tr.get() || PoolBallsPhotoLevel::tr.get())
        inLevel();
}

}  // namespace cc
