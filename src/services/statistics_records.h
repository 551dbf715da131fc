#pragma once
// The usage records, each one flat JSON object whose members go out in the order
// declared here; the database stores them as they come.
#include <string>

#include <nlohmann/json.hpp>

namespace cc {

struct LevelStatistics {
    std::string SceneName;
    int CointsCount = 0;
    std::string CurrentTimeInGame;
    float TotalPlayingTime = 0.0f;
    int _CannonWalkButton_ = 0;
    int _ButtonDestructAllBoxes_ = 0;
    int _DestructOneColor_ = 0;
    int _ButtonBomb_ = 0;
    int _ButtonLaser_ = 0;
    int _ButtonStopMovingObjects_ = 0;
    int _ButtonFrequencyBalls_ = 0;
};

struct ButtonStatistics {
    std::string ObjectName;
    std::string CurrentTimeInGame;
};

struct RewardAdsStatistics {
    std::string AdsType = "rewardedVideoFinish";
    std::string CurrentTimeInGame;
};

void to_json(nlohmann::ordered_json& j, const LevelStatistics& r);
void to_json(nlohmann::ordered_json& j, const ButtonStatistics& r);
void to_json(nlohmann::ordered_json& j, const RewardAdsStatistics& r);

// A level record from the store as it stands: coins, playing time and the bonus stock.
LevelStatistics levelStatisticsNow(const std::string& sceneName, const std::string& clockText);

}  // namespace cc
