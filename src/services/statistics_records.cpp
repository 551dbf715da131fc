#include "services/statistics_records.h"

#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"

namespace cc {

void to_json(nlohmann::ordered_json& j, const LevelStatistics& r) {
    j = nlohmann::ordered_json{
        {"SceneName", r.SceneName},
        {"CointsCount", r.CointsCount},
        {"CurrentTimeInGame", r.CurrentTimeInGame},
        {"TotalPlayingTime", r.TotalPlayingTime},
        {"_CannonWalkButton_", r._CannonWalkButton_},
        {"_ButtonDestructAllBoxes_", r._ButtonDestructAllBoxes_},
        {"_DestructOneColor_", r._DestructOneColor_},
        {"_ButtonBomb_", r._ButtonBomb_},
        {"_ButtonLaser_", r._ButtonLaser_},
        {"_ButtonStopMovingObjects_", r._ButtonStopMovingObjects_},
        {"_ButtonFrequencyBalls_", r._ButtonFrequencyBalls_},
    };
}

void to_json(nlohmann::ordered_json& j, const ButtonStatistics& r) {
    j = nlohmann::ordered_json{{"ObjectName", r.ObjectName}, {"CurrentTimeInGame", r.CurrentTimeInGame}};
}

void to_json(nlohmann::ordered_json& j, const RewardAdsStatistics& r) {
    j = nlohmann::ordered_json{{"AdsType", r.AdsType}, {"CurrentTimeInGame", r.CurrentTimeInGame}};
}

LevelStatistics levelStatisticsNow(const std::string& sceneName, const std::string& clockText) {
    const PrefsStore& p = prefs();
    LevelStatistics r;
    r.SceneName = sceneName + "_LevelNumber";
    r.CointsCount = p.getInt("CointsPrefs");
    r.CurrentTimeInGame = clockText;
    r.TotalPlayingTime = p.getFloat("TotalPlayingTime_Minutes");
    r._CannonWalkButton_ = p.getInt("CannonWalkButton");
    r._ButtonDestructAllBoxes_ = p.getInt("ButtonDestructAllBoxes");
    r._DestructOneColor_ = p.getInt("DestructOneColor");
    r._ButtonBomb_ = p.getInt("ButtonBomb");
    r._ButtonLaser_ = p.getInt("ButtonLaser");
    r._ButtonStopMovingObjects_ = p.getInt("ButtonStopMovingObjects");
    r._ButtonFrequencyBalls_ = p.getInt("ButtonFrequencyBalls");
    return r;
}

}  // namespace cc
