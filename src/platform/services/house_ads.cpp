#include "platform/services/house_ads.h"

#include <algorithm>
#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_error.h"
#include "platform/services/banner_aside.h"
#include "platform/services/house_advert_view.h"
#include "platform/ui/rect_transform.h"

namespace cc {

namespace {
// The clock is a sum of frame durations; allow for its rounding so a delay of
// 2 s made of 200 frames of 0.01 s is over on the 200th.
constexpr double kClockEpsilon = 1e-7;

const char* modeName(HouseAdsMode m) {
    switch (m) {
        case HouseAdsMode::House: return "house";
        case HouseAdsMode::None: return "none";
        case HouseAdsMode::Fail: return "fail";
    }
    return "?";
}

// Copies a template into the running scene; null (and a log line) when there
// is no scene to draw in or the template is broken.
GameObject* instantiateInScene(const char* templateName) {
    Engine* engine = Engine::currentOrNull();
    if (!engine) {
        spdlog::warn("Ads: no running engine to show \"{}\" in", templateName);
        return nullptr;
    }
    try {
        return engine->instantiate(templateName);
    } catch (const SceneError& e) {
        spdlog::warn("Ads: cannot show \"{}\": {}", templateName, e.what());
        return nullptr;
    }
}
}  // namespace

std::optional<HouseAdsMode> houseAdsModeFromName(const std::string& name) {
    for (HouseAdsMode m : {HouseAdsMode::House, HouseAdsMode::None, HouseAdsMode::Fail})
        if (name == modeName(m)) return m;
    return std::nullopt;
}

bool HouseAds::knownPlacement(const std::string& placement) {
    return placement == "video" || placement == "rewardedVideo" || placement == "banner";
}

HouseAds::HouseAds(HouseAdsMode mode, HouseAdsTiming timing) : mode_(mode), timing_(timing) {}

HouseAds::~HouseAds() {
    // A view left in a scene must not call back into a provider that is gone.
    if (showing_ && showing_->view) showing_->view->onClose = nullptr;
}

void HouseAds::initialise(const std::string& gameId, bool testMode) {
    if (initialised_) return;
    initialised_ = true;
    spdlog::info("Ads: house adverts ({}) for game \"{}\"{}", modeName(mode_), gameId, testMode ? ", test mode" : "");
    for (const char* p : {"video", "rewardedVideo", "banner"}) readyAt_[p] = clock_ + timing_.loadSeconds;
}

bool HouseAds::isReady(const std::string& placement) const {
    // Without a connection nothing ever loads.
    if (mode_ == HouseAdsMode::None || !initialised_ || showing_) return false;
    auto it = readyAt_.find(placement);
    return it != readyAt_.end() && clock_ + kClockEpsilon >= it->second;
}

std::optional<PlacementContent> HouseAds::content(const std::string& placement) const {
    if (mode_ == HouseAdsMode::None || !initialised_ || !knownPlacement(placement)) return std::nullopt;
    // A placement still loading has content that cannot play yet.
    return PlacementContent{placement, mode_ == HouseAdsMode::House && isReady(placement)};
}

void HouseAds::show(const std::string& placement, ShowCallback onFinish) {
    const bool playable = mode_ == HouseAdsMode::House && isReady(placement) && placement != "banner";
    if (!playable) {
        spdlog::info("Ads: placement \"{}\" cannot be shown now", placement);
        deliverLater(std::move(onFinish), ShowResult::Failed);
        return;
    }
    GameObject* object = instantiateInScene(kAdvertTemplate);
    HouseAdvertView* view = object ? object->getComponent<HouseAdvertView>() : nullptr;
    if (!view) {
        if (object) Engine::current().destroy(object);
        deliverLater(std::move(onFinish), ShowResult::Failed);
        return;
    }
    view->begin(promosShown_++, timing_.advertSeconds);
    view->onClose = [this] { endShow(ShowResult::Skipped); };
    showing_ = Showing{placement, std::move(onFinish), clock_, view};
}

double HouseAds::secondsLeft() const {
    return showing_ ? std::max(0.0, timing_.advertSeconds - (clock_ - showing_->startedAt)) : 0.0;
}

GameObject* HouseAds::advertObject() const {
    return showing_ && showing_->view ? &showing_->view->gameObject() : nullptr;
}

GameObject* HouseAds::bannerObject() const { return banner_.get(); }

void HouseAds::endShow(ShowResult result) {
    if (!showing_) return;
    Showing ended = std::move(*showing_);
    showing_.reset();
    if (ended.view) {
        ended.view->onClose = nullptr;
        Engine::current().destroy(&ended.view->gameObject());
    }
    // The next advert of this placement loads after this one.
    readyAt_[ended.placement] = clock_ + timing_.loadSeconds;
    deliverLater(std::move(ended.onFinish), result);
}

void HouseAds::deliverLater(ShowCallback callback, ShowResult result) {
    if (callback) due_.emplace_back(std::move(callback), result);
}

void HouseAds::pump(double realSeconds) {
    clock_ += std::max(0.0, realSeconds);
    if (showing_) {
        if (!showing_->view) {
            // The scene went while the advert played: it was not watched.
            spdlog::info("Ads: the advert's scene unloaded before it ended");
            endShow(ShowResult::Skipped);
        } else if (secondsLeft() <= kClockEpsilon) {
            endShow(ShowResult::Finished);
        } else {
            showing_->view->setSecondsLeft(secondsLeft());
        }
    }
    // The banner stays out of the way while the game stands still (pause, a window, an advert)
    // and while a menu's panel is open.
    if (GameObject* banner = banner_.get())
        banner->setActive(!showing_ && Engine::current().time().timeScale > 0.0f && !BannerAside::anyOpen());
    // Results go out after the provider's own state is settled, so a callback
    // may ask for the next advert at once.
    auto due = std::move(due_);
    due_.clear();
    for (auto& [callback, result] : due) callback(result);
}

void HouseAds::loadBanner(const std::string& placement) {
    if (placement != "banner") {
        spdlog::warn("Ads: \"{}\" is not a banner placement", placement);
        return;
    }
    bannerLoaded_ = isReady(placement);
}

void HouseAds::setBannerPosition(BannerPosition position) {
    bannerPosition_ = position;
    placeBanner();
}

void HouseAds::showBanner(const std::string& placement) {
    if (placement != "banner" || !bannerLoaded_ || mode_ != HouseAdsMode::House) {
        spdlog::info("Ads: no banner to show for \"{}\"", placement);
        return;
    }
    if (!banner_) banner_ = instantiateInScene(kBannerTemplate);
    if (banner_ && banner_->child(0)) showDeviceLanguage(banner_->child(0)->child(1));
    placeBanner();
}

void HouseAds::hideBanner() {
    if (banner_) Engine::current().destroy(banner_.get());
    banner_.reset();
}

void HouseAds::placeBanner() {
    GameObject* strip = banner_ ? banner_->child(0) : nullptr;
    auto* rt = strip ? strip->getComponent<RectTransform>() : nullptr;
    if (!rt) return;
    const bool top = bannerPosition_ == BannerPosition::TopCenter;
    rt->anchorMin = rt->anchorMax = {0.5f, top ? 1.0f : 0.0f};
    rt->pivot = {0.5f, top ? 1.0f : 0.0f};
    rt->anchoredPosition = {0.0f, 0.0f};
}

}  // namespace cc
