#pragma once
// What the bonus buttons ask of the advertising service: initialise it, ask
// whether a placement is ready and has content that can be shown, and show a
// rewarded video whose end reports how it went.
#include <functional>
#include <string>

namespace cc {

enum class AdResult { Finished, Skipped, Failed };

namespace rewardedAds {
void initialise(const std::string& gameId);
bool ready(const std::string& placement);
bool hasShowableContent(const std::string& placement);
// `done` runs once, on the main loop, when the video ends.
void show(const std::string& placement, std::function<void(AdResult)> done);
}  // namespace rewardedAds

}  // namespace cc
