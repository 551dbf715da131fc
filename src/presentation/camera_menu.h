#pragma once
// The menu camera: widens its view on a tall screen; the menu runs at full
// speed and 60 frames a second.
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

namespace cc {

class Camera;

class cameraMenu : public Behaviour {
public:
    Handle<Camera> cam;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
};

}  // namespace cc
