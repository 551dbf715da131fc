#pragma once
// Pan and zoom of the photo camera in the capture scene: one finger moves the camera by half
// the finger's movement, two fingers pinch its orthographic size (kept within 60-2700 before
// each step's change).
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"

namespace cc {

class Camera;

struct PhotoView {
    glm::vec3 position{0.0f};
    float orthographicSize = 558.9186f;
    float m = 150.0f;  // the pinch accumulator
};

inline constexpr float kPhotoZoomMin = 60.0f;
inline constexpr float kPhotoZoomMax = 2700.0f;

// One step of the gesture rules over the touch list; true when two fingers pinched.
bool panAndZoom(const std::vector<Touch>& touches, float dpi, PhotoView& view);

class IpointerHandler : public Behaviour {
public:
    float m = 150.0f;
    float DPIdisplay = 96.0f;
    Handle<GameObject> rectCamera;
    Handle<Camera> cam;
    static inline ClassWide<bool> touchActive{false};
    static inline ClassWide<bool> touchAreaBool{false};

    void onStart() override;
    // Once a frame, so that the camera moves by the finger's movement however many physics
    // steps the frame holds.
    void onFrame() override;
};

}  // namespace cc
