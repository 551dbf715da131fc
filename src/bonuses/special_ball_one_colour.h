#pragma once
// The one-colour special ball: the first coloured box it touches makes every
// box of that colour go, with a camera show. Like the stream's balls it may
// land on the floor and roll on into the boxes; one that rolls on without
// meeting a box is a miss. Firing is held from its throw until it is done.
#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

class Collider;
class MeshRenderer;

class SpecialBallDestructAllBoxesWithTag : public Behaviour {
public:
    bool oneTouch = true;
    Handle<Collider> colliderSpecialBallDestructAllBoxesWithTag;
    Handle<MeshRenderer> MeshRendererSpecialBallDestructAllBoxesWithTag;
    float Wait_1_sec = 1.0f;
    float Wait_1_sec_RealTime = 1.0f;
    float Wait_4_sec = 4.0f;
    float Wait_2_sec_RealTime = 2.0f;
    // A ball that never meets a coloured box or the floor (stuck on a ledge,
    // out over the fence) counts as a miss after this long, so firing returns.
    float MissAfterSeconds = 8.0f;
    // On the floor, a ball that has rolled this long (scaled) or has slowed
    // below RestingSpeed without meeting a box has missed.
    float RollSeconds = 1.5f;
    float RestingSpeed = 1.0f;

    static constexpr const char* kButtonCloneName = "SpecialBallsDestructOneColorForButton(Clone)";
    static constexpr int kMissedLine = 1;

    void onCreate() override;
    void onStart() override;
    void onActivate() override;
    void onContact(const Contact& contact) override;

private:
    Routine cameraShow();
    Routine miss();
    Routine rollOn();
    Routine missWhenLost();
    void finish();
    bool done_ = false;
    bool rolling_ = false;
};

}  // namespace cc
