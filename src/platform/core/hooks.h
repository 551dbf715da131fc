#pragma once
// Delivery of collision events to an object's behaviours. Systems call these
// after their step; each behaviour that is active and enabled gets the hook.
// A hook may deactivate or destroy objects: delivery checks again before each
// call and stops once the object is gone.
#include "platform/core/contact.h"

namespace cc {

class GameObject;
class Collider;

void dispatchContact(GameObject& object, const Contact& contact);
void dispatchTriggerEnter(GameObject& object, Collider& other);
void dispatchTriggerExit(GameObject& object, Collider& other);

}  // namespace cc
