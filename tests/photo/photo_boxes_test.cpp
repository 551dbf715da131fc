// The photo box counter on the HUD: the level's photo boxes, one fewer for each box that goes.
#include <gtest/gtest.h>

#include "photo/photo_boxes.h"
#include "platform/core/engine.h"
#include "platform/ui/text.h"
#include "shooting/boxes_count.h"
#include "shooting/level_fixture.h"
#include "support/harness.h"

using namespace cc;
using cc::test::Harness;

TEST(PhotoBoxCounter, ShowsThePhotoBoxesAndCountsEachBoxThatGoes) {
    Harness h(cc::test::gameAssets());
    h.loadString(cc::test::photoRigLevel(4), "1_Photo");
    h.step();
    Text* counter = BoxesCountText_PhotoLevel::text_PhotoLevelBoxes.get().get();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->getText(), "4");
    EXPECT_EQ(BoxesCount::PhotoLevelBoxesCount, 4);
    GameObject& boxes = h.obj("PhotoLevel/allBoxes_PhotoLevel/PhotoBoxes");
    h.engine().destroy(boxes.child(0)->child(0));
    h.engine().destroy(boxes.child(1)->child(0));
    h.step(2);
    EXPECT_EQ(counter->getText(), "2");
    EXPECT_EQ(BoxesCount::_BoxesCount, 2);
}
