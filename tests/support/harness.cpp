#include "support/harness.h"

#include <stdexcept>

#include "platform/core/class_wide.h"

namespace cc::test {

std::string fixtureAssets() { return std::string(CC_TEST_FIXTURES) + "/assets"; }
std::string gameAssets() { return CC_ASSET_DIR; }

Harness::Harness(const std::string& assetDir, uint64_t seed) {
    resetAllClassWide();
    EngineOptions o;
    o.assetDir = assetDir;
    o.seed = seed;
    engine_ = std::make_unique<Engine>(o);
}

Harness::~Harness() {
    engine_.reset();
    resetAllClassWide();
}

GameObject& Harness::obj(const std::string& path) {
    GameObject* o = engine_->find(path);
    if (!o) throw std::runtime_error("no active object at \"" + path + "\"");
    return *o;
}

}  // namespace cc::test
