#include "app/replay_format.h"

#include <array>
#include <utility>

#include "platform/device/device_info.h"

namespace cc {

namespace {
constexpr std::array<std::pair<FedInput, const char*>, 5> kPhases{{{FedInput::Press, "down"},
                                                                    {FedInput::Move, "move"},
                                                                    {FedInput::Release, "up"},
                                                                    {FedInput::Cancel, "cancel"},
                                                                    {FedInput::Back, "back"}}};

const nlohmann::json& field(const nlohmann::json& j, const char* name, nlohmann::json::value_t type) {
    auto it = j.find(name);
    if (it == j.end()) throw RecordLineError(std::string("no \"") + name + "\"");
    bool ok = it->type() == type;
    const char* what = "of its type";
    if (type == nlohmann::json::value_t::number_float) {
        ok = it->is_number();
        what = "a number";
    } else if (type == nlohmann::json::value_t::number_integer) {
        ok = it->is_number_integer();
        what = "a whole number";
    } else if (type == nlohmann::json::value_t::number_unsigned) {
        ok = it->is_number_unsigned();
        what = "a count";
    }
    if (!ok) throw RecordLineError(std::string("\"") + name + "\" is not " + what);
    return *it;
}

// A field that may be null: null when the run left it to the default.
template <class T>
std::optional<T> optional(const nlohmann::json& j, const char* name) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return std::nullopt;
    try {
        return it->get<T>();
    } catch (const nlohmann::json::exception&) {
        throw RecordLineError(std::string("\"") + name + "\" is not of its type");
    }
}
}  // namespace

nlohmann::ordered_json recordHeader(const AppOptions& o, const DeviceInfo& device, double frameSeconds,
                                    const std::string& prefsJson) {
    nlohmann::ordered_json h;
    h["chromacannon_record"] = kReplayFormatVersion;
    h["seed"] = o.seed.value_or(1);
    h["scene"] = o.scene.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(o.scene);
    h["autoplay"] = o.autoplay;
    h["levels"] = o.levels ? nlohmann::ordered_json(*o.levels) : nlohmann::ordered_json();
    h["bonuses"] = o.bonuses;
    h["skill"] = o.skill;
    h["frame_seconds"] = frameSeconds > 0 ? nlohmann::ordered_json(frameSeconds) : nlohmann::ordered_json();
    // The device as the run saw it, overrides applied, so that another machine replays the same.
    h["device"] = {{"lang", device.systemLanguage()},
                   {"memory_mb", device.systemMemoryMb()},
                   {"cpus", device.processorCount()},
                   {"dpi", device.dpi()},
                   {"screen", std::to_string(device.screenWidth()) + "x" + std::to_string(device.screenHeight())}};
    h["ads"] = o.ads;
    h["assets"] = o.assetDir.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(o.assetDir);
    h["prefs"] = nlohmann::ordered_json::parse(prefsJson);
    return h;
}

AppOptions optionsFromHeader(const nlohmann::json& h) {
    using T = nlohmann::json::value_t;
    const int version = field(h, "chromacannon_record", T::number_unsigned).get<int>();
    if (version != kReplayFormatVersion)
        throw RecordLineError("a record of format version " + std::to_string(version) + "; this game reads version " +
                              std::to_string(kReplayFormatVersion));
    AppOptions o;
    o.seed = field(h, "seed", T::number_unsigned).get<uint64_t>();
    o.scene = optional<std::string>(h, "scene").value_or("");
    o.autoplay = field(h, "autoplay", T::boolean).get<bool>();
    o.levels = optional<int>(h, "levels");
    o.bonuses = field(h, "bonuses", T::boolean).get<bool>();
    o.skill = optional<std::string>(h, "skill").value_or("perfect");
    const nlohmann::json& d = field(h, "device", T::object);
    o.lang = field(d, "lang", T::string).get<std::string>();
    o.memoryMb = field(d, "memory_mb", T::number_unsigned).get<int>();
    o.cpus = field(d, "cpus", T::number_unsigned).get<int>();
    o.dpi = field(d, "dpi", T::number_float).get<float>();
    o.screen = field(d, "screen", T::string).get<std::string>();
    o.ads = field(h, "ads", T::string).get<std::string>();
    o.assetDir = optional<std::string>(h, "assets").value_or("");
    field(h, "prefs", T::object);
    return o;
}

nlohmann::ordered_json inputLine(const RecordedInput& in) {
    nlohmann::ordered_json j;
    j["frame"] = in.frame;
    for (const auto& [kind, name] : kPhases)
        if (kind == in.kind) j["phase"] = name;
    if (in.kind == FedInput::Back || in.kind == FedInput::Cancel) return j;
    j["finger"] = in.finger;
    j["x"] = in.position.x;
    j["y"] = in.position.y;
    return j;
}

RecordedInput inputFromLine(const nlohmann::json& j) {
    using T = nlohmann::json::value_t;
    RecordedInput in;
    in.frame = field(j, "frame", T::number_unsigned).get<uint64_t>();
    const std::string phase = field(j, "phase", T::string).get<std::string>();
    bool known = false;
    for (const auto& [kind, name] : kPhases)
        if (phase == name) {
            in.kind = kind;
            known = true;
        }
    if (!known) throw RecordLineError("unknown phase \"" + phase + "\"");
    if (in.kind == FedInput::Back || in.kind == FedInput::Cancel) return in;
    in.finger = field(j, "finger", T::number_integer).get<int>();
    in.position = {field(j, "x", T::number_float).get<float>(), field(j, "y", T::number_float).get<float>()};
    return in;
}

}  // namespace cc
