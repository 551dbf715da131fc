/*
 * Shows one placement's adverts in an endless loop. A routine looks every quarter of a real second
 * and calls show() once the placement is ready and waiting_ is clear; the end callback clears
 * waiting_, whatever the result, so a later pass can show the next.
 */
#include "services/advert_preview.h"

#include <spdlog/spdlog.h>

#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/services/ads_service.h"

namespace cc {

void AdvertPreview::onStart() {
    if (AdsService* service = currentAds()) service->initialise(gameId, true);
    startRoutine(playWhenReady());
}

// Real-time checks: the preview runs while the game's time may stand still.
Routine AdvertPreview::playWhenReady() {
    for (;;) {
        AdsService* service = currentAds();
        if (service && !waiting_ && service->isReady(placement)) {
            // Set before show(), so that a callback arriving during that call is not overwritten.
            waiting_ = true;
            // The callback may outlive this component, so it holds a handle and checks it.
            Handle<AdvertPreview> self(this);
            service->show(placement, [self](ShowResult result) {
                spdlog::info("Ads: preview advert ended ({})", result == ShowResult::Finished  ? "finished"
                                                               : result == ShowResult::Skipped ? "skipped"
                                                                                               : "failed");
                if (self) self->waiting_ = false;
            });
        }
        co_await WaitRealSeconds{0.25f};
    }
}

CC_REGISTER_COMPONENT(AdvertPreview) {
    t.field("placement", &AdvertPreview::placement);
    t.field("gameId", &AdvertPreview::gameId);
}

}  // namespace cc
