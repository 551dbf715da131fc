/*
 * Turns text into numbers strictly, where leftover characters mean no value, and turns stored
 * values into text for the log.
 */
#include "platform/prefs/pref_value.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace cc {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    // std::from_chars rejects a leading plus, so it is removed; "+-4" keeps its plus and fails.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

std::optional<double> finiteFromText(std::string_view text) {
    text = trimmed(text);
    double value = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects "4x", and isfinite rejects "inf" and "nan", which from_chars accepts.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<int> intFromText(std::string_view text) {
    const std::string_view digits = trimmed(text);
    int value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (!digits.empty() && ec == std::errc() && end == digits.data() + digits.size()) return value;
    // "4.0" is still the whole number 4.
    const std::optional<double> number = finiteFromText(text);
    // "1e3" fails as an int above but passes here as 1000; "4.5" has a fraction and gives none.
    // The range check must precede the cast, which is undefined for values that do not fit.
    if (!number || std::trunc(*number) != *number || *number < std::numeric_limits<int>::min() ||
        *number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*number);
}

std::optional<float> floatFromText(std::string_view text) {
    const std::optional<double> number = finiteFromText(text);
    if (!number || std::fabs(*number) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*number);
}

std::string describePrefValue(const PrefValue& value) {
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) {
        char text[32];
        // Without a precision, to_chars writes the shortest text that reads back as the same
        // float.
        auto [end, ec] = std::to_chars(text, text + sizeof text, *f);
        return ec == std::errc() ? std::string(text, end) : "?";
    }
    return "\"" + std::get<std::string>(value) + "\"";
}

} // namespace cc
