/*
 * Looks up fixed children of the cannon by index and keeps them in class-wide handles, so
 * reordering the children in the scene changes what gets published.
 */
#include "shooting/cannon_ball_control.h"

#include "platform/core/registry.h"

namespace cc {

void CannonBallControl::onStart() {
    GameObject& o = gameObject();
    PointPoolSpheres = Handle<GameObject>(o.child(0));
    CameraCannon = Handle<GameObject>(o.child(1));
    // Without a child 3 the laser handle is simply left empty.
    GameObject* head = o.child(3);
    LaserCannon = Handle<GameObject>(head ? head->child(6) : nullptr);
}

void SpheresControl::onCreate() { Spheres = Handle<GameObject>(gameObject().child(0)); }

}  // namespace cc

using cc::CannonBallControl;
using cc::SperesControl;
using cc::SpheresControl;
CC_REGISTER_COMPONENT(CannonBallControl) {}
CC_REGISTER_COMPONENT(SpheresControl) {}
CC_REGISTER_COMPONENT(SperesControl) {}
