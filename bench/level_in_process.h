#pragma once
// A standard level loaded in the bench's own process as the game binary loads a headless one (its
// own in-memory store, the detected device, house adverts), and played by autoplay as
// `--headless --autoplay` plays it, up to its level_end line.
#include <functional>
#include <memory>
#include <string>

#include <spdlog/spdlog.h>

#include "app/autoplay_session.h"
#include "platform/core/class_wide.h"
#include "platform/core/engine.h"
#include "platform/device/current_device.h"
#include "platform/device/device_info.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/services/house_ads.h"

namespace cc::bench {

constexpr double kAutoplayFrame = 0.01;
constexpr int kAutoplayFrameLimit = 60000;  // ten simulated minutes, as the game allows a level

struct LevelInProcess {
    std::unique_ptr<PrefsStore> store = PrefsStore::openInMemory();
    DeviceInfo device = DeviceInfo::detect();
    HouseAds ads{HouseAdsMode::House};
    std::unique_ptr<Engine> engine;

    explicit LevelInProcess(const std::string& scene) {
        spdlog::set_level(spdlog::level::warn);  // a line per level load would bury the table
        resetAllClassWide();
        setCurrentPrefs(store.get());
        setCurrentDevice(&device);
        setCurrentAds(&ads);
        EngineOptions options;
        options.seed = 1;
        engine = std::make_unique<Engine>(options);
        engine->loadSceneNow(scene);
    }
    ~LevelInProcess() {
        engine.reset();
        setCurrentAds(nullptr);
        setCurrentDevice(nullptr);
        setCurrentPrefs(nullptr);
    }
    LevelInProcess(const LevelInProcess&) = delete;
};

// Plays the level to its end; `feed`, if given, runs the session's input for each frame in its stead
// (a bench times it there). False if the level did not end in time.
inline bool playByAutoplay(Engine& engine, const std::function<void(AutoplaySession&)>& feed = {}) {
    AutoplaySession session(engine, std::nullopt, std::nullopt, false);
    for (int i = 0; i < kAutoplayFrameLimit && !session.finished(); ++i) {
        if (feed) feed(session);
        else session.beforeFrame();
        engine.iterate(kAutoplayFrame);
    }
    return session.finished();
}

}  // namespace cc::bench
