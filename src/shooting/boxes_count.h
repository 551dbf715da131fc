#pragma once
// The box census: the root of a level's boxes counts what is left. Units
// count themselves in (start hook) and out (when their box child is gone).
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"

namespace cc {

class BoxesCount : public Behaviour {
public:
    static inline ClassWide<int> _BoxesCount{0};
    static inline ClassWide<int> StartCountBoxes{0};
    static inline ClassWide<int> RedBoxesCount{0};
    static inline ClassWide<int> GreenBoxesCount{0};
    static inline ClassWide<int> BlueBoxesCount{0};
    static inline ClassWide<int> StoneBoxesCount{0};
    static inline ClassWide<int> PhotoLevelBoxesCount{0};
    static inline ClassWide<std::string> NameBoxes;

    static constexpr const char* kStandardRoot = "allBoxes";
    static constexpr const char* kPhotoRoot = "allBoxes_PhotoLevel";

    void onCreate() override;
    void onFrame() override;

private:
    void recount();
};

// One destructible box unit: its coloured box child and an inactive
// replacement child (the ruins) at SetActiveChild.
class ifDestroyChildrenObj : public Behaviour {
public:
    Handle<GameObject> tr;
    int DestroyChildCount = 1;
    int SetActiveChild = 0;
    float destroyDelay = 0.2f;

    void onStart() override;
    void onFrame() override;

private:
    bool countedOut_ = false;
    int framesSinceFallCheck_ = 0;
};

// Detaches its object (keeping the world pose) and destroys it 10 s later.
class DeatrojObj : public Behaviour {
public:
    float lifetime = 10.0f;
    void onStart() override;
};

// A wall piece: when its object has exactly one child left, that child is
// released and the grandparent's animator stops.
class IfDestroyWall : public Behaviour {
public:
    Handle<GameObject> tr;
    Handle<Component> GetAnimator;
    Handle<Component> rb;
    void onStart() override;
    void onFrame() override;
};

// A short-lived effect: destroys its object 0.5 s after start.
class DestroyBlink : public Behaviour {
public:
    float lifetime = 0.5f;
    void onStart() override;
};

// Knock-down levels: the boxes to push into the goal, and the goal trigger.
class KnockDownBoxesChildCount : public Behaviour {
public:
    static inline ClassWide<int> KnockBoxesCount{0};
    void onStart() override;
};

class KnockDownBoxesCount : public Behaviour {
public:
    int KnockDownBoxCount = 0;
    void onTriggerEnter(Collider& other) override;
};

}  // namespace cc
