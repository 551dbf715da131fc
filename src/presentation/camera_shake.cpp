/*
 * Adds a random offset to the camera's resting local position each frame, and the offset shrinks
 * to nothing as the time runs out. The state is class-wide, so the static Shake calls need no
 * instance: they store the request and onFrame plays it.
 */
#include "presentation/camera_shake.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace cc {

namespace {
// Draws points in the cube until one falls inside the sphere, which takes about two tries on
// average.
glm::vec3 randomInsideUnitSphere(Random& random) {
    for (;;) {
        const glm::vec3 p(random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}
}  // namespace

void CameraShakeScript::onStart() {
    percentComplete = 1.0f;
    // A shake cut short by leaving the last level must not move this camera.
    elapsed = 0.0f;
    // With both times at 0, onFrame returns at once until a Shake call sets a duration.
    i_Duration = 0.0f;
    tr = &gameObject();
}

void CameraShakeScript::Shake(float duration, float power) { Shake(duration, power, XYZ); }

void CameraShakeScript::Shake(float duration, float power, ShakeMode mode) {
    // A shake that starts during another keeps the first one's resting place.
    if (percentComplete == 1.0f)
        if (GameObject* cam = tr.get().get()) originalPos = cam->transform().localPosition();
    i_Mode = mode;
    elapsed = 0.0f;
    i_Duration = duration;
    i_Power = power;
}

void CameraShakeScript::shakeFromData(const std::vector<OpArg>& args) {
    if (args.size() < 2) return;
    ShakeMode mode = XYZ;
    if (args.size() > 2) {
        // The modes run from 0 to 5, so 3 becomes XY, while 6 is logged and shakes as XYZ.
        if (args[2].i >= OnlyX && args[2].i <= XYZ)
            mode = static_cast<ShakeMode>(args[2].i);
        else
            spdlog::warn("Camera: shake mode {} is unknown, shaking every axis", args[2].i);
    }
    Shake(args[0].f, args[1].f, mode);
}

glm::vec3 CameraShakeScript::keepModeAxes(glm::vec3 v, ShakeMode mode) {
    const bool x = mode == OnlyX || mode == XY || mode == XZ || mode == XYZ;
    const bool y = mode == OnlyY || mode == XY || mode == XYZ;
    const bool z = mode == OnlyZ || mode == XZ || mode == XYZ;
    return glm::vec3(x ? v.x : 0.0f, y ? v.y : 0.0f, z ? v.z : 0.0f);
}

void CameraShakeScript::onFrame() {
    if (elapsed >= i_Duration) return;
    elapsed += time().delta;
    // The clamp makes the last frame exactly 1, so its offset is zero and the camera lands on
    // originalPos; Shake tests for that same 1. At 0.25 s of a 0.5 s shake with power 0.2, the
    // offset is at most 0.1.
    percentComplete = std::clamp(elapsed / i_Duration, 0.0f, 1.0f);
    const glm::vec3 v = randomInsideUnitSphere(Engine::current().random()) * i_Power.get() * (1.0f - percentComplete);
    GameObject* cam = tr.get().get();
    if (!cam) cam = &gameObject();
    cam->transform().setLocalPosition(originalPos.get() + keepModeAxes(v, i_Mode));
}

CC_REGISTER_COMPONENT(CameraShakeScript) {
    using K = OpArg::Kind;
    t.op("Shake", &CameraShakeScript::shakeFromData, {K::Float, K::Float, K::Int}, 2);
}

}  // namespace cc
