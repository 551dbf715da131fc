/*
 * Lists a scene camera with the render system while it should draw, and turns its settings into
 * view and projection matrices. Enabling and activation changes both go through
 * updateRegistration(), which compares the wanted state with registered_. The point and ray
 * conversions build on the two matrix getters, so a matrix set by hand also applies to them. Sizes
 * come from the target texture or the screen, scaled by rect, and feed the aspect ratio and the
 * pixel mapping.
 */
#include "platform/render/camera.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/render/camera_math.h"
#include "platform/render/render_system.h"
#include "platform/render/texture.h"

namespace cc {

CC_REGISTER_COMPONENT(Camera) {
    t.field("fieldOfView", &Camera::fieldOfView);
    t.field("nearClipPlane", &Camera::nearClipPlane);
    t.field("farClipPlane", &Camera::farClipPlane);
    t.field("orthographic", &Camera::orthographic);
    t.field("orthographicSize", &Camera::orthographicSize);
    t.field("clearFlags", &Camera::clearFlags);
    t.field("backgroundColor", &Camera::backgroundColor);
    t.field("cullingMask", &Camera::cullingMask);
    t.field("depth", &Camera::depth);
    t.field("rect", &Camera::rect);
    // Bound to the setter, unlike the fields above, so that a change also updates the
    // registration.
    t.property("enabled", &Camera::setEnabled);
}

RenderSystem* Camera::system() const {
    return engine().system<RenderSystem>();
}

void Camera::setEnabled(bool on) {
    enabled_ = on;
    updateRegistration();
}

void Camera::onActiveChanged(bool) {
    updateRegistration();
}

void Camera::onDetach() {
    if (registered_) {
        if (RenderSystem* s = system()) s->removeCamera(*this);
    }
    // Cleared even when the system is already gone.
    registered_ = false;
}

void Camera::updateRegistration() {
    // Before attachment setEnabled() only stores the flag; onAttach() does not register either, so
    // the camera joins at the next activation or enable change.
    if (!attached_) return;
    // Only cameras that draw every frame join the system's list; on-demand ones render().
    const bool want = enabled_ && gameObject().activeInHierarchy();
    if (want == registered_) return;
    RenderSystem* s = system();
    // Leaves registered_ as it was, so a later call tries again.
    if (!s) return;
    if (want)
        s->addCamera(*this);
    else
        s->removeCamera(*this);
    registered_ = want;
}

// A positive set value wins. Otherwise rect counts too: the left half of a 1920x1080 target is
// 960x1080, giving about 0.89.
float Camera::aspect() const {
    if (aspect_ > 0.0f) return aspect_;
    const float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    return h > 0.0f ? w / h : 1.0f;
}

int Camera::pixelWidth() const {
    int w = 0;
    if (targetTexture)
        w = targetTexture->width();
    else if (RenderSystem* s = system())
        w = s->screenWidth();
    // At least 1, even without a render system, because aspect() and screenPointToRay() divide by
    // these sizes.
    return std::max(1, static_cast<int>(w * rect.z));
}

int Camera::pixelHeight() const {
    int h = 0;
    if (targetTexture)
        h = targetTexture->height();
    else if (RenderSystem* s = system())
        h = s->screenHeight();
    return std::max(1, static_cast<int>(h * rect.w));
}

glm::mat4 Camera::worldToCameraMatrix() const {
    if (customView_) return view_;
    const Transform& t = transform();
    return makeWorldToCamera(t.position(), glm::mat3_cast(t.rotation()));
}

void Camera::setWorldToCameraMatrix(const glm::mat4& m) {
    view_ = m;
    customView_ = true;
}

glm::mat4 Camera::projectionMatrix() const {
    // A set projection ignores later changes to the field of view, the clip planes and the aspect.
    if (customProjection_) return projection_;
    return orthographic ? makeOrthographic(orthographicSize, aspect(), nearClipPlane, farClipPlane)
                        : makePerspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

void Camera::setProjectionMatrix(const glm::mat4& m) {
    projection_ = m;
    customProjection_ = true;
}

glm::mat4 Camera::calculateObliqueMatrix(const glm::vec4& clipPlane) const {
    // Starts from the projection in force; if an oblique result has been set on this camera, reset
    // it before calculating the next.
    return makeObliqueProjection(projectionMatrix(), clipPlane);
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    const glm::vec4 viewPos = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix() * viewPos;
    // Keeps the division finite for points in the camera's own plane.
    const float w = std::abs(clip.w) > 1e-8f ? clip.w : 1e-8f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    // Dividing by rect.z recovers the full target width. With rect.x and rect.z both 0.5 on 1920
    // pixels, the viewport is 960 wide and starts at 960, so its centre lands at 1440.
    const float x = rect.x * (pixelWidth() / std::max(rect.z, 1e-6f)) + (ndc.x * 0.5f + 0.5f) * pixelWidth();
    const float y = rect.y * (pixelHeight() / std::max(rect.w, 1e-6f)) + (ndc.y * 0.5f + 0.5f) * pixelHeight();
    return {x, y, -viewPos.z};
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen) const {
    const Ray ray = screenPointToRay(glm::vec2(screen));
    const glm::vec3 forward = glm::vec3(glm::inverse(worldToCameraMatrix()) * glm::vec4(0, 0, -1, 0));
    const float along = glm::dot(ray.direction, glm::normalize(forward));
    // A slanted ray must run further to gain the same depth: at 60 degrees off the axis, along is
    // 0.5 and the length doubles.
    return ray.origin + ray.direction * (screen.z / (std::abs(along) > 1e-6f ? along : 1e-6f));
}

Ray Camera::screenPointToRay(const glm::vec2& screen) const {
    const float originX = rect.x * (pixelWidth() / std::max(rect.z, 1e-6f));
    const float originY = rect.y * (pixelHeight() / std::max(rect.w, 1e-6f));
    const glm::vec2 ndc((screen.x - originX) / pixelWidth() * 2.0f - 1.0f,
                        (screen.y - originY) / pixelHeight() * 2.0f - 1.0f);
    // Unprojecting one pixel at both clip depths serves perspective and orthographic views alike;
    // the origin therefore lies on the near plane, not at the camera.
    const glm::mat4 inverse = glm::inverse(projectionMatrix() * worldToCameraMatrix());
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    Ray ray;
    ray.origin = glm::vec3(nearPoint);
    ray.direction = glm::normalize(glm::vec3(farPoint - nearPoint));
    return ray;
}

void Camera::render() {
    // Does not look at enabled_, so disabled cameras can draw on demand.
    if (RenderSystem* s = system()) s->renderCamera(*this);
}

Camera* Camera::current() {
    Engine* engine = Engine::currentOrNull();
    RenderSystem* s = engine ? engine->system<RenderSystem>() : nullptr;
    return s ? s->currentCamera() : nullptr;
}

Camera* Camera::main() {
    Engine* engine = Engine::currentOrNull();
    RenderSystem* s = engine ? engine->system<RenderSystem>() : nullptr;
    return s ? s->mainCamera() : nullptr;
}

}  // namespace cc
