#include "presentation/camera_control.h"

// Stand-in so the camera links until the level clock's own file replaces this one.
namespace cc {

void CameraControl::onStart() {}
void CameraControl::RestartCorut() {}
Routine CameraControl::clockRoutine() { co_return; }

}  // namespace cc
