/*
 * Turns command-line text into an AppOptions, or into a refusal that can be shown to the user. One
 * function declares every option, ties it to a field and attaches the checks, and both entry
 * points build a new CLI11 parser from it, so typed arguments and arguments from elsewhere obey
 * the same rules. The small factories above it make those checks: each reads the raw text and
 * gives back an empty string to accept it, or the message to show. CLI11 stores a value in its
 * field only after its check has passed. The entry points differ in how they report: one prints
 * and returns an exit code, the other returns the message.
 */
#include "app/app_options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "app/help_format.h"

namespace cc {

namespace {

// What a command line that cannot be read exits with, as the man page lists it.
constexpr int kUsageExitCode = 2;

// The largest run the command line takes: a day of simulated time, in seconds or in 0.01 s frames.
constexpr double kMaxSeconds = 86400.0;
// The same day as kMaxSeconds: 8640000 frames of 0.01 s make 86400 s. The help texts below spell
// both limits out, so a change here has to reach them too.
constexpr long long kMaxFrames = kMaxRunFrames;
constexpr long long kMaxLevels = 1000;

// from_chars stops at the first character it cannot use, so the check on `end` is what refuses
// "12x" or "5 ". A number too big for T comes back as an error in `ec`. `value` may have been
// written even when the result is false ("12x" leaves 12), so read it only after true.
template <class T>
bool wholeText(const std::string& text, T& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Checked here rather than by CLI11's ranges, whose messages print a double's limit in 309 digits.
CLI::Validator wholeNumberIn(long long low, long long high) {
    // The limits are captured by value because the check runs during parsing, long after this call
    // has returned.
    return CLI::Validator(
        [low, high](std::string& text) -> std::string {
            long long value = 0;
            if (wholeText(text, value) && value >= low && value <= high) return {};
            return "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high) + ", got \"" +
                   text + "\"";
        },
        "");
}

// Unsigned parsing in C would take "-1" as the largest seed; a seed is digits that fit 64 bits.
CLI::Validator seedNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::uint64_t value = 0;
            if (wholeText(text, value)) return {};
            return "expected a whole number from 0 to 18446744073709551615, got \"" + text + "\"";
        },
        "");
}

// `lowest` 0 takes any value above 0.
CLI::Validator numberIn(double lowest, double high, const char* what) {
    // `what` is kept as a bare pointer until parsing, so pass a string literal or something else
    // that outlives the parser.
    return CLI::Validator(
        [lowest, high, what](std::string& text) -> std::string {
            double value = 0.0;
            // from_chars also reads "inf" and "nan", hence isfinite. The test against 0 stands
            // apart from `lowest`: with `lowest` 0, a typed 0 would pass `value >= lowest`.
            if (wholeText(text, value) && std::isfinite(value) && value > 0.0 && value >= lowest && value <= high)
                return {};
            // %g keeps six significant digits, so 86400 prints as typed but a limit of 1000000
            // would read 1e+06.
            char low[32], limit[32];
            std::snprintf(low, sizeof low, "%g", lowest);
            std::snprintf(limit, sizeof limit, "%g", high);
            return std::string("expected ") + what +
                   (lowest > 0 ? std::string(" from ") + low + " to " : std::string(" above 0 and at most ")) + limit +
                   ", got \"" + text + "\"";
        },
        "");
}

// An empty folder name would silently mean the player's own folder.
CLI::Validator folderName() {
    return CLI::Validator(
        [](std::string& name) -> std::string { return name.empty() ? "expected a folder name, not an empty one" : ""; },
        "");
}

// Plain decimals, so that the limits read as the help gives them.
CLI::Validator frameSeconds() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double value = 0.0;
            // Only a decimal passes: for "1/240" the reading stops at the slash and wholeText
            // refuses it.
            if (wholeText(text, value) && frameSecondsAllowed(value)) return {};
            return "expected seconds from 1/240 (0.0041667) to 1/4 (0.25), got \"" + text + "\"";
        },
        "");
}

