#pragma once
// Marks a scene whose arrow keys aim (a level's canvas): while its object is active, the game
// runs and a finger could go down on the view, the arrows aim; otherwise they move the UI focus.
#include "platform/core/component.h"

namespace cc {

class Engine;

class ArrowKeysAim : public Component {};

// An active ArrowKeysAim is in the scene.
bool sceneAimsByArrows(Engine& engine);

}  // namespace cc
