#include "platform/core/engine.h"
#include "platform/core/engine_system.h"
#include "platform/services/ads_service.h"

namespace cc {

namespace {

// Gives the installed advertising service its frame: after the frame hooks, so
// a result reaches behaviours in the same frame the advert ended, before their
// routines run.
class AdsPump : public EngineSystem {
public:
    void afterFrame() override {
        // From the engine's double clock, not the frame's float duration, so
        // five seconds of frames add up to five seconds.
        const double now = engine().time().realTime;
        if (auto* service = currentAds()) service->pump(now - lastRealTime_);
        lastRealTime_ = now;
    }

private:
    double lastRealTime_ = 0;
};

const bool registered = [] {
    Engine::registerDefaultSystem(320, [] { return std::make_unique<AdsPump>(); });
    return true;
}();

}  // namespace

}  // namespace cc