// A scene is looked up by name in the asset folder's scenes; a path could reach any file.
CLI::Validator sceneName() {
    return CLI::Validator(
        [](std::string& name) -> std::string {
            // The leading dot rule shuts out "." and ".." as well as hidden files; both slashes
            // are refused on every platform.
            bool plain = !name.empty() && name.front() != '.' && name.find_first_of("/\\") == std::string::npos;
            // Control characters such as a line break are refused. The loop variable is unsigned
            // so that UTF-8 bytes from 0x80 up do not turn negative and fail where char is signed.
            for (unsigned char c : name) plain = plain && c >= 0x20;
            if (plain) return {};
            return "expected the name of a scene of the game (such as 1 or MainMenu), not a path: \"" + name + "\"";
        },
        "");
}

// The parser keeps references to the fields of `o`, so `o` must outlive the parse; an option that
// is not given leaves its field as it was. needs() and excludes() look a name up at once and throw
// if it is not there yet, so an option must be added before another one names it.
void describeOptions(CLI::App& app, AppOptions& o) {
    app.formatter(std::make_shared<OneLineHelp>());
    app.footer(
        "Exit codes:\n"
        "  0  the run ended as asked (with --autoplay: every level won)\n"
        "  1  with --autoplay --levels or --photo-levels: a level was lost; with --autoplay --picture: the\n"
        "     picture was refused\n"
        "  2  a command line that cannot be read, an unknown or broken scene, a bad device override,\n"
        "     or a record --replay cannot read\n"
        "  3  no window or OpenGL 3.3; with --autoplay: the run did not end in the time allowed\n"
        "  4  the screenshot or the record could not be written\n"
        "  5  with --print-prefs: the preference store cannot be read\n"
        "  6  with --replay: the game diverged from the record");
    app.set_version_flag("--version", "chromacannon " CC_VERSION, "Print the version and exit");
    auto* headless =
        app.add_flag("--headless", o.headless, "Run without a window, sound or GL, on a fixed frame (0.01 s by default)");
    app.add_option("--scene", o.scene, "Scene to start in, by name (default: build index 0)")->check(sceneName());
    // Kept for --seconds below. An exclusion works both ways in CLI11, so stating it on one of the
    // two options is enough.
    auto* frames = app.add_option("--frames", o.frames, "Stop after this many frames (1 to 8640000)")
                       ->check(wholeNumberIn(1, kMaxFrames));
    // Less than one frame would end the run before it began.
    app.add_option("--seconds", o.seconds, "Stop after this many simulated seconds (0.01 to 86400)")
        ->check(numberIn(0.01, kMaxSeconds, "simulated seconds"))
        ->excludes(frames);
    app.add_option("--seed", o.seed, "Seed of the random numbers (0 to 18446744073709551615)")->check(seedNumber());
    app.add_option("--data-dir", o.dataDir, "Folder of the preference store and log")->check(folderName());
    app.add_flag("--print-prefs", o.printPrefs, "Print every stored key as one JSON object and exit");
    auto* screenshot =
        app.add_option("--screenshot", o.screenshot, "Render offscreen and write the last frame to this PNG");
    app.add_option("--frame-time", o.frameTime,
                   "With --headless: the fixed frame in seconds, from 1/240 to 1/4, to play as a fast or a slow "
                   "machine does")
        ->check(frameSeconds())
        ->type_name("S")
        ->needs(headless)
        ->excludes(screenshot);
    app.add_flag("--autoplay", o.autoplay, "Let the computer play like a player");
    app.add_option("--levels", o.levels, "With --autoplay: levels to win from the main menu (1 to 1000)")
        ->check(wholeNumberIn(1, kMaxLevels))
        ->needs("--autoplay");
    app.add_option("--photo-levels", o.photoLevels,
                   "With --autoplay: photo levels to win from the main menu (1 to 1000)")
        ->check(wholeNumberIn(1, kMaxLevels))
        ->needs("--autoplay")
        ->excludes("--levels");
    app.add_flag("--bonuses", o.bonuses, "With --autoplay: use bonuses as a player would")->needs("--autoplay");
    // The match is exact, so "Human" is refused and the field ends up holding one of the two words
    // as listed.
    app.add_option("--skill", o.skill,
                   "With --autoplay: perfect (default; aims at once and exactly) or human (a good new player: "
                   "reacts, drags at finger speed, aims a few degrees off, shoots only at what it sees)")
        ->check(CLI::IsMember({"perfect", "human"}).description(""))
        ->type_name("SKILL")
        ->needs("--autoplay");
    app.add_flag("--verbose,-v", o.verbose, "Developer log on standard error");
    app.add_option("--assets", o.assetDir, "Asset folder (default: the built-in one)");
    app.add_option("--lang", o.lang, "System language override (code such as ru or en)");
    app.add_option("--memory-mb", o.memoryMb, "Memory size override, in MB (1 to 1048576)")
        ->check(wholeNumberIn(1, 1048576));
    app.add_option("--cpus", o.cpus, "Processor count override (1 to 1024)")->check(wholeNumberIn(1, 1024));
    // Here `lowest` is 0, so 0.5 passes and 0 does not.
    app.add_option("--dpi", o.dpi, "Screen density override (above 0, at most 2000)")
        ->check(numberIn(0, 2000.0, "a density"));
    app.add_option("--screen", o.screen, "Screen size override, WxH");
    app.add_option("--ads", o.ads, "Adverts: house (our own promos), none (never ready), fail (cannot be shown)")
        ->check(CLI::IsMember({"house", "none", "fail"}).description(""))
        ->type_name("MODE");
    app.add_option("--stats-url", o.statsUrl,
                   "Post usage records to this database root (a realtime database's REST address); "
                   "without it, the store's StatisticsUrl, and with neither nothing is sent")
        ->type_name("URL");
    app.add_option("--record", o.record,
                   "Write the seed, scene, device, store and every touch of this run to FILE (JSON lines; "
                   "a windowed run replays only approximately)")
        ->type_name("FILE");
    // --bonuses and --skill are ruled out as well, since they need --autoplay. --frames and
    // --seconds can still be combined with a replay.
    app.add_option("--replay", o.replay, "Play a record back headless, without autoplay, printing its level_end lines")
        ->type_name("FILE")
        ->excludes("--autoplay")
        ->excludes("--scene")
        ->excludes("--seed")
        ->excludes("--levels")
        ->excludes("--photo-levels")
        ->excludes("--frame-time");
    app.add_option("--picture", o.picture,
                   "The picture the gallery picks when it first opens, as if the player chose it (PNG or JPEG)")
        ->type_name("FILE")
        ->check(CLI::Validator(
            [](std::string& name) -> std::string { return name.empty() ? "expected a file name, not an empty one" : ""; },
            ""));
}

}  // namespace

