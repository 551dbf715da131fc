#pragma once
// Keeps its object turned as the main camera is, so that a 3D text on it (a
// bird's label) reads the right way round from wherever its parent turns.
#include "platform/core/behaviour.h"

namespace cc {

class FaceCamera : public Behaviour {
public:
    void onFrame() override;
};

}  // namespace cc
