#pragma once
// Shows the advertising banner at the top centre as soon as the service has
// one; each scene that wants the banner carries one of these.
#include "platform/core/behaviour.h"

namespace cc {

class BannerAdsControl : public Behaviour {
public:
    static constexpr const char* kPlacement = "banner";
    static constexpr float kRetrySeconds = 0.5f;

    void onStart() override;

private:
    Routine ShowBannerWhenReady();
};

}  // namespace cc
