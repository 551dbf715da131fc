#pragma once
// A test's advertising service: readiness and content as the test sets them,
// shows that end when the test says, results delivered in the next frame's
// pump like a real provider's. Installed for its lifetime.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/services/ads_service.h"

namespace cc::test {

class ScriptedAds : public AdsService {
public:
    ScriptedAds() : previous_(currentAds()) { setCurrentAds(this); }
    ~ScriptedAds() override { setCurrentAds(previous_); }
    ScriptedAds(const ScriptedAds&) = delete;

    // --- what the test sets ---
    std::set<std::string> ready;                     // placements ready now
    std::map<std::string, bool> contentShowable;     // absent: no content
    // Ends the advert on show; the result reaches the caller in the next pump.
    void finish(ShowResult r) {
        if (pendingShow_) due_.push_back({std::move(*pendingShow_), r});
        pendingShow_.reset();
    }

    // --- what the test reads ---
    int initialiseCalls = 0;
    std::string gameId;
    bool testMode = true;
    std::vector<std::string> shown;                  // placements passed to show()
    std::vector<std::string> bannerLoads;
    std::optional<BannerPosition> bannerPosition;
    bool bannerShown = false;

    // --- the service ---
    void initialise(const std::string& id, bool test) override {
        ++initialiseCalls;
        gameId = id;
        testMode = test;
    }
    bool isInitialised() const override { return initialiseCalls > 0; }
    bool isReady(const std::string& p) const override { return ready.count(p) > 0; }
    std::optional<PlacementContent> content(const std::string& p) const override {
        auto it = contentShowable.find(p);
        if (it == contentShowable.end()) return std::nullopt;
        return PlacementContent{p, it->second};
    }
    void show(const std::string& p, ShowCallback onFinish) override {
        shown.push_back(p);
        pendingShow_ = std::move(onFinish);
    }
    bool isShowing() const override { return pendingShow_.has_value() || !due_.empty(); }
    void loadBanner(const std::string& p) override { bannerLoads.push_back(p); }
    void setBannerPosition(BannerPosition pos) override { bannerPosition = pos; }
    void showBanner(const std::string&) override { bannerShown = true; }
    void hideBanner() override { bannerShown = false; }
    bool isBannerShown() const override { return bannerShown; }
    void pump(double) override {
        auto due = std::move(due_);
        due_.clear();
        for (auto& [callback, result] : due)
            if (callback) callback(result);
    }

private:
    AdsService* previous_;
    std::optional<ShowCallback> pendingShow_;
    std::vector<std::pair<ShowCallback, ShowResult>> due_;
};

}  // namespace cc::test
