#pragma once
// Adverts between levels. The game shows none: the entry points stay so that
// scene bindings and animation events aimed at them keep loading, and they do
// nothing.
#include "platform/core/behaviour.h"

namespace cc {

class AdsManager : public Behaviour {
public:
    float WaitForAdSeconds = 0.0f;  // kept for scene data; nothing waits on it

    void PlayAdsFunc() {}
    void AdFinished() {}

private:
    Routine WaitForAd();
};

class AdsBetweenLevels : public Behaviour {};

}  // namespace cc
