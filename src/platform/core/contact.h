#pragma once
#include <glm/glm.hpp>

namespace cc {

class Collider;
class GameObject;

// What a behaviour learns when its object begins touching another collider.
// The collider and object are the other side's.
struct Contact {
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 relativeVelocity{0.0f};
};

}  // namespace cc
