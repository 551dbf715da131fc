#include "app/app.h"

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "app/autoplay.h"
#include "app/level_report.h"
#include "app/log_setup.h"
#include "app/replay_play.h"
#include "app/replay_record.h"
#include "app/run_autoplay.h"
#include "platform/audio/audio_system.h"
#include "platform/core/asset_location.h"
#include "platform/core/engine.h"
#include "platform/core/scene_error.h"
#include "platform/core/scene_library.h"
#include "platform/device/current_device.h"
#include "platform/device/device_info.h"
#include "platform/device/screen_size.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_path.h"
#include "platform/prefs/prefs_store.h"
#include "platform/services/house_ads.h"
#include "platform/window/windowed_run.h"
#include "shooting/level_result.h"

namespace cc {

namespace {

// Plays the loaded level to its end; prints its level_end line. Exit 0 when
// it ended, 3 when it did not end within the simulated seconds allowed.
int runAutoplay(Engine& engine, const AppOptions& o) {
    const double frame = 0.01;
    const double limit = o.seconds.value_or(600.0);
    Autoplayer player(engine, o.bonuses);
    LevelWatch watch(engine);
    while (engine.time().realTime < limit && !engine.quitRequested()) {
        player.beforeFrame();
        engine.iterate(frame);
        if (auto end = player.levelEnd()) {
            // Lifts a finger still on a bonus button and counts its press.
            player.beforeFrame();
            watch.setBonusesUsed(player.bonusesUsed());
            if (end->result == "won") {
                // The win window rates the level in its start hook; let it show.
                engine.runFrames(3, frame);
                std::printf("%s\n", watch.report(end->result, starsRecords::rateStar, starsRecords::CointsPoints).c_str());
            } else {
                std::printf("%s\n", watch.report(end->result).c_str());
            }
            std::fflush(stdout);
            return 0;
        }
    }
    std::fprintf(stderr, "chromacannon: level \"%s\" did not end within %.0f simulated seconds\n",
                 engine.sceneName().c_str(), limit);
    return 3;
}

// From the boot scene through the menus: prints a level_end line per level
// and a run_end line. Exit 0 when all asked levels were won, 1 when one was
// lost, 3 when time ran out.
int runMenuAutoplay(Engine& engine, const AppOptions& o) {
    const double frame = 0.01;
    const double limit = o.seconds.value_or(600.0 * *o.levels);
    RunAutoplayer player(engine, *o.levels, o.bonuses);
    while (engine.time().realTime < limit && !engine.quitRequested() && !player.finished()) {
        player.beforeFrame();
        engine.iterate(frame);
    }
    nlohmann::ordered_json end;
    end["event"] = "run_end";
    end["won"] = player.won();
    end["coins"] = player.coins();
    std::printf("%s\n", end.dump().c_str());
    std::fflush(stdout);
    if (!player.finished()) {
        std::fprintf(stderr, "chromacannon: the run did not end within %.0f simulated seconds\n", limit);
        return 3;
    }
    return player.lostOne() ? 1 : 0;
}

int runHeadless(Engine& engine, const AppOptions& o) {
    if (o.autoplay && o.levels) return runMenuAutoplay(engine, o);
    if (o.autoplay) return runAutoplay(engine, o);
    const double frame = 0.01;
    if (o.frames) {
        engine.runFrames(*o.frames, frame);
    } else {
        const double seconds = o.seconds.value_or(60.0);
        // Simulated seconds: frames of the fixed clock until that much scaled
        // time would have passed at time scale 1.
        engine.runSeconds(seconds, frame);
    }
    return 0;
}

}  // namespace

// Device facts from the platform, with the command line's overrides.
std::optional<DeviceInfo> deviceFromOptions(const AppOptions& o) {
    DeviceInfo info = DeviceInfo::detect();
    DeviceOverrides ov;
    if (!o.lang.empty()) ov.language = o.lang;
    ov.memoryMb = o.memoryMb;
    ov.cpuCount = o.cpus;
    ov.dpi = o.dpi;
    try {
        if (!o.screen.empty()) ov.screen = parseScreenSize(o.screen);
        info.applyOverrides(ov);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "chromacannon: %s\n", e.what());
        return std::nullopt;
    }
    return info;
}

