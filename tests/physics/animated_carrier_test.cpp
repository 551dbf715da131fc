// Decks that an animation drives carry their boxes the same on a slow machine: a long frame's
// move is spread over its physics steps instead of jerking the deck in the first one.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "shooting/update_control.h"
#include "support/harness.h"

namespace cc::test {
namespace {

// Boxes riding above the floor, on the level's dashing decks.
int boxesOnDecks(Harness& h) {
    int n = 0;
    for (const char* tag : {"redBoxes", "greenBoxes", "blueBoxes"})
        for (GameObject* b : h.engine().findAllWithTag(tag)) n += b->transform().position().y > 0.8f ? 1 : 0;
    return n;
}

TEST(AnimatedCarrier, TheDashingDecksOfLevel19KeepTheirBoxesAtAnyFrameRate) {
    for (int fps : {4, 8, 10, 100}) {
        SCOPED_TRACE(std::to_string(fps) + " frames a second");
        Harness h(gameAssets());
        h.frameSeconds = 1.0 / fps;
        h.load("19");
        h.step();
        // No balls: only the decks move the boxes.
        SetactiveUpdateControl::ActivateUpdateControlFunc(false);
        const int riding = boxesOnDecks(h);
        ASSERT_EQ(riding, 9);
        h.stepSeconds(20.0);
        EXPECT_EQ(boxesOnDecks(h), riding);
    }
}

}  // namespace
}  // namespace cc::test
