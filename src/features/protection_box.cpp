/*
 * Counts hits down on contact and acts on the one that finds the count at 1: one box destroys
 * itself, the other its rope.
 */
#include "features/protection_box.h"

#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "presentation/audio_control.h"

namespace cc {

void protectionBox::onStart() {
    // The upper bound is exclusive, hence the + 1 to make 19 possible.
    protectionBoxCount = engine().random().range(kMinHits, kMaxHits + 1);
}

void protectionBox::onContact(const Contact& contact) {
    GameObject* other = contact.object;
    if (!other || (other->tag() != kBallTag && other->tag() != kSpecialBallTag)) return;
    // A special ball is one hit, like any ball.
    if (protectionBoxCount-- != 1) return;
    AudioControl::AudioShotFunc();
    engine().destroy(&gameObject());
}

void RopeProtectionBox::onStart() { DelChild = Handle<GameObject>(gameObject().child(0)); }

void RopeProtectionBox::cutRope() {
    // Looked up afresh, as DelChild is shared by the class and may hold another box's rope.
    GameObject* rope = gameObject().child(0);
    if (!rope) return;
    engine().destroy(rope);
}

void RopeProtectionBox::onContact(const Contact& contact) {
    GameObject* other = contact.object;
    if (!other) return;
    // Later ball hits take the count below 0 and change nothing else.
    if (other->tag() == kBallTag && protectionBoxCount-- == 1) {
        spdlog::info("Boxes: the rope of \"{}\" is worn through", gameObject().name());
        cutRope();
    }
    if (other->tag() == kSpecialBallTag || other->tag() == kBombTag) cutRope();
}

}  // namespace cc

using namespace cc;
CC_REGISTER_COMPONENT(protectionBox) { t.field("protectionBoxCount", &protectionBox::protectionBoxCount); }
CC_REGISTER_COMPONENT(RopeProtectionBox) { t.field("protectionBoxCount", &RopeProtectionBox::protectionBoxCount); }
