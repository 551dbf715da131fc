#pragma once
// Shakes the camera around its local position for a while, fading out and
// ending where it started.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/binding.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

class CameraShakeScript : public Behaviour {
public:
    // The axes a shake moves along.
    enum ShakeMode { OnlyX = 0, OnlyY = 1, OnlyZ = 2, XY = 3, XZ = 4, XYZ = 5 };

    static inline ClassWide<Handle<GameObject>> tr;
    static inline ClassWide<float> elapsed{0.0f};
    static inline ClassWide<float> i_Duration{0.0f};
    static inline ClassWide<float> i_Power{0.0f};
    static inline ClassWide<float> percentComplete{0.0f};
    static inline ClassWide<ShakeMode> i_Mode{OnlyX};
    static inline ClassWide<glm::vec3> originalPos{glm::vec3(0.0f)};

    void onStart() override;
    void onFrame() override;

    static void Shake(float duration, float power);
    static void Shake(float duration, float power, ShakeMode mode);
    // Shake as scene data and animation events call it: [duration, power] or
    // [duration, power, mode number].
    void shakeFromData(const std::vector<OpArg>& args);

    // The offset with the axes the mode leaves still set to 0.
    static glm::vec3 keepModeAxes(glm::vec3 offset, ShakeMode mode);
};

}  // namespace cc
