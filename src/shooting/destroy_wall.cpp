#include "platform/anim/animator.h"
#include "platform/core/registry.h"
#include "platform/physics/rigid_body.h"
#include "shooting/boxes_count.h"

namespace cc {

void IfDestroyWall::onStart() {
    tr = &gameObject();
    GameObject* parent = gameObject().parent();
    GameObject* grandparent = parent ? parent->parent() : nullptr;
    GetAnimator = grandparent ? grandparent->getComponent<Animator>() : nullptr;
    rb = gameObject().getComponent<RigidBody>();
}

// The last piece left falls on its own: the group's animation must not carry it any more.
void IfDestroyWall::onFrame() {
    GameObject& wall = gameObject();
    if (wall.childCount() != 1) return;
    GameObject* piece = wall.child(0);
    piece->setActive(true);
    if (auto* animator = dynamic_cast<Animator*>(GetAnimator.get())) animator->enabled = false;
    piece->setParent(nullptr, true);
}

CC_REGISTER_COMPONENT(IfDestroyWall) {}

}  // namespace cc
