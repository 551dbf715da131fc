#include "presentation/camera_orientation.h"

namespace cc {

std::optional<LevelCameraFraming> levelCameraFraming(ScreenOrientation orientation) {
    switch (orientation) {
        case ScreenOrientation::LandscapeLeft: return LevelCameraFraming{60.0f, true};
        // A tall screen needs a wider view and the camera closer to the cannon.
        case ScreenOrientation::Portrait: return LevelCameraFraming{85.4f, false};
        default: return std::nullopt;
    }
}

std::optional<float> menuCameraFieldOfView(ScreenOrientation orientation) {
    switch (orientation) {
        case ScreenOrientation::LandscapeLeft: return 60.0f;
        case ScreenOrientation::Portrait: return 78.0f;
        default: return std::nullopt;
    }
}

}  // namespace cc