int runApp(const AppOptions& o, const Replay* replay) {
    setupLog(o.dataDir, o.verbose);
    auto store = PrefsStore::open(defaultPrefsPath(o.dataDir));
    // A record starts from the store as it was before the game touched it.
    const std::string prefsAtStart = o.record.empty() ? std::string() : store->toJson();
    setCurrentPrefs(store.get());
    struct Uninstall {
        ~Uninstall() {
            setCurrentPrefs(nullptr);
            setCurrentDevice(nullptr);
            setCurrentAds(nullptr);
        }
    } uninstall;
    if (o.printPrefs) {
        std::printf("%s\n", store->toJson().c_str());
        return 0;
    }
    std::optional<DeviceInfo> device = deviceFromOptions(o);
    if (!device) return 2;
    setCurrentDevice(&*device);
    // The desktop has no advertising network: house adverts on real time,
    // which headless runs step on their fixed clock like everything else.
    HouseAds houseAds(houseAdsModeFromName(o.ads).value_or(HouseAdsMode::House));
    setCurrentAds(&houseAds);
    EngineOptions eo;
    eo.assetDir = o.assetDir;
    eo.seed = o.seed.value_or(1);
    std::unique_ptr<Engine> engine;
    try {
        engine = std::make_unique<Engine>(eo);
    } catch (const SceneError& e) {
        std::fprintf(stderr, "chromacannon: %s\n", e.what());
        return 2;
    }
    const std::string& assets = engine->scenes().assetDir();
    spdlog::info("Assets: reading {}, sound clips from {}", assets, generatedSoundDir());
    if (!std::filesystem::is_regular_file(std::filesystem::path(assets) / "build_list.json")) {
        std::fprintf(stderr, "chromacannon: no game data in %s (no build_list.json); name the data folder with --assets DIR\n",
                     assets.c_str());
        return 2;
    }
    std::string scene = o.scene;
    if (scene.empty()) {
        const auto& list = engine->scenes().buildList();
        if (list.empty()) {
            std::fprintf(stderr, "chromacannon: the build list is empty\n");
            return 2;
        }
        scene = list.front();
    }
    if (!engine->scenes().hasScene(scene)) {
        const std::string where = replay ? replay->file + ":1: " : std::string();
        std::fprintf(stderr, "chromacannon: %sunknown scene \"%s\"\n", where.c_str(), scene.c_str());
        return 2;
    }
    try {
        engine->loadSceneNow(scene);
    } catch (const SceneError& e) {
        std::fprintf(stderr, "chromacannon: %s\n", e.what());
        return 2;
    }
    std::unique_ptr<RunRecorder> recorder;
    if (!o.record.empty()) {
        const bool fixedFrame = o.headless && o.screenshot.empty();
        try {
            recorder = std::make_unique<RunRecorder>(*engine, o.record,
                                                     recordHeader(o, *device, fixedFrame ? 0.01 : 0.0, prefsAtStart),
                                                     watchTimingFor(o));
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr, "chromacannon: %s\n", e.what());
            return 2;
        }
    }
    if (replay) return playReplay(*engine, *replay);
    if (o.headless && o.screenshot.empty()) return runHeadless(*engine, o);
    // Sound plays in a window; screenshots stay silent.
    if (o.screenshot.empty())
        if (auto* audio = engine->system<AudioSystem>()) audio->openDevice();
    WindowedRunOptions wo;
    // Autoplay in a window: watch the computer play.
    std::unique_ptr<Autoplayer> levelPlayer;
    std::unique_ptr<RunAutoplayer> runPlayer;
    if (o.autoplay && o.levels)
        runPlayer = std::make_unique<RunAutoplayer>(*engine, *o.levels, o.bonuses);
    else if (o.autoplay)
        levelPlayer = std::make_unique<Autoplayer>(*engine, o.bonuses);
    if (o.autoplay)
        wo.beforeFrame = [&] {
            if (runPlayer) runPlayer->beforeFrame();
            if (levelPlayer) levelPlayer->beforeFrame();
        };
    // An asked-for screen size wins over the window the store kept.
    if (!o.screen.empty()) {
        wo.width = device->screenWidth();
        wo.height = device->screenHeight();
    }
    wo.frames = o.frames;
    wo.seconds = o.seconds;
    wo.screenshot = o.screenshot;
    return runWindowed(*engine, wo);
}

}  // namespace cc
