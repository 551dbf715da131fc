#include "platform/prefs/prefs_store.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace cc {

namespace {

// A float widened to double prints as 0.9800000190734863; go through the float's shortest
// decimal form so that 0.98f prints as 0.98.
double shortestDouble(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text - 1, value);
    if (ec != std::errc()) return static_cast<double>(value);
    *end = '\0';
    return std::strtod(text, nullptr);
}

} // namespace

std::string PrefsStore::toJson() const {
    takeLateLoad();
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : mirror_) {
        if (const int* i = std::get_if<int>(&value))
            object[key] = *i;
        else if (const float* f = std::get_if<float>(&value))
            object[key] = shortestDouble(*f);
        else
            object[key] = std::get<std::string>(value);
    }
    // Values are the player's bytes; a broken UTF-8 sequence must not stop the dump.
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace cc
