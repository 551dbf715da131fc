#include "app/app_options.h"

#include <CLI/CLI.hpp>

#include "app/help_format.h"

namespace cc {

std::optional<int> parseAppOptions(int argc, char** argv, AppOptions& o) {
    CLI::App app{"Chroma Cannon"};
    app.formatter(std::make_shared<OneLineHelp>());
    app.set_version_flag("--version", "chromacannon " CC_VERSION, "Print the version and exit");
    app.add_flag("--headless", o.headless, "Run without a window, sound or GL, on a fixed 0.01 s frame");
    app.add_option("--scene", o.scene, "Scene to start in (default: build index 0)");
    auto* frames = app.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::PositiveNumber);
    app.add_option("--seconds", o.seconds, "Stop after this many simulated seconds")
        ->check(CLI::PositiveNumber)
        ->excludes(frames);
    app.add_option("--seed", o.seed, "Seed of the random numbers");
    app.add_option("--data-dir", o.dataDir, "Folder of the preference store and log");
    app.add_flag("--print-prefs", o.printPrefs, "Print every stored key as one JSON object and exit");
    app.add_option("--screenshot", o.screenshot, "Render offscreen and write the last frame to this PNG");
    app.add_flag("--autoplay", o.autoplay, "Let the computer play like a player");
    app.add_option("--levels", o.levels, "With --autoplay: levels to win from the main menu")
        ->check(CLI::PositiveNumber);
    app.add_flag("--bonuses", o.bonuses, "With --autoplay: use bonuses as a player would")->needs("--autoplay");
    app.add_flag("--verbose,-v", o.verbose, "Developer log on standard error");
    app.add_option("--assets", o.assetDir, "Asset folder (default: the built-in one)");
    app.add_option("--lang", o.lang, "System language override (code such as ru or en)");
    app.add_option("--memory-mb", o.memoryMb, "Memory size override, in MB")->check(CLI::PositiveNumber);
    app.add_option("--cpus", o.cpus, "Processor count override")->check(CLI::PositiveNumber);
    app.add_option("--dpi", o.dpi, "Screen density override")->check(CLI::PositiveNumber);
    app.add_option("--screen", o.screen, "Screen size override, WxH");
    app.add_option("--ads", o.ads, "Adverts: house (our own promos), none (never ready), fail (cannot be shown)")
        ->check(CLI::IsMember({"house", "none", "fail"}).description(""))
        ->type_name("MODE");
    app.add_option("--record", o.record,
                   "Write the seed, scene, device, store and every touch of this run to FILE (JSON lines; "
                   "a windowed run replays only approximately)")
        ->type_name("FILE");
    app.add_option("--replay", o.replay, "Play a record back headless, without autoplay, printing its level_end lines")
        ->type_name("FILE")
        ->excludes("--autoplay")
        ->excludes("--scene")
        ->excludes("--seed")
        ->excludes("--levels");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    return std::nullopt;
}

}  // namespace cc
