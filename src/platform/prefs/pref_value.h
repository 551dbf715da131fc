#pragma once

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

struct PrefEntry {
    std::string key;
    PrefValue value;
    PrefType type() const { return prefTypeOf(value); }
};

} // namespace cc
