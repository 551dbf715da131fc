#include "support/harness.h"

#include <stdexcept>

#include "platform/core/class_wide.h"
#include "platform/device/current_device.h"
#include "platform/prefs/current_prefs.h"

namespace cc::test {

std::string fixtureAssets() { return std::string(CC_TEST_FIXTURES) + "/assets"; }
std::string gameAssets() { return CC_ASSET_DIR; }

Harness::Harness(const std::string& assetDir, uint64_t seed) : prefs_(PrefsStore::openInMemory()) {
    resetAllClassWide();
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
    engine_.reset();
    setCurrentPrefs(nullptr);
    setCurrentDevice(nullptr);
    resetAllClassWide();
}

GameObject& Harness::obj(const std::string& path) {
    GameObject* o = engine_->find(path);
    if (!o) throw std::runtime_error("no active object at \"" + path + "\"");
    return *o;
}

}  // namespace cc::test
