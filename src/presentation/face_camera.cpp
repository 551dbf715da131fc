#include "presentation/face_camera.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/render/camera.h"

namespace cc {

// Parallel to the screen: a text's +Z, from which it reads, points back at the camera.
void FaceCamera::onFrame() {
    if (Camera* camera = Camera::main()) transform().setRotation(camera->transform().rotation());
}

}  // namespace cc

using cc::FaceCamera;
CC_REGISTER_COMPONENT(FaceCamera) {}
