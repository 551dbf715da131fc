// The level clock of the level camera: real seconds since the level started,
// so pauses and the lose window count towards the rating.
#include "presentation/camera_control.h"

namespace cc {

namespace {
constexpr float kClockTick = 1.0f;  // real seconds per tick
}  // namespace

void CameraControl::onStart() {
    startRoutine(clockRoutine());
    TimeLevel = 0.0f;
}

void CameraControl::RestartCorut() { startRoutine(clockRoutine()); }

Routine CameraControl::clockRoutine() {
    co_await WaitRealSeconds{kClockTick};
    TimeLevel += 1.0f;
    startRoutine(clockRoutine());
}

}  // namespace cc
