#include "services/banner_ads_control.h"

#include "platform/core/registry.h"
#include "platform/services/ads_service.h"

namespace cc {

void BannerAdsControl::onStart() { startRoutine(ShowBannerWhenReady()); }

// Asks on scaled time, so the checks rest while the game is paused.
Routine BannerAdsControl::ShowBannerWhenReady() {
    for (;;) {
        AdsService* service = currentAds();
        if (service && service->isReady(kPlacement)) {
            service->loadBanner(kPlacement);
            service->setBannerPosition(BannerPosition::TopCenter);
            service->showBanner(kPlacement);
            co_return;
        }
        co_await WaitSeconds{kRetrySeconds};
    }
}

CC_REGISTER_COMPONENT(BannerAdsControl) {}

}  // namespace cc
