/*
 * Turns a run's options, device facts and fed input into JSON objects for a record, and reads them
 * back. recordHeader pairs with optionsFromHeader, and inputLine with inputFromLine, so a field
 * changed on one side must change on the other. The reading side fetches fields by name and type
 * through shared helpers and throws RecordLineError at the first one that does not fit. Header
 * values are then rebuilt as command-line arguments and parsed by parseOptionArgs. Nothing here
 * keeps state between calls.
 */
#include "app/replay_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/device/device_info.h"

namespace cc {

namespace {
// Read in both directions: inputLine looks up the word for a kind, inputFromLine the kind for a
// word. The words are part of the record format, so changing one makes existing records
// unreadable. A kind left out would be written without a "phase", which inputFromLine refuses.
constexpr std::array<std::pair<FedInput, const char*>, 5> kPhases{{{FedInput::Press, "down"},
                                                                    {FedInput::Move, "move"},
                                                                    {FedInput::Release, "up"},
                                                                    {FedInput::Cancel, "cancel"},
                                                                    {FedInput::Back, "back"}}};

// Matching is looser than the type tag for numbers: number_float takes a whole number such as 96
// as well as 96.5, and number_integer takes both signed and unsigned values. number_unsigned
// refuses -1. The returned reference points into j, so j must outlive it.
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
const nlohmann::json* optionalField(const nlohmann::json& j, const char* name, nlohmann::json::value_t type) {
    // Absence and null are the two cases that give nullptr; a present value of the wrong type
    // still throws through field().
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return nullptr;
    return &field(j, name, type);
}

// A header value as the command line would have it, to go through the option's own checks.
void addOption(std::vector<std::string>& args, const char* option, const nlohmann::json& value) {
    args.push_back(option);
    // A string is passed bare, because dump() would wrap it in quotes that the option parser would
    // take as part of the value.
    args.push_back(value.is_string() ? value.get<std::string>() : value.dump());
}

float finiteFloat(const nlohmann::json& j, const char* name, nlohmann::json::value_t type) {
    const double value = field(j, name, type).get<double>();
    // Written as a negated <= so that NaN fails too. The check comes before the cast because a
    // double such as 1e39, beyond the float range of about 3.4e38, has no defined conversion.
    if (!(std::abs(value) <= std::numeric_limits<float>::max()))
        throw RecordLineError(std::string("\"") + name + "\" is not a number the game can use");
    return static_cast<float>(value);
}
}  // namespace

nlohmann::ordered_json recordHeader(const AppOptions& o, const DeviceInfo& device, double frameSeconds,
                                    const std::string& prefsJson) {
    nlohmann::ordered_json h;
    h["chromacannon_record"] = kReplayFormatVersion;
    // optionsFromHeader requires a seed, so an unset one is written as 1 and not as null.
    h["seed"] = o.seed.value_or(1);
    h["scene"] = o.scene.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(o.scene);
    h["autoplay"] = o.autoplay;
    h["levels"] = o.levels ? nlohmann::ordered_json(*o.levels) : nlohmann::ordered_json();
    h["bonuses"] = o.bonuses;
    h["skill"] = o.skill;
    // Null marks a run without a fixed frame; parseReplay turns it back into 0.
    h["frame_seconds"] = frameSeconds > 0 ? nlohmann::ordered_json(frameSeconds) : nlohmann::ordered_json();
    // The device as the run saw it, overrides applied, so that another machine replays the same.
    h["device"] = {{"lang", device.systemLanguage()},
                   {"memory_mb", device.systemMemoryMb()},
                   {"cpus", device.processorCount()},
                   {"dpi", device.dpi()},
                   {"screen", std::to_string(device.screenWidth()) + "x" + std::to_string(device.screenHeight())}};
    h["ads"] = o.ads;
    h["assets"] = o.assetDir.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(o.assetDir);
    // Parsed so that the store sits in the header as a nested object and not as one quoted string.
    // Text that is not valid JSON throws here.
    h["prefs"] = nlohmann::ordered_json::parse(prefsJson);
    return h;
}

AppOptions optionsFromHeader(const nlohmann::json& h) {
    using T = nlohmann::json::value_t;
    const nlohmann::json& version = field(h, "chromacannon_record", T::number_unsigned);
    // Compared at 64 bits: narrowed to int, a version of 4294967297 would wrap to 1 and be
    // accepted.
    if (version.get<uint64_t>() != static_cast<uint64_t>(kReplayFormatVersion))
        throw RecordLineError("a record of format version " + version.dump() + "; this game reads version " +
                              std::to_string(kReplayFormatVersion));
    // A record is no more trusted than the command line: each field goes through its option.
    std::vector<std::string> args;
    addOption(args, "--seed", field(h, "seed", T::number_unsigned));
    if (const nlohmann::json* scene = optionalField(h, "scene", T::string)) addOption(args, "--scene", *scene);
    if (field(h, "autoplay", T::boolean).get<bool>()) args.push_back("--autoplay");
    if (const nlohmann::json* levels = optionalField(h, "levels", T::number_integer)) addOption(args, "--levels", *levels);
    if (field(h, "bonuses", T::boolean).get<bool>()) args.push_back("--bonuses");
    // The skill says how an autoplay run aimed; a record of a player's own run has nothing to say there.
    const bool autoplay = std::find(args.begin(), args.end(), "--autoplay") != args.end();
    if (const nlohmann::json* skill = optionalField(h, "skill", T::string); skill && autoplay)
        addOption(args, "--skill", *skill);
    const nlohmann::json& d = field(h, "device", T::object);
    addOption(args, "--lang", field(d, "lang", T::string));
    addOption(args, "--memory-mb", field(d, "memory_mb", T::number_integer));
    addOption(args, "--cpus", field(d, "cpus", T::number_integer));
    addOption(args, "--dpi", field(d, "dpi", T::number_float));
    addOption(args, "--screen", field(d, "screen", T::string));
    addOption(args, "--ads", field(h, "ads", T::string));
    if (const nlohmann::json* assets = optionalField(h, "assets", T::string)) addOption(args, "--assets", *assets);
    AppOptions o;
    // The parser's own message becomes the record's error, so a value out of an option's range is
    // reported like any other bad header line.
    if (const std::string problem = parseOptionArgs(args, o); !problem.empty()) throw RecordLineError(problem);
    // Checks just that the store is present and is an object; parseReplay checks its values and
    // keeps them.
    field(h, "prefs", T::object);
    return o;
}

nlohmann::ordered_json inputLine(const RecordedInput& in) {
    nlohmann::ordered_json j;
    j["frame"] = in.frame;
    for (const auto& [kind, name] : kPhases)
        if (kind == in.kind) j["phase"] = name;
    // These two kinds act on no particular finger or place, so the line ends at the phase and
    // inputFromLine asks for nothing more.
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
    const nlohmann::json& finger = field(j, "finger", T::number_integer);
    // Non-negative numbers are parsed as unsigned and negative ones as signed, so each form is
    // compared in its own type. A finger of 3000000000 is refused here, where a plain get<int>()
    // would wrap it to a negative number.
    const bool fits = finger.is_number_unsigned()
                          ? finger.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                          : finger.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                finger.get<int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) throw RecordLineError("\"finger\" is not a finger number");
    in.finger = finger.get<int>();
    in.position = {finiteFloat(j, "x", T::number_float), finiteFloat(j, "y", T::number_float)};
    return in;
}

}  // namespace cc
