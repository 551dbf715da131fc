#pragma once
// What the autoplayer knows of boxes that a ball of any colour wears down:
// protected boxes, and rope boxes while their rope still holds them (a
// falling one breaks where it lands without help).
#include <vector>

namespace cc {

class Engine;
class GameObject;

// Adds every such box of the scene to `targets`.
void addToughBoxes(Engine& engine, std::vector<GameObject*>& targets);

}  // namespace cc
