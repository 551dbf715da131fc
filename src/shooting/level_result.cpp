/*
 * Rates a win when the star row starts: level time divided by the boxes counted at the start gives
 * seconds per box, which sets the stars, and the stars are also the coins paid. Both ratings run
 * the same onStart; a LevelResultKind record points it at the subclass's own class-wide fields and
 * unlock key, while the coin total is shared. The census and the level time must be final before
 * the row starts, since they are read just once.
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
    // This bound is strict, so 45 s over 30 boxes, exactly 1.5, stays at 4 stars. NaN fails each
    // comparison and keeps the initial 0.
    if (points < 1.5f) stars = 5;
    return stars;
}

const LevelResultKind starsRecords::kKind{kUnlockKey, "", &starsRecords::rateStar,
                                          &starsRecords::CurrentSceneManager, &starsRecords::CointsPoints,
                                          &starsRecords::CointsPointsText, &starsRecords::tr, false};

const LevelResultKind StarsRecords_PhotoLevel::kKind{
    "CountLevelsUnlock_PhotoLevels", "_Photo", &StarsRecords_PhotoLevel::rateStar, &StarsRecords_PhotoLevel::nameScene,
    &StarsRecords_PhotoLevel::CointsPoints, &StarsRecords_PhotoLevel::CointsPointsText, &StarsRecords_PhotoLevel::tr,
    true};

void LevelRating::onStart() {
    GameObject& row = gameObject();
    *kind_.tr = &row;
    // The sign is tested before the cast, because a negative index would turn into a huge size_t.
    GameObject* coinHolder =
        CointsPointsIntChild >= 0 ? row.child(static_cast<size_t>(CointsPointsIntChild)) : nullptr;
    GameObject* coinText = coinHolder ? coinHolder->child(0) : nullptr;
    ClassWide<Handle<Text>>& coinLabel = *kind_.CointsPointsText;
    coinLabel = coinText ? coinText->getComponent<Text>() : nullptr;
    if (!coinLabel.get()) spdlog::warn("Win: star row \"{}\" has no coin text at child {}/0", row.name(),
                                       CointsPointsIntChild);

    PrefsStore& store = prefs();
    const char* unlockKey = kind_.unlockKey;
    // On the first win of a kind no key exists yet, so level 1 counts as the newest unlocked.
    if (!store.hasKey(unlockKey)) store.setInt(unlockKey, 1);
    const std::string scene = engine().sceneName();
    *kind_.wonScene = scene;
    if (kind_.logs) spdlog::debug("intPhotolevel = {}", store.getInt(unlockKey));

    if (BoxesCount::StartCountBoxes == 0)
        spdlog::warn("Win: \"{}\" counted no box, so the time per box has no finite value", scene);
    // The cast forces float division: with no box counted, a positive time gives infinity instead
    // of an integer division by zero.
    points = CameraControl::TimeLevel / static_cast<float>(BoxesCount::StartCountBoxes.get());
    ClassWide<int>& stars = *kind_.rateStar;
    stars = starsForSecondsPerBox(points);
    if (kind_.logs) spdlog::debug("вы получили {} звёзд ", stars.get());

    // Stars never exceed 5, so the loop stops at child 4 and leaves the coin holder at its default
    // index 5 alone.
    for (size_t i = 0; i < row.childCount() && static_cast<int>(i) < stars; ++i) row.child(i)->setActive(true);

    ClassWide<int>& coins = *kind_.CointsPoints;
    coins = stars.get();
    if (Text* t = coinLabel.get().get()) t->setText("+" + std::to_string(coins.get()));
    store.setInt(kCoinsKey, store.getInt(kCoinsKey) + coins);

    // Only the newest unlocked level unlocks the next; older wins just pay.
    const int unlocked = store.getInt(unlockKey);
    // With 7 unlocked, winning "7_Photo" stores its stars under that name and raises the key to 8.
    // Winning "3_Photo", or "7_Photo" again, no longer matches and changes neither.
    if (scene == std::to_string(unlocked) + kind_.sceneSuffix) {
        store.setInt(scene, stars);
        store.setInt(unlockKey, unlocked + 1);
        if (kind_.logs) spdlog::debug("{} =  {}", unlockKey, unlocked + 1);
    }
}

}  // namespace cc

using cc::starsRecords;
using cc::StarsRecords_PhotoLevel;
namespace {
template <class T>
void describeRating(cc::TypeBuilder<T>& t) {
    t.template field<float>("points", &T::points);
    t.template field<int>("CointsPointsIntChild", &T::CointsPointsIntChild);
}
}  // namespace
CC_REGISTER_COMPONENT(starsRecords) { describeRating(t); }
CC_REGISTER_COMPONENT(StarsRecords_PhotoLevel) { describeRating(t); }
