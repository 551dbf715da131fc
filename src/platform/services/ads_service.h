#pragma once
// The advertising service behaviours talk to: rewarded videos by placement and
// one banner. Our own small interface, shaped by what the game asks of an
// advertising network; a provider (the desktop's house adverts, or a phone
// network's SDK behind an adapter) implements it.
//
// Rules every provider keeps:
// - Nothing blocks: every call returns at once; loading happens in the
//   background and is seen through isReady().
// - Callbacks run on the main thread, from pump(), never from inside the call
//   that asked for them, and each show() gets exactly one result.
// - A callback may arrive after the scene that asked has unloaded, so callers
//   capture a weak handle (Handle<T>) rather than a raw pointer.
#include <functional>
#include <optional>
#include <string>

namespace cc {

// How a shown advert ended. Only Finished earns a reward.
enum class ShowResult { Finished, Skipped, Failed };

enum class BannerPosition { TopCenter, BottomCenter };

// What a placement holds right now: nothing (no fill), or content that is or
// is not something the service can show.
struct PlacementContent {
    std::string placement;
    bool showable = false;
};

class AdsService {
public:
    using ShowCallback = std::function<void(ShowResult)>;

    virtual ~AdsService() = default;

    // Starts the service; repeated calls with the same id do nothing more.
    // Placements begin loading here.
    virtual void initialise(const std::string& gameId, bool testMode) = 0;
    virtual bool isInitialised() const = 0;

    // True when the placement has an advert loaded that show() can play now.
    virtual bool isReady(const std::string& placement) const = 0;
    // Nothing when the placement is unknown or has no fill.
    virtual std::optional<PlacementContent> content(const std::string& placement) const = 0;
    // Plays the placement's advert full screen; `onFinish` gets the result in a
    // later pump(). A placement that is not ready ends as Failed.
    virtual void show(const std::string& placement, ShowCallback onFinish) = 0;
    // True from show() until its result is delivered.
    virtual bool isShowing() const = 0;

    // The banner: load it, place it, then show it once ready.
    virtual void loadBanner(const std::string& placement) = 0;
    virtual void setBannerPosition(BannerPosition position) = 0;
    virtual void showBanner(const std::string& placement) = 0;
    virtual void hideBanner() = 0;
    virtual bool isBannerShown() const = 0;

    // Called by the engine once per frame with the frame's real (unscaled)
    // duration: advances loading and delivers due callbacks. Adverts run on
    // real time, so they play on while the game's time scale is 0.
    virtual void pump(double realSeconds) = 0;
};

// The service behaviours use. The app installs one provider at start (a test
// installs its own); ads() without one throws std::logic_error, and
// currentAds() reads as null so optional callers can skip.
AdsService& ads();
AdsService* currentAds();
void setCurrentAds(AdsService* service);

}  // namespace cc
