/*
 * Sets up one engine with its own preferences and device, and drives it by injected touches and
 * counted frames. The constructor installs those two as the current ones before it builds the
 * engine, and the destructor takes them away only after the engine is gone. Taps by path go
 * through a layout and a raycast first, so a press reaches the engine only where the object would
 * really receive it.
 */
#include "support/harness.h"

#include <algorithm>
#include <stdexcept>

#include "features/walking_cannon_spawn.h"
#include "platform/core/class_wide.h"
#include "platform/device/current_device.h"
#include "platform/prefs/current_prefs.h"
#include "platform/ui/ui_system.h"

namespace cc::test {

std::string fixtureAssets() { return std::string(CC_TEST_FIXTURES) + "/assets"; }
std::string gameAssets() { return CC_ASSET_DIR; }

Harness::Harness(const std::string& assetDir, uint64_t seed) : prefs_(PrefsStore::openInMemory()) {
    resetAllClassWide();
    // A level in a test starts as after the cannon was chosen: the choose-a-cannon
    // window, which holds the game, opens only in the tests that arm it.
    Choosing_A_CannonControl::ScipChoosing_A_CannonWindow = false;
    device_.setSystemLanguage("English");
    device_.setSystemMemoryMb(2048);
    device_.setProcessorCount(2);
    device_.setDeviceName("test");
    device_.setScreenSize(DeviceInfo::kDefaultScreen);
    device_.setDpi(96);
    setCurrentPrefs(prefs_.get());
    setCurrentDevice(&device_);
    EngineOptions o;
    o.assetDir = assetDir;
    o.seed = seed;
    engine_ = std::make_unique<Engine>(o);
}

Harness::~Harness() {
    // Cleared only if this harness installed adverts, so a service that a test installed itself is
    // left alone.
    if (ads_) setCurrentAds(nullptr);
    ads_.reset();
    engine_.reset();
    setCurrentPrefs(nullptr);
    setCurrentDevice(nullptr);
    resetAllClassWide();
}

HouseAds& Harness::houseAds() {
    if (!ads_) {
        ads_ = std::make_unique<HouseAds>();
        setCurrentAds(ads_.get());
    }
    return *ads_;
}

GameObject& Harness::obj(const std::string& path) {
    GameObject* o = engine_->find(path);
    if (!o) throw std::runtime_error("no active object at \"" + path + "\"");
    return *o;
}

glm::vec2 Harness::screenPointOf(const std::string& path) {
    auto* ui = engine_->system<UiSystem>();
    if (!ui) throw std::runtime_error("no UI system to find \"" + path + "\" on screen");
    GameObject& o = obj(path);
    // Lays the UI out now, so that the point reflects changes made since the last frame.
    ui->layoutNow();
    const glm::vec2 p = ui->screenPointOf(o);
    GameObject* top = ui->raycast(p);
    // The press lands on the object itself or on one of its children (a caption).
    for (GameObject* t = top; t; t = t->parent())
        if (t == &o) return p;
    throw std::runtime_error("\"" + path + "\" is covered at its centre" +
                             (top ? " by \"" + top->name() + "\"" : std::string(" (nothing takes the press)")));
}

void Harness::tap(glm::vec2 screenPoint, int finger) {
    touchDown(finger, screenPoint);
    step();
    touchUp(finger, screenPoint);
    step();
}

void Harness::tap(const std::string& path, int finger) { tap(screenPointOf(path), finger); }

void Harness::drag(glm::vec2 from, glm::vec2 to, int frames, int finger) {
    touchDown(finger, from);
    step();
    // At least one move is made, even for zero frames. With 4 frames from x = 0 to x = 100 the
    // finger visits 25, 50, 75 and 100, and the whole drag takes 6 frames with the press and the
    // release.
    const int n = std::max(frames, 1);
    for (int i = 1; i <= n; ++i) {
        touchMove(finger, from + (to - from) * (static_cast<float>(i) / static_cast<float>(n)));
        step();
    }
    touchUp(finger, to);
    step();
}

}  // namespace cc::test
