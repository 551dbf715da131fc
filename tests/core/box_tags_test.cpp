// The tags the game's box templates carry: a ball matches a box by its
// colour tag, and the ruins code tells stone ruins apart by "stone".
#include <string>

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "support/harness.h"

namespace cc::test {
namespace {

TEST(BoxTemplates, ColourBoxesCarryTheirColourAndStoneRuinsCarryStone) {
    struct Case {
        const char* templ;
        const char* unit;
        const char* boxTag;
        const char* ruinsTag;
    };
    const Case cases[] = {{"box_red", "RedBox", "redBoxes", "Untagged"},
                          {"box_green", "GreenBox", "greenBoxes", "Untagged"},
                          {"box_blue", "BlueBox", "blueBoxes", "Untagged"},
                          {"box_stone", "StoneBox", "Untagged", "stone"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templ);
        Harness h(gameAssets());
        h.loadString(std::string(R"({"objects": [{"template": ")") + c.templ + R"("}]})", "Tags");
        GameObject& unit = h.obj(c.unit);
        EXPECT_EQ(unit.findChild("Box")->tag(), c.boxTag);
        EXPECT_EQ(unit.findChild("Ruins")->tag(), c.ruinsTag);
    }
}

}  // namespace
}  // namespace cc::test
