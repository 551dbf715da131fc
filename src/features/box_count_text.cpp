/*
 * Shows a box's remaining hits as floating text, with one body of code for both box types. Two
 * paths run side by side: the TextBox routine rewrites the number at intervals, while onFrame
 * places the text anew each frame, at the distance from the box that onStart measured once.
 */
#include "features/box_count_text.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/effects/text_mesh.h"
#include "platform/render/camera.h"

namespace cc {

template <class Box>
void BoxCountText<Box>::onStart() {
    // Where the scene put it, in world units from the box's centre.
    if (GameObject* box = gameObject().parent())
        floatDistance_ = glm::distance(transform().position(), box->transform().position());
    RestartCorut();
}

template <class Box>
Routine BoxCountText<Box>::TextBox() {
    for (;;) {
        co_await WaitSeconds{TextBoxCorut};
        // Fetched anew after each wait, because the box may be destroyed while the routine sleeps.
        Box* box = protectionBox.get();
        if (!box) co_return;
        if (TextMesh* text = textObj.get()) text->setText(std::to_string(box->protectionBoxCount));
    }
}

template <class Box>
void BoxCountText<Box>::onFrame() {
    Camera* camera = Camera::main();
    GameObject* box = gameObject().parent();
    if (!camera || !box) return;
    const Transform& eye = camera->transform();
    const glm::vec3 centre = box->transform().position();
    glm::vec3 toEye = eye.position() - centre;
    const float d = glm::length(toEye);
    // With the camera at the box's centre there is no direction to divide out, so +Z stands in.
    toEye = d > 1e-4f ? toEye / d : glm::vec3(0.0f, 0.0f, 1.0f);
    // Parallel to the screen: the text's +Z, from which it reads, points back at the camera.
    transform().setPose(centre + toEye * floatDistance_, eye.rotation());
}

// The member bodies are visible only here, so a further box type needs its own line.
template class BoxCountText<protectionBox>;
template class BoxCountText<RopeProtectionBox>;

}  // namespace cc

namespace cc {
namespace {
template <class T>
void describeCountText(TypeBuilder<T>& t) {
    t.template field<Handle<TextMesh>>("textObj", &T::textObj);
    t.template field<Handle<typename T::BoxType>>("protectionBox", &T::protectionBox);
    t.template field<float>("TextBoxCorut", &T::TextBoxCorut, FieldRange::above(0));
    t.op("RestartCorut", &T::RestartCorut);
}
}  // namespace
}  // namespace cc

using namespace cc;
CC_REGISTER_COMPONENT(protectionBoxCountText) { describeCountText(t); }
CC_REGISTER_COMPONENT(RopeProtectionBoxCountText) { describeCountText(t); }
