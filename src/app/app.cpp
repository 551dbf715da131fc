#include "app/app.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <spdlog/spdlog.h>

#include "app/autoplay_session.h"
#include "app/log_setup.h"
#include "app/replay_play.h"
#include "app/replay_record.h"
#include "platform/audio/audio_system.h"
#include "platform/core/asset_location.h"
#include "platform/core/engine.h"
#include "platform/core/scene_error.h"
#include "platform/core/scene_library.h"
#include "platform/core/side_file.h"
#include "platform/device/current_device.h"
#include "platform/device/device_info.h"
#include "platform/device/screen_size.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/data_folder.h"
#include "platform/prefs/prefs_path.h"
#include "platform/prefs/prefs_store.h"
#include "platform/services/curl_rest_client.h"
#include "platform/services/house_ads.h"
#include "platform/services/picture_gallery.h"
#include "platform/services/picture_permission.h"
#include "platform/window/windowed_run.h"
#include "services/statistics_sending.h"

namespace cc {

namespace {

// Frames of the fixed clock until the session ends.
int runAutoplayHeadless(Engine& engine, AutoplaySession& session, double frame) {
    while (!session.finished() && !engine.quitRequested()) {
        session.beforeFrame();
        engine.iterate(frame);
    }
    return session.finish();
}

int runHeadless(Engine& engine, const AppOptions& o) {
    const double frame = o.frameTime;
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

int runLoadedScene(Engine& engine, const AppOptions& o, const DeviceInfo& device, const Replay* replay);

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
    // A file-size limit then fails the write, which the store keeps in memory, instead of
    // killing the game.
    std::signal(SIGXFSZ, SIG_IGN);
    // A record that cannot go where asked is refused before the run does anything.
    if (!o.record.empty())
        if (const std::string problem = fileTargetProblem(o.record); !problem.empty()) {
            std::fprintf(stderr, "chromacannon: cannot write the record: %s\n", problem.c_str());
            return 2;
        }
    setupLog(o.dataDir, o.verbose);
    const std::string storePath = defaultPrefsPath(o.dataDir);
    if (o.dataDir.empty() && userDataDir().empty())
        std::fprintf(stderr, "chromacannon: neither HOME nor XDG_DATA_HOME is set; keeping the store in %s\n",
                     std::filesystem::absolute(storePath).c_str());
    auto store = PrefsStore::open(storePath);
    setPersistentDataFolder(std::filesystem::path(storePath).parent_path().string());
    // A record starts from the store as it was before the game touched it.
    const std::string prefsAtStart = o.record.empty() ? std::string() : store->toJson();
    setCurrentPrefs(store.get());
    struct Uninstall {
        ~Uninstall() {
            setCurrentPrefs(nullptr);
            setCurrentDevice(nullptr);
            setCurrentAds(nullptr);
            setCurrentRest(nullptr);
            setCurrentPictureGallery(nullptr);
            setCurrentPicturePermission(nullptr);
        }
    } uninstall;
    if (o.printPrefs) {
        if (!store->isReadable()) {
            std::fprintf(stderr, "chromacannon: cannot read the preference store %s (%s)\n", store->path().c_str(),
                         store->openProblem().c_str());
            return 5;
        }
        std::printf("%s\n", store->toJson().c_str());
        return 0;
    }
    if (store->isReadOnly())
        std::fprintf(stderr, "chromacannon: the preference store %s cannot be written (%s); changes made in this run "
                     "will not be kept\n", store->path().c_str(), store->openProblem().c_str());
    std::optional<DeviceInfo> device = deviceFromOptions(o);
    if (!device) return 2;
    setCurrentDevice(&*device);
    // The desktop has no advertising network: house adverts on real time,
    // which headless runs step on their fixed clock like everything else.
    HouseAds houseAds(houseAdsModeFromName(o.ads).value_or(HouseAdsMode::House));
    setCurrentAds(&houseAds);
    // Usage records go out only where a database root is set; otherwise no client exists at all.
    StatisticsSetting::RootFromCommandLine = o.statsUrl;
    std::optional<CurlRestClient> rest;
    if (statisticsOn()) {
        rest.emplace();
        setCurrentRest(&*rest);
    }
    // The last records of a run get a moment to leave once play is over (after the engine goes).
    struct DrainAtExit {
        std::optional<CurlRestClient>& client;
        ~DrainAtExit() {
            if (client && !client->drain(std::chrono::seconds(2)))
                spdlog::info("Statistics: some records were still unsent at exit");
        }
    } drainAtExit{rest};
    // The desktop's picture services: the Pictures folder behind a first-use question, and the
    // in-game gallery; a picture named on the command line is the player's answer to both.
    PicturePermission permission;
    PictureGallery gallery;
    if (!o.picture.empty()) {
        permission.grantForRun();
        gallery.setScriptedPick(o.picture);
    }
    setCurrentPicturePermission(&permission);
    setCurrentPictureGallery(&gallery);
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
    std::error_code ec;  // a folder name too long, or one we may not read, holds no game data either
    if (!std::filesystem::is_regular_file(std::filesystem::path(assets) / "build_list.json", ec)) {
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
                                                     recordHeader(o, *device, fixedFrame ? o.frameTime : 0.0, prefsAtStart));
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr, "chromacannon: %s\n", e.what());
            return 2;
        }
    }
    const int code = runLoadedScene(*engine, o, *device, replay);
    if (recorder) {
        std::string why;
        if (!recorder->finish(why)) {
            std::fprintf(stderr, "chromacannon: cannot write the record: %s\n", why.c_str());
            return code != 0 ? code : 4;
        }
    }
    return code;
}

namespace {

int runLoadedScene(Engine& engine, const AppOptions& o, const DeviceInfo& device, const Replay* replay) {
    if (replay) return playReplay(engine, *replay);
    std::unique_ptr<AutoplaySession> autoplay;
    if (o.autoplay) {
        const PlayerSkill skill{autoplaySkillFromName(o.skill).value_or(AutoplaySkill::Perfect), o.seed.value_or(1)};
        const bool photo = o.photoLevels.has_value();
        autoplay = std::make_unique<AutoplaySession>(engine, photo ? o.photoLevels : o.levels, o.seconds, o.bonuses,
                                                     skill, photo);
        if (std::string problem = autoplay->problem(); !problem.empty()) {
            std::fprintf(stderr, "chromacannon: %s\n", problem.c_str());
            return 2;
        }
    }
    if (o.headless && o.screenshot.empty())
        return autoplay ? runAutoplayHeadless(engine, *autoplay, o.frameTime) : runHeadless(engine, o);
    // Sound plays in a window; screenshots stay silent.
    if (o.screenshot.empty())
        if (auto* audio = engine.system<AudioSystem>()) audio->openDevice();
    WindowedRunOptions wo;
    // Autoplay in a window: watch the computer play, to the same end as headless.
    if (autoplay) {
        wo.beforeFrame = [&] { autoplay->beforeFrame(); };
        wo.finished = [&] { return autoplay->finished(); };
    }
    // An asked-for screen size wins over the window the store kept.
    if (!o.screen.empty()) {
        wo.width = device.screenWidth();
        wo.height = device.screenHeight();
    }
    wo.frames = o.frames;
    wo.seconds = o.seconds;
    wo.screenshot = o.screenshot;
    const int windowCode = runWindowed(engine, wo);
    const int playCode = autoplay ? autoplay->finish() : 0;
    return windowCode != 0 ? windowCode : playCode;
}

}  // namespace

}  // namespace cc
