#pragma once
// The device's back key leaves for the scene named in the scene data.
#include <string>

#include "platform/core/behaviour.h"

namespace cc {

class SensorStandartBackButton : public Behaviour {
public:
    std::string BackButtonEvent;
    void onFrame() override;
};

}  // namespace cc