// The slack covers short decimals: 0.0041666 is about 0.00000007 below 1/240 and passes, while
// 0.004166 is about 0.0000007 below and fails. The upper limit has no slack.
bool frameSecondsAllowed(double seconds) {
    // 1/240 as typed to a few digits still counts as 1/240.
    return std::isfinite(seconds) && seconds >= kShortestFrameSeconds - 1e-7 && seconds <= kLongestFrameSeconds;
}

// After a refusal `o` may already hold some of the values, because CLI11 fills fields before it
// checks needs and excludes.
std::optional<int> parseAppOptions(int argc, char** argv, AppOptions& o) {
    CLI::App app{"Chroma Cannon"};
    describeOptions(app, o);
    try {
        // --help and --version also leave through an exception, one whose exit code is 0.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version print as CLI11 has them; a refusal is one line, with the usage code.
        if (e.get_exit_code() == 0) return app.exit(e);
        std::fprintf(stderr, "chromacannon: %s (try --help)\n", e.what());
        // CLI11 has its own exit code for each kind of error; they all become this one.
        return kUsageExitCode;
    }
    return std::nullopt;
}

// Values are laid over what `o` already holds. `args` carries no program name.
std::string parseOptionArgs(const std::vector<std::string>& args, AppOptions& o) {
    CLI::App app{"Chroma Cannon"};
    describeOptions(app, o);
    // CLI11 takes a vector of arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        // CLI11 takes arguments off the back: {"--levels", "3"} has to arrive as {"3",
        // "--levels"}.
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        // --help or --version among the arguments ends here too, and its text counts as a refusal.
        return e.what();
    }
    return {};
}

}  // namespace cc
