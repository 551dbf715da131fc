// The photo scenes carry the photo twin of every standard behaviour that has one:
// a standard behaviour left in a photo scene would drive the standard level's state.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "bonuses/bomb_bonus.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "support/harness.h"

using namespace cc;
using cc::test::Harness;

namespace {

// Standard behaviour -> its photo twin.
const std::map<std::string, std::string> kTwins = {
    {"poolBalls", "PoolBallsPhotoLevel"},
    {"SetactiveUpdateControl", "SetActiveUpdateControl_PhotoLevel"},
    {"UpdateControl1", "UpdateControl_PhotoLevel"},
    {"ControlEnableScripts", "ControlEnableScripts_PhotoLevel"},
    {"starsRecords", "StarsRecords_PhotoLevel"},
    {"rateStarsInMenu", "rateStarsInMenu_PhotoLevel"},
    {"LevelsManager", "LevelsManager_PhotoLevels"},
    {"TimerControl", "TimerControl_PhotoLevel"},
    {"SetActiveBonusButtons", "SetActiveBonusButtons_PhotoLevel"},
    {"ButtonBonus_Count", "ButtonBonus_Count_PhotoLevel"},
    {"GetCountBonusButtons", "GetCountBonusButtons_PhotoLevel"},
    {"FrequencyBallsButton", "FrequencyBallsButton_PhotoLevel"},
    {"StartSpecialBallFrequency", "StartSpecialBallFrequencyPhotoLevel"},
    {"ShotBonus", "ShotBonus_PhotoLevel"},
    {"BonusBomb", "BonusBomb_PhotoLevel"},
    {"bomb", "BombPhotoLevel"},
    {"OptimizationBoxesRuins", "OptimizationBoxesRuins_Photolevel"},
    {"LaserButton", "LaserButton_PhotoLevel"},
    {"ButtonStopMovingObjects", "ButtonStopMovingObjects_PhotoLevel"},
    {"BonusTimer", "BonusTimerPhotoLevel"},
    {"ControlBonusBallsStart", "ControlBonusBallsStartPhotoLevel"},
    {"TextBallsCount", "TextBallsCount_PhotoLevel"},
    {"plusBalls", "PlusBallsPhotoLevel"},
};

// Twins of pickups that no photo level places.
const std::set<std::string> kPlacedByNoPhotoLevel = {"StartSpecialBallFrequencyPhotoLevel",
                                                     "ControlBonusBallsStartPhotoLevel"};

// Walks up the parents and puts each name in front, so an object Stars under List under Canvas
// gives "Canvas/List/Stars". The path serves only to point at the offender in a failure message.
std::string pathOf(const GameObject& o) {
    std::string p = o.name();
    for (const GameObject* at = o.parent(); at; at = at->parent()) p = at->name() + "/" + p;
    return p;
}

// Visits the object and its whole subtree depth first. The two outputs live for different spans:
// the caller passes a new `standard` for each scene, while `seen` gathers type names over all
// scenes for the final check.
void walk(const GameObject& o, std::vector<std::string>& standard, std::set<std::string>& seen) {
    for (const auto& c : o.components()) {
        const TypeDesc* type = c->typeDesc();
        // A component without a type descriptor has no name to look up in the table.
        if (!type) continue;
        seen.insert(type->name);
        if (kTwins.count(type->name)) standard.push_back(pathOf(o) + ": " + type->name);
    }
    for (size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i), standard, seen);
}

std::vector<std::string> photoScenes() {
    std::vector<std::string> scenes{"MenuPhotoLevels"};
    for (int i = 1; i <= 20; ++i) scenes.push_back(std::to_string(i) + "_Photo");
    return scenes;
}

}  // namespace

// The scene test compares type names as plain strings, so a misspelt standard name in the table
// would match no component and let that test pass unnoticed. Looking up both columns in the
// registry rules this out.
TEST(PhotoTwinsWired, EveryTwinInTheTableIsRegistered) {
    for (const auto& [standard, twin] : kTwins) {
        EXPECT_NE(Registry::instance().find(standard), nullptr) << standard;
        EXPECT_NE(Registry::instance().find(twin), nullptr) << twin;
    }
}

// Each scene gets its own harness, so objects and prefs of one scene cannot affect the next.
TEST(PhotoTwinsWired, NoPhotoSceneKeepsAStandardBehaviourThatHasATwin) {
    std::set<std::string> seen;
    for (const std::string& scene : photoScenes()) {
        Harness h(cc::test::gameAssets());
        h.load(scene);
        h.step(3);  // the units make their ruins at load
        // What play makes: the bonus bomb the launcher throws, and the photo pickups.
        std::vector<std::string> made;
        // The pointer is null in a scene without a launcher, and then no bomb is made. The prefab
        // name is read from the launcher itself, so the bomb checked is the one this scene is
        // wired to throw.
        if (ShotBonus_PhotoLevel* launcher = ShotBonus_PhotoLevel::GetShotBonus_PhotoLevel.get().get())
            made.push_back(launcher->BonusBombPrefab);
        // Making the pickups in one scene is enough for the final check, because `seen` is shared
        // by all scenes.
        if (scene == "1_Photo") made.insert(made.end(), {"ball_plus_photo", "bonus_bird_photo", "walking_cannon"});
        // Instantiation has to come before the walk below, or the spawned objects would not be
        // looked at.
        for (const std::string& t : made) ASSERT_NE(h.engine().instantiate(t), nullptr) << scene << ": " << t;
        std::vector<std::string> standard;
        for (const auto& root : h.engine().roots()) walk(*root, standard, seen);
        // A non-fatal failure for each find lets one run list the offenders of all scenes.
        for (const std::string& s : standard) ADD_FAILURE() << scene << ": " << s;
    }
    // Each twin is met somewhere, so the walk looked where the twins stand.
    for (const auto& [standard, twin] : kTwins) {
        // Without this skip the two pickup twins would fail the check below, as they are never
        // expected in `seen`.
        if (kPlacedByNoPhotoLevel.count(twin)) continue;
        EXPECT_TRUE(seen.count(twin)) << twin << " is in no photo scene";
    }
}
