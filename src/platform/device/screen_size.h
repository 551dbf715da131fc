#pragma once

#include <string_view>

namespace cc {

struct ScreenSize {
    int width = 0;
    int height = 0;
    bool operator==(const ScreenSize&) const = default;
};

// "1280x720" (or "1280X720") -> {1280, 720}. Each side is a whole number of pixels from 1 to
// 16384. Anything else throws std::invalid_argument with a message that shows the value.
ScreenSize parseScreenSize(std::string_view text);

} // namespace cc
