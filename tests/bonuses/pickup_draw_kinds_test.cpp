// The random pickup draw written once for both level kinds: every draw from 0
// to 9, the pickup it shows in each kind and whether it ends the drawing.
#include <string>

#include <gtest/gtest.h>

#include "bonuses/special_ball_pickups.h"
#include "platform/core/engine.h"
#include "support/harness.h"

namespace cc::test {
namespace {

// Feeds all ten draws to both kinds through the shared RandomPickupDraw base and compares the name
// of the returned pickup and the flag that ends the drawing. The standard draw takes its three
// pickups from scene references, while the photo draw has no references and shows its own child.
TEST(PickupDrawKinds, TheStandardDrawShowsThreePickupsAndThePhotoDrawOnlyItsOwnChildOnThree) {
    Harness h(gameAssets());
    h.loadString(R"({"objects": [
        {"name": "OneColour", "active": false}, {"name": "AllBoxes", "active": false}, {"name": "FastFire", "active": false},
        {"name": "Draw", "components": [{"type": "ControlBonusBallsStart",
            "SpecialBallDestructAllBoxesWithColor": {"ref": "/OneColour"},
            "SpecialBallDestructAllBoxes": {"ref": "/AllBoxes"}, "StartSpecialBallFrequency": {"ref": "/FastFire"}}]},
        {"name": "PhotoDraw", "components": [{"type": "ControlBonusBallsStartPhotoLevel"}],
         "children": [{"name": "Pickup", "active": false}]}]})");
    RandomPickupDraw& standard = *h.obj("Draw").getComponent<RandomPickupDraw>();
    RandomPickupDraw& photo = *h.obj("PhotoDraw").getComponent<RandomPickupDraw>();
    // A null pickup becomes "-", so a draw that shows nothing can be compared as text like the
    // others.
    const auto shown = [](RandomPickupDraw& draw, int r, bool& ends) {
        GameObject* pickup = draw.pickupFor(r, ends);
        return pickup ? pickup->name() : std::string("-");
    };
    for (int r = 0; r < 10; ++r) {
        SCOPED_TRACE(r);
        const std::string standardPickup = r == 5 ? "OneColour" : r == 8 ? "AllBoxes" : r == 3 ? "FastFire" : "-";
        bool ends = false;
        EXPECT_EQ(shown(standard, r, ends), standardPickup);
        EXPECT_EQ(ends, standardPickup != "-");
        // The flag still holds the standard draw's answer here: at 5 and 8 it is true, so the
        // check below passes only if pickupFor writes false itself.
        EXPECT_EQ(shown(photo, r, ends), r == 3 ? "Pickup" : "-");
        EXPECT_EQ(ends, r == 3);
    }
}

}  // namespace
}  // namespace cc::test
