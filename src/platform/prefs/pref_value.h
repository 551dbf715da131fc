#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace cc {

// Each key holds exactly one of these; the index order matches PrefType.
enum class PrefType { Int = 0, Float = 1, String = 2 };

using PrefValue = std::variant<int, float, std::string>;

inline PrefType prefTypeOf(const PrefValue& value) { return static_cast<PrefType>(value.index()); }

// The names the store file uses in its type column.
inline std::string_view prefTypeName(PrefType type) {
    switch (type) {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::String: return "string";
    }
    return "?";
}

// A number kept as text, as another program or a hand edit may leave it: "4" and " 4 " read as
// 4, "4.0" as 4 for an int; anything that is not wholly one finite number in range reads as none.
std::optional<int> intFromText(std::string_view text);
std::optional<float> floatFromText(std::string_view text);

// A value as the log shows it: 2000, 0.98, "text".
std::string describePrefValue(const PrefValue& value);

struct PrefEntry {
    std::string key;
    PrefValue value;
    PrefType type() const { return prefTypeOf(value); }
};

} // namespace cc
