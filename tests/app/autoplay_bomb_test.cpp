// Autoplay and bombs, in process: a bomb among many boxes is worth a ball of
// any colour and is counted once set off; with bonuses one bonus bomb goes
// into a crowd of boxes, pressed through the touch list.
#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "bonuses/bomb_bonus.h"
#include "bonuses/bonus_fixture.h"
#include "bonuses/standing_bomb.h"
#include "platform/prefs/prefs_store.h"

namespace cc::test {
namespace {

void play(Harness& h, Autoplayer& player, double seconds) {
    const double until = h.engine().time().realTime + seconds;
    while (h.engine().time().realTime < until) {
        player.beforeFrame();
        h.step();
    }
}

TEST(AutoplayBombs, ABombAmongManyBoxesIsShotAndCountedOnce) {
    for (int boxesAround : {6, 2}) {
        SCOPED_TRACE(boxesAround);
        Harness h(gameAssets());
        // Boxes of one colour beside a bomb, off the stream's way and out of the line to the boxes.
        std::string kids;
        for (int i = 0; i < boxesAround; ++i)
            kids += std::string(i ? "," : "") + R"({"template": "box_red", "position": [)" +
                    std::to_string(-7.6 + 1.04 * (i % 3)) + ", " + std::to_string(0.5 + 1.002 * (i / 3)) + ", -15.5]}";
        h.loadString(R"({"objects": [{"template": "standard_level", "overrides": [
            {"path": "allBoxes/#0", "children": [)" + kids + R"(]},
            {"path": "allBoxes/#2", "children": [{"template": "box_blue", "position": [9, 0.5, -26]}]}]},
            {"template": "bomb", "name": "Bomb", "position": [-4.1, 0.65, -15.5]}]})",
                     "1");
        Autoplayer player(h.engine());
        play(h, player, 6.0);
        EXPECT_EQ(player.bombsSetOff(), boxesAround >= 4 ? 1 : 0);
        play(h, player, 4.0);
        EXPECT_EQ(player.bombsSetOff(), boxesAround >= 4 ? 1 : 0);
    }
}

TEST(AutoplayBombs, WithBonusesOneBonusBombIsThrownIntoACrowdOfBoxes) {
    Harness h(gameAssets());
    h.load("16");
    Autoplayer player(h.engine(), true);
    play(h, player, 12.0);
    EXPECT_EQ(player.bonusesUsed().at("ButtonBomb"), 1);
    EXPECT_EQ(h.prefs().getInt("ButtonBomb"), 1);
    EXPECT_FALSE(ShotBonus::StartBonusShot);
}

}  // namespace
}  // namespace cc::test
