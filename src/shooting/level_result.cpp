/*
 * Rates a won level when the star row starts, then pays coins and unlocks the next level. Level
 * time divided by the boxes counted in at the start gives seconds per box, which become stars, and
 * the stars become coins. The rating and scene name stay in class-wide fields, where the level
 * menu picks them up later.
 */
#include "shooting/level_result.h"

#include <string>

#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/text.h"
#include "presentation/camera_control.h"
#include "shooting/boxes_count.h"

namespace cc {

namespace {
constexpr const char* kUnlockKey = "CountLevelsUnlock";
constexpr const char* kCoinsKey = "CointsPrefs";
}  // namespace

int starsForSecondsPerBox(float points) {
    // Each band is tested in turn and a later match overwrites an earlier one,
    // which is what settles the shared bounds.
    int stars = 0;
    if (points > 10.0f) stars = 1;
    if (points >= 5.0f && points <= 10.0f) stars = 2;
    if (points >= 2.0f && points <= 5.0f) stars = 3;
    if (points >= 1.5f && points <= 2.0f) stars = 4;
    if (points < 1.5f) stars = 5;
    return stars;
}

void starsRecords::onStart() {
    GameObject& row = gameObject();
    tr = &row;
    GameObject* coinHolder =
        CointsPointsIntChild >= 0 ? row.child(static_cast<size_t>(CointsPointsIntChild)) : nullptr;
    GameObject* coinText = coinHolder ? coinHolder->child(0) : nullptr;
    CointsPointsText = coinText ? coinText->getComponent<Text>() : nullptr;
    if (!CointsPointsText.get()) spdlog::warn("Win: star row \"{}\" has no coin text at child {}/0", row.name(),
                                               CointsPointsIntChild);

    PrefsStore& store = prefs();
    // Seeds the first unlock, so the comparison further down has level 1 to match on a fresh
    // store.
    if (!store.hasKey(kUnlockKey)) store.setInt(kUnlockKey, 1);
    const std::string scene = engine().sceneName();
    CurrentSceneManager = scene;

    if (BoxesCount::StartCountBoxes == 0)
        spdlog::warn("Win: \"{}\" counted no box, so the time per box has no finite value", scene);
    // The box count is made a float so the division keeps its fraction: 60 seconds over 24 boxes
    // is 2.5, which rates 3 stars.
    points = CameraControl::TimeLevel / static_cast<float>(BoxesCount::StartCountBoxes.get());
    CointsPoints = 1;
    rateStar = starsForSecondsPerBox(points);

    // Stars are only switched on here, never off, so the images must start inactive. The child
    // count bounds the loop if the row is short.
    for (size_t i = 0; i < row.childCount() && static_cast<int>(i) < rateStar; ++i) row.child(i)->setActive(true);

    CointsPoints *= rateStar.get();
    if (Text* t = CointsPointsText.get().get()) t->setText("+" + std::to_string(CointsPoints.get()));
    // Coins are added to the stored total on every win, replays included.
    store.setInt(kCoinsKey, store.getInt(kCoinsKey) + CointsPoints);

    // Only the newest unlocked level unlocks the next; older wins just pay.
    const int unlocked = store.getInt(kUnlockKey);
    // Scenes are matched by name as a number in text. With 4 unlocked, winning "4" stores its
    // stars under the key "4" and raises the unlock to 5; winning "2" changes neither.
    if (scene == std::to_string(unlocked)) {
        store.setInt(scene, rateStar);
        store.setInt(kUnlockKey, unlocked + 1);
    }
}

}  // namespace cc

using cc::starsRecords;
CC_REGISTER_COMPONENT(starsRecords) {
    t.field("points", &starsRecords::points);
    t.field("CointsPointsIntChild", &starsRecords::CointsPointsIntChild);
}
