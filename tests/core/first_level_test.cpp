// The first level is a lesson before aiming: the stream as it leaves the
// cannon at rest clears it.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "presentation/canvas_control.h"
#include "shooting/boxes_count.h"
#include "support/harness.h"

namespace cc::test {
namespace {

TEST(FirstLevel, IsWonWithoutAnyDragWhateverTheSeed) {
    for (uint64_t seed : {1u, 2u, 3u, 7u, 42u}) {
        SCOPED_TRACE(seed);
        Harness h(gameAssets(), seed);
        h.load("1");
        h.step();
        ASSERT_EQ(BoxesCount::StartCountBoxes.get(), 3);
        // No touch at all: only the stream's own colour changes.
        for (int s = 0; s < 20 && BoxesCount::_BoxesCount.get() != 0; ++s) h.stepSeconds(1.0);
        h.step(5);
        EXPECT_EQ(BoxesCount::_BoxesCount.get(), 0);
        ASSERT_TRUE(ButtonsControl::WinButtons.get());
        EXPECT_TRUE(ButtonsControl::WinButtons.get()->activeSelf());
        EXPECT_FALSE(ButtonsControl::LooseButtons.get()->activeSelf());
    }
}

}  // namespace
}  // namespace cc::test
