#pragma once
// The number floating at a protected or rope box: the hits it has left,
// written every 0.3 s of scaled time (the first 0.3 s after start). It floats
// between the box and the camera and faces the camera, so it reads from
// wherever the box turns. It goes with its box, of which it is a child; a
// number whose box is gone stops.
#include <string>

#include <glm/glm.hpp>

#include "features/protection_box.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

namespace cc {

class TextMesh;

template <class Box>
class BoxCountText : public Behaviour {
public:
    using BoxType = Box;
    Handle<TextMesh> textObj;
    Handle<Box> protectionBox;
    float TextBoxCorut = 0.3f;

    void onStart() override;
    void onFrame() override;
    // Starts the refresh loop again.
    void RestartCorut() { startRoutine(TextBox()); }

private:
    Routine TextBox();
    float floatDistance_ = 0.0f;
};

class protectionBoxCountText : public BoxCountText<protectionBox> {};
class RopeProtectionBoxCountText : public BoxCountText<RopeProtectionBox> {};

}  // namespace cc
