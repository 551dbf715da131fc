#pragma once
// Scenario harness: an engine on a fixed clock over an asset folder (the
// test fixtures by default), with input injection, and every class-wide
// field restored to its first value when the harness goes (the choose-a-cannon
// window's arming aside: it starts off).
#include <string>

#include "platform/core/engine.h"
#include "platform/device/device_info.h"
#include "platform/prefs/prefs_store.h"
#include "platform/services/house_ads.h"

namespace cc::test {

std::string fixtureAssets();
std::string gameAssets();

class Harness {
public:
    explicit Harness(const std::string& assetDir = fixtureAssets(), uint64_t seed = 1);
    ~Harness();

    Engine& engine() { return *engine_; }
    // An in-memory store and a 1280x720, 96 dpi, 2 GB, English device,
    // installed for the harness's lifetime; tests change them as they need.
    PrefsStore& prefs() { return *prefs_; }
    DeviceInfo& device() { return device_; }
    // The desktop's house adverts, installed at the first call for the harness's lifetime.
    HouseAds& houseAds();
    void load(const std::string& scene) { engine_->loadSceneNow(scene); }
    void loadString(const std::string& json, const std::string& name = "test") {
        engine_->loadSceneFromString(json, name);
    }
    void step(int frames = 1) { engine_->runFrames(frames, frameSeconds); }
    void stepSeconds(double s) { engine_->runSeconds(s, frameSeconds); }
    GameObject& obj(const std::string& path);

    // Input as a finger would give it.
    void touchDown(int id, glm::vec2 p) { engine_->input().pressTouch(id, p); }
    void touchMove(int id, glm::vec2 p) { engine_->input().moveTouch(id, p); }
    void touchUp(int id, glm::vec2 p) { engine_->input().releaseTouch(id, p); }
    void pressBack() { engine_->input().pressBack(); }

    // Presses as a player makes them, through the touch list in frame order:
    // the finger goes down in one frame and comes up in the next. `tap(path)`
    // aims at the centre of a UI object's laid-out rect; it throws when the
    // object is inactive or something else covers that point, so a test
    // cannot press a hidden button by mistake.
    void tap(glm::vec2 screenPoint, int finger = 0);
    void tap(const std::string& path, int finger = 0);
    glm::vec2 screenPointOf(const std::string& path);
    // Down at `from`, moves in `frames` equal steps (one a frame), up at `to`.
    void drag(glm::vec2 from, glm::vec2 to, int frames, int finger = 0);
    void appPause(bool paused) { engine_->dispatchAppPause(paused); }

    double frameSeconds = 0.01;

private:
    std::unique_ptr<PrefsStore> prefs_;
    DeviceInfo device_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<HouseAds> ads_;
};

}  // namespace cc::test
