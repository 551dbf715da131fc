#pragma once
// The desktop's advertising provider. No advertising network runs on the
// desktop, so the placements play our own house adverts: full-screen promos
// with a countdown and a close button, and a slim house banner. The mode
// stands in for what a network can do to the game: fill (house), never load
// (none: the no-connection path), or hand out content that cannot play (fail).
#include <map>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/services/ads_service.h"

namespace cc {

class GameObject;
class HouseAdvertView;

enum class HouseAdsMode { House, None, Fail };

// "house", "none", "fail"; nothing for any other word.
std::optional<HouseAdsMode> houseAdsModeFromName(const std::string& name);

struct HouseAdsTiming {
    double loadSeconds = 2.0;    // real seconds from initialise (or the last show) until a placement is ready
    double advertSeconds = 5.0;  // real seconds a promo plays before it counts as watched
};

class HouseAds : public AdsService {
public:
    explicit HouseAds(HouseAdsMode mode = HouseAdsMode::House, HouseAdsTiming timing = {});
    ~HouseAds() override;
    HouseAds(const HouseAds&) = delete;

    // Templates the provider instantiates into the running scene.
    static constexpr const char* kAdvertTemplate = "house_advert";
    static constexpr const char* kBannerTemplate = "house_banner";
    static bool knownPlacement(const std::string& placement);

    HouseAdsMode mode() const { return mode_; }

    void initialise(const std::string& gameId, bool testMode) override;
    bool isInitialised() const override { return initialised_; }
    bool isReady(const std::string& placement) const override;
    std::optional<PlacementContent> content(const std::string& placement) const override;
    void show(const std::string& placement, ShowCallback onFinish) override;
    bool isShowing() const override { return showing_.has_value(); }
    void loadBanner(const std::string& placement) override;
    void setBannerPosition(BannerPosition position) override;
    void showBanner(const std::string& placement) override;
    void hideBanner() override;
    bool isBannerShown() const override { return static_cast<bool>(banner_); }
    void pump(double realSeconds) override;

    // The advert on screen (none when no advert shows); tests press its close button.
    GameObject* advertObject() const;
    GameObject* bannerObject() const;
    // Real seconds left of the advert on screen; 0 when none shows.
    double secondsLeft() const;

private:
    struct Showing {
        std::string placement;
        ShowCallback onFinish;
        double startedAt = 0;
        Handle<HouseAdvertView> view;
    };
    void endShow(ShowResult result);
    void deliverLater(ShowCallback callback, ShowResult result);
    void placeBanner();

    HouseAdsMode mode_;
    HouseAdsTiming timing_;
    double clock_ = 0;  // real seconds pumped so far
    bool initialised_ = false;
    std::map<std::string, double> readyAt_;
    std::optional<Showing> showing_;
    std::vector<std::pair<ShowCallback, ShowResult>> due_;
    int promosShown_ = 0;
    bool bannerLoaded_ = false;
    BannerPosition bannerPosition_ = BannerPosition::TopCenter;
    Handle<GameObject> banner_;
};

}  // namespace cc
