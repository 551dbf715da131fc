// --ads picks what the desktop's advertising provider does; a word it does
// not know stops the run with a message instead of silently meaning "house".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_options.h"

namespace cc {
namespace {

TEST(AdsOption, ChoosesTheProvidersBehaviour) {
    struct Case {
        std::vector<std::string> args;
        bool accepted;
        std::string ads;
    };
    const Case cases[] = {
        {{}, true, "house"},
        {{"--ads", "none"}, true, "none"},
        {{"--ads", "fail"}, true, "fail"},
        {{"--ads", "house"}, true, "house"},
        {{"--ads", "sometimes"}, false, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words{"chromacannon"};
        words.insert(words.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        AppOptions o;
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        const auto exit = parseAppOptions(static_cast<int>(argv.size()), argv.data(), o);
        testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        SCOPED_TRACE(words.back());
        EXPECT_EQ(!exit.has_value(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(o.ads, c.ads);
        } else {
            EXPECT_NE(err.find("sometimes"), std::string::npos) << "the message names the bad word";
        }
    }
}

}  // namespace
}  // namespace cc
