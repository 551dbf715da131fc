/*
 * Turns a WIDTHxHEIGHT text into two checked integers, splitting at the first x and parsing each
 * side strictly.
 */
#include "platform/device/screen_size.h"

#include <charconv>
#include <stdexcept>
#include <string>

namespace cc {

namespace {

constexpr int kMaxSide = 16384;

bool parseSide(std::string_view text, int& out) {
    // Five characters are enough for 16384; longer text is refused even if it is only zero-padded.
    if (text.empty() || text.size() > 5) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The end check refuses trailing characters: "1x2x3" splits into "1" and "2x3", and the second
    // stops at the x.
    return ec == std::errc() && end == text.data() + text.size() && out >= 1 && out <= kMaxSide;
}

} // namespace

ScreenSize parseScreenSize(std::string_view text) {
    // Never returns; the ScreenSize return type only lets callers write "return fail(...)".
    auto fail = [&](const std::string& why) -> ScreenSize {
        throw std::invalid_argument("screen size '" + std::string(text) + "' " + why +
                                    "; expected WIDTHxHEIGHT such as 1280x720");
    };
    std::size_t cross = text.find_first_of("xX");
    if (cross == std::string_view::npos) return fail("has no 'x' between width and height");
    ScreenSize size;
    // from_chars accepts a leading '-', which parseSide then refuses through the range check.
    if (!parseSide(text.substr(0, cross), size.width) || !parseSide(text.substr(cross + 1), size.height))
        return fail("needs two whole numbers from 1 to " + std::to_string(kMaxSide));
    return size;
}

} // namespace cc
