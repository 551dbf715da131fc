#pragma once
// A directional light; it shines along its object's forward axis (-Z). The scene's first
// active light lights and shadows everything.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace cc {

class Light : public Component {
public:
    glm::vec4 color{1.0f, 0.96f, 0.90f, 1.0f};
    float intensity = 0.88f;
    bool shadows = true;
    float shadowStrength = 0.65f;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }

    void onActiveChanged(bool activeInHierarchy) override;
    void onDetach() override;

private:
    bool enabled_ = true;
    bool registered_ = false;
};

// Scene-wide look: ambient light, haze and the sky of cameras without their own Skybox, with its
// clouds and the hills around the horizon. `look` names the level group's look it was made from.
class RenderSettings : public Component {
public:
    std::string look;
    glm::vec4 ambientSky{0.42f, 0.46f, 0.56f, 1.0f};
    glm::vec4 ambientGround{0.30f, 0.28f, 0.28f, 1.0f};
    float fogDensity = 0.008f;
    glm::vec4 skyTop{0.36f, 0.58f, 0.92f, 1.0f};
    glm::vec4 skyHorizon{0.86f, 0.91f, 0.98f, 1.0f};
    glm::vec4 skyBottom{0.78f, 0.82f, 0.88f, 1.0f};
    float cloudCover = 0.4f;  // 0 a clear sky, 1 overcast
    glm::vec4 cloudColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 hillColor{0.36f, 0.5f, 0.34f, 1.0f};
    float hillHeight = 0.04f;  // radians above the horizon; 0: no hills

    void onActiveChanged(bool activeInHierarchy) override;
    void onDetach() override;

private:
    bool registered_ = false;
};

// A camera's own sky: a vertical gradient used when it clears to the sky.
class Skybox : public Component {
public:
    glm::vec4 top{0.36f, 0.58f, 0.92f, 1.0f};
    glm::vec4 horizon{0.86f, 0.91f, 0.98f, 1.0f};
    glm::vec4 bottom{0.78f, 0.82f, 0.88f, 1.0f};
    bool enabled = true;
};

}  // namespace cc
