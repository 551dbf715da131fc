// A record's header is no more trusted than the command line: each field goes through the
// check of its option, and a record that asks for more than a run can be is refused by line.
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "app/replay_play.h"

namespace cc::test {
namespace {

// The baseline record header, known to parse. Tests get it by value, so a refusal case can
// overwrite one field without touching what the next case sees. It has to stay valid in full,
// since a second bad field could be reported in place of the one under test.
nlohmann::ordered_json goodHeader() {
    return nlohmann::ordered_json::parse(R"({"chromacannon_record":1,"seed":7,"scene":"1","autoplay":true,"levels":2,
        "bonuses":false,"frame_seconds":0.01,"device":{"lang":"English","memory_mb":4096,"cpus":4,"dpi":96.0,
        "screen":"1280x720"},"ads":"house","assets":null,"prefs":{"CointsPrefs":2000}})");
}

// A touch at frame 3, which lies before the end frame 5 that parse() adds after it.
const char* kGoodBody = R"({"frame":3,"phase":"down","finger":0,"x":10.0,"y":20.0})";

std::optional<Replay> parse(const std::string& header, const std::string& body, std::string& error) {
    std::istringstream in(header + "\n" + body + "\n" + R"({"end_frame":5})" + "\n");
    return parseReplay(in, "r.jsonl", error);
}

// Shows that the unchanged header and body are accepted, so that the refusals below come from the
// changed value.
TEST(ReplayHeader, AGoodHeaderGivesTheRecordedRun) {
    std::string error;
    const std::optional<Replay> r = parse(goodHeader().dump(), kGoodBody, error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->options.seed, 7u);
    EXPECT_EQ(r->options.scene, "1");
    EXPECT_EQ(r->options.levels, 2);
    EXPECT_EQ(r->options.memoryMb, 4096);
    EXPECT_EQ(r->options.screen, "1280x720");
    EXPECT_EQ(r->endFrame, 5u);
    ASSERT_EQ(r->inputs.size(), 1u);
    EXPECT_EQ(r->inputs[0].position.y, 20.0f);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
struct HeaderCase {
    const char* name;
    const char* pointer;  // the header field changed, as a JSON pointer
    nlohmann::ordered_json value;
    std::string message;  // after "r.jsonl:1: "
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HeaderCase.
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class ReplayHeaderRefuses : public ::testing::TestWithParam<HeaderCase> {};

// Replaces the one field the pointer names, nested ones such as /device/cpus included, and
// compares the whole message. The good body leaves the header as the sole cause of the refusal.
TEST_P(ReplayHeaderRefuses, AFieldItsOptionWouldRefuse) {
    nlohmann::ordered_json h = goodHeader();
    h[nlohmann::ordered_json::json_pointer(GetParam().pointer)] = GetParam().value;
    std::string error;
    EXPECT_FALSE(parse(h.dump(), kGoodBody, error));
    EXPECT_EQ(error, "r.jsonl:1: " + GetParam().message);
}

// The large values catch a check made after narrowing. 4294967297 is 2^32 + 1 and would become 1
// in 32 bits, an accepted version and an accepted memory size; 4294967296 would become 0, and
// 2147483648 is one above the largest 32-bit int. The ll and ull suffixes keep them whole in the
// JSON value.
INSTANTIATE_TEST_SUITE_P(
    Fields, ReplayHeaderRefuses,
    ::testing::Values(
        HeaderCase{"scene_path", "/scene", "../../../../x/evil",
                   "--scene: expected the name of a scene of the game (such as 1 or MainMenu), not a path: "
                   "\"../../../../x/evil\""},
        HeaderCase{"version_beyond_32_bits", "/chromacannon_record", 4294967297ull,
                   "a record of format version 4294967297; this game reads version 1"},
        HeaderCase{"version_2", "/chromacannon_record", 2, "a record of format version 2; this game reads version 1"},
        HeaderCase{"levels_negative", "/levels", -5, "--levels: expected a whole number from 1 to 1000, got \"-5\""},
        HeaderCase{"levels_2_31", "/levels", 2147483648ll,
                   "--levels: expected a whole number from 1 to 1000, got \"2147483648\""},
        HeaderCase{"memory_beyond_32_bits", "/device/memory_mb", 4294967297ull,
                   "--memory-mb: expected a whole number from 1 to 1048576, got \"4294967297\""},
        HeaderCase{"cpus_0", "/device/cpus", 0, "--cpus: expected a whole number from 1 to 1024, got \"0\""},
        HeaderCase{"dpi_huge", "/device/dpi", 1e300,
                   "--dpi: expected a density above 0 and at most 2000, got \"1e+300\""},
        HeaderCase{"ads_unknown", "/ads", "evil", "--ads: evil not in {house,none,fail}"},
        HeaderCase{"prefs_beyond_int", "/prefs/CointsPrefs", 4294967296ll,
                   "\"prefs\": key \"CointsPrefs\" holds 4294967296, not a value the store keeps"}),
    [](const ::testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

// Lines after the header: a run longer than the command line allows, or a touch off any screen.
TEST(ReplayHeader, BodyLinesBeyondWhatARunCanBeAreRefused) {
    // 18446744073709551615 is 2^64 - 1, which still fits an unsigned 64-bit number, so it is the
    // limit on the run that refuses it. 1e300 is a finite double but far beyond a float, and
    // finger 4294967296 would narrow to 0, an ordinary finger.
    const struct {
        std::string body;
        std::string message;
    } cases[] = {
        {R"({"end_frame":18446744073709551615})", "r.jsonl:2: \"end_frame\" is above 8640000, the longest run"},
        {R"({"frame":3,"phase":"down","finger":0,"x":1e300,"y":2.0})",
         "r.jsonl:2: \"x\" is not a number the game can use"},
        {R"({"frame":3,"phase":"down","finger":4294967296,"x":1.0,"y":2.0})",
         "r.jsonl:2: \"finger\" is not a finger number"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(goodHeader().dump(), c.body, error)) << c.body;
        EXPECT_EQ(error, c.message) << c.body;
    }
}

}  // namespace
}  // namespace cc::test
