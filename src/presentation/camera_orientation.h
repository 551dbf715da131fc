#pragma once
// How the cameras frame the screen for each orientation. Orientations not
// named here leave a camera as it is.
#include <optional>

#include "platform/device/device_info.h"

namespace cc {

struct LevelCameraFraming {
    float fieldOfView;
    bool landscape;  // mount at its landscape position, else at its portrait one
};

std::optional<LevelCameraFraming> levelCameraFraming(ScreenOrientation orientation);
std::optional<float> menuCameraFieldOfView(ScreenOrientation orientation);

}  // namespace cc
