/*
 * Both entry points share one template: a linear scan rejects deep nesting before the parser runs,
 * and the JSON library's exceptions are then turned into JsonTextError.
 */
#include "platform/core/json_text.h"

#include <string>

namespace cc {

namespace {

// Brackets outside strings, counted before parsing: the parser itself would take any depth.
bool nestedWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so the quote in \" does not end the string and brackets
            // after it stay uncounted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

template <class Json>
Json parseWithLimits(std::string_view text) {
    if (!nestedWithin(text, kMaxJsonDepth))
        throw JsonTextError("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels", false);
    // parse_error derives from the library's general exception, so it must be caught first;
    // otherwise syntax errors would be reported with syntax set to false.
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw JsonTextError(std::string("not valid JSON (") + e.what() + ")", true);
    } catch (const nlohmann::json::exception& e) {
        // A number beyond the double range.
        throw JsonTextError(std::string("not valid JSON (") + e.what() + ")", false);
    }
}

}  // namespace

nlohmann::json parseJsonText(std::string_view text) { return parseWithLimits<nlohmann::json>(text); }

nlohmann::ordered_json parseOrderedJsonText(std::string_view text) {
    return parseWithLimits<nlohmann::ordered_json>(text);
}

}  // namespace cc
