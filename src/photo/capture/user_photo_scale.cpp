/*
 * Fits a new photo to the frame by growing it until it touches a trigger. The class-wide
 * ScaleUserPhoto links the two sides: UserPhotoScale sets it on creation and grows the quad while
 * it holds, and UserPhotoControl clears it on contact. PhotoFrameFit keeps the trigger bars on the
 * frame's edges as the camera sees them.
 */
#include "photo/capture/user_photo_scale.h"

#include <spdlog/spdlog.h>

#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

namespace cc {

namespace {
constexpr float kSpeck = 0.001f;
// Starting from 0.001, 38 steps bring the photo back to its first scale: 1.2^38 is about 1020.
constexpr float kGrowth = 1.2f;

void scaleFace(Transform& t, float k) {
    // x and y change by the same factor, which keeps the picture's shape; z is left alone.
    const glm::vec3 s = t.localScale();
    t.setLocalScale({s.x * k, s.y * k, s.z});
}
}  // namespace

void UserPhotoScale::onCreate() {
    ScaleUserPhoto = true;
    scaleFace(gameObject().transform(), kSpeck);
}

void UserPhotoScale::onPhysicsStep() {
    if (ScaleUserPhoto) scaleFace(gameObject().transform(), kGrowth);
}

void UserPhotoControl::onTriggerEnter(Collider&) {
    UserPhotoScale::ScaleUserPhoto = false;
    spdlog::debug("s");
}

void PhotoFrameFit::onFrame() {
    RectTransform* rect = rectObjEtalonScreen.get();
    Camera* lens = cam.get();
    if (!rect || !lens || !rect->laidOut()) return;
    const UiRect& r = rect->screenRect();
    // The frame's distance along the camera's forward axis, so both corners are unprojected into
    // the frame's own plane.
    const float depth = glm::dot(gameObject().transform().position() - lens->gameObject().transform().position(),
                                 lens->gameObject().transform().forward());
    const glm::vec3 lo = lens->screenToWorldPoint({r.min.x, r.min.y, depth});
    const glm::vec3 hi = lens->screenToWorldPoint({r.max.x, r.max.y, depth});
    const glm::vec3 mid = (lo + hi) * 0.5f;
    const glm::vec3 half = glm::abs(hi - lo) * 0.5f;
    const float w = barWidth;
    // Each bar lies just outside its edge, so a photo that fits touches it as it grows past.
    const glm::vec3 places[4] = {{lo.x - w * 0.5f, mid.y, mid.z}, {hi.x + w * 0.5f, mid.y, mid.z},
                                 {mid.x, lo.y - w * 0.5f, mid.z}, {mid.x, hi.y + w * 0.5f, mid.z}};
    // With lo.x = -100, half.y = 50 and w = 6, the left bar is centred on -103, spans -106 to -100
    // and is 100 + 12 = 112 high. The extra 2 * w makes the bars meet at the corners.
    const glm::vec3 sizes[4] = {{w, half.y * 2 + 2 * w, w * 8}, {w, half.y * 2 + 2 * w, w * 8},
                                {half.x * 2 + 2 * w, w, w * 8}, {half.x * 2 + 2 * w, w, w * 8}};
    for (size_t i = 0; i < 4; ++i) {
        GameObject* bar = gameObject().child(i);
        if (!bar) continue;
        bar->transform().setPosition(places[i]);
        if (auto* box = bar->getComponent<BoxCollider>(); box && box->size() != sizes[i]) box->setSize(sizes[i]);
    }
}

CC_REGISTER_COMPONENT(UserPhotoScale) {}
CC_REGISTER_COMPONENT(UserPhotoControl) {}
CC_REGISTER_COMPONENT(PhotoFrameFit) {
    t.field("rectObjEtalonScreen", &PhotoFrameFit::rectObjEtalonScreen);
    t.field("cam", &PhotoFrameFit::cam);
    t.field("barWidth", &PhotoFrameFit::barWidth, FieldRange::above(0));
}

}  // namespace cc
