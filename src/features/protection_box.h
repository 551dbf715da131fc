#pragma once
// Boxes that take hits from balls of any colour and count them down, with the
// hits left floating at the box (protectionBoxCountText and its twin).
//   protectionBox: starts with 1 to 19 hits and is destroyed when they run out.
//   RopeProtectionBox: hangs on its child 0 (the rope); when its hits run out
//   the rope goes and the box falls. A special ball or a bomb cuts it at once,
//   and so does the laser beam.
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

class protectionBox : public Behaviour {
public:
    int protectionBoxCount = 0;

    static constexpr int kMinHits = 1;
    static constexpr int kMaxHits = 19;

    void onStart() override;
    void onContact(const Contact& contact) override;
};

class RopeProtectionBox : public Behaviour {
public:
    int protectionBoxCount = 0;
    // Child 0 of the rope box whose start hook ran last; the laser beam cuts it.
    static inline ClassWide<Handle<GameObject>> DelChild;

    static constexpr const char* kTag = "RopeBox";

    void onStart() override;
    void onContact(const Contact& contact) override;
    // Destroys what holds the box up now: its child 0.
    void cutRope();
};

// The tags whose contacts count as hits.
inline constexpr const char* kBallTag = "ball";
inline constexpr const char* kSpecialBallTag = "DestructAllBoxesBalls";
inline constexpr const char* kBombTag = "bomb";

}  // namespace cc
