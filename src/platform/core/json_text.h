#pragma once
// JSON text from files the player or another program may have written: parsed with limits, so
// that bad text is one clear error and never a crash.
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace cc {

// Deeper than any file of the game; copies and dumps of parsed values recurse once a level.
constexpr int kMaxJsonDepth = 256;

// Why the text is not JSON the game takes (syntax, a number beyond the double range, nesting
// deeper than kMaxJsonDepth); the caller names the file.
struct JsonTextError : std::runtime_error {
    JsonTextError(const std::string& what, bool syntax) : std::runtime_error(what), syntax(syntax) {}
    bool syntax;  // not JSON at all, rather than JSON beyond the limits
};

nlohmann::json parseJsonText(std::string_view text);
nlohmann::ordered_json parseOrderedJsonText(std::string_view text);

}  // namespace cc
