/*
 * Holds one global pointer to the advertising service without owning it; ads() throws while it is
 * null, currentAds() returns null.
 */
#include <stdexcept>

#include "platform/services/ads_service.h"

namespace cc {

namespace {
AdsService* current = nullptr;
}

AdsService& ads() {
    if (!current) throw std::logic_error("Ads: no advertising service installed; call setCurrentAds first");
    return *current;
}

AdsService* currentAds() { return current; }

void setCurrentAds(AdsService* service) { current = service; }

}  // namespace cc
