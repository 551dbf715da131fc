#pragma once
// A camera on a scene object. Enabled cameras draw every frame in order of `depth`; a
// disabled one draws only when render() is called (reflections and other on-demand views).
// Camera space looks down -Z, as in OpenGL.
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace cc {

class RenderTexture;
class RenderSystem;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, -1.0f};
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int cullingMask = -1;  // bit per layer
    float depth = 0.0f;
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // viewport as fractions of the target
    std::shared_ptr<RenderTexture> targetTexture;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);

    // Width over height: of the target texture, else of the screen, unless set.
    float aspect() const;
    void setAspect(float aspect) { aspect_ = aspect; }
    void resetAspect() { aspect_ = 0.0f; }
    int pixelWidth() const;
    int pixelHeight() const;

    // From the transform unless set; a set matrix holds until reset, whatever the transform does.
    glm::mat4 worldToCameraMatrix() const;
    void setWorldToCameraMatrix(const glm::mat4& m);
    void resetWorldToCameraMatrix() { customView_ = false; }
    glm::mat4 projectionMatrix() const;
    void setProjectionMatrix(const glm::mat4& m);
    void resetProjectionMatrix() { customProjection_ = false; }
    // This camera's projection with its near plane replaced by a camera-space plane.
    glm::mat4 calculateObliqueMatrix(const glm::vec4& clipPlane) const;

    // Screen points are in pixels with the origin at the bottom left; z is the distance along
    // the view direction.
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;
    Ray screenPointToRay(const glm::vec2& screen) const;

    // Draws this camera now (into its target texture or the screen). Nothing happens headless.
    void render();

    // The camera drawing at this moment (for pre-render hooks), or null.
    static Camera* current();
    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();

    void onAttach() override { attached_ = true; }
    void onActiveChanged(bool activeInHierarchy) override;
    void onDetach() override;

private:
    bool enabled_ = true;
    bool attached_ = false;  // scene fields are set before the object is fully built
    bool registered_ = false;
    float aspect_ = 0.0f;
    bool customView_ = false;
    bool customProjection_ = false;
    glm::mat4 view_{1.0f};
    glm::mat4 projection_{1.0f};
    void updateRegistration();
    RenderSystem* system() const;
};

}  // namespace cc
