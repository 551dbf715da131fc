#pragma once
// The bomb bonus: the launcher counts down 3 real seconds with the cannon
// held, creates a bonus bomb and throws it forward; the bonus bomb goes off on
// its first contact with anything and its blast volume destroys the boxes in
// it. The same launcher throws the one-colour ball (template 1), from the
// firing point, so that it flies the stream's path. The launcher's child 0 is
// the marker shown during the countdown.
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/binding.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

class BoxCollider;
class MeshRenderer;
class RigidBody;

// What differs between the standard and the photo launcher.
struct BombLauncherKind {
    ClassWide<bool>* StartBonusShot;  // a countdown is running
    ClassWide<bool>* sharedShotFlag;  // the class-wide ShotBombBool; none where each launcher keeps its own
    bool announces;                   // announcement line 2 at the countdown
    ClassWide<bool>* standingBombsWait;  // the standing bombs' oneToch, held through the countdown; or none
    void (*hold)(bool);               // holds (true) or frees the cannon of its level kind
};

// The launcher, one per level; its forward direction is the shot's.
class BombLauncher : public Behaviour {
public:
    float Wait_3sec = 3.0f;
    float impulse = 20.0f;
    // Handed to every bomb it throws that has none of its own: the camera shake.
    BindingList onExplosion;

    static constexpr int kBombBonusLine = 2;

    explicit BombLauncher(const BombLauncherKind& kind) : kind_(kind) {}

    void onStart() override;
    void onPhysicsStep() override;
    void onDeactivate() override;

    GameObject* marker() const { return gameObject().child(0); }
    // Whether a shot of this template index is counting down now.
    bool countingDown(int index) const { return counting_ == index; }

protected:
    // The template a shot of this index makes, or none.
    virtual const std::string* templateFor(int index) const = 0;
    Routine BonusTimerCorutine(int index);

private:
    bool& shotDue() { return kind_.sharedShotFlag ? kind_.sharedShotFlag->get() : ShotBombBool_; }
    const BombLauncherKind& kind_;
    bool ShotBombBool_ = false;
    Handle<GameObject> created_;
    int counting_ = -1;  // the template index counting down, or -1
};

class ShotBonus : public BombLauncher {
public:
    // Templates by the index the caller gives; 1 is the one-colour ball.
    std::vector<std::string> BonusBombPrefab;

    // A bomb was just created and waits for its throw at the next physics step.
    static inline ClassWide<bool> ShotBombBool{false};
    // A countdown is running.
    static inline ClassWide<bool> StartBonusShot{false};
    static inline ClassWide<Handle<ShotBonus>> ShotBonusScript;
    static inline ClassWide<int> PrefabIndex{0};
    static const BombLauncherKind kKind;

    static constexpr int kOneColourBall = 1;

    ShotBonus() : BombLauncher(kKind) {}
    void onStart() override;

    void InstBonusBomb(int index);
    // Whether a shot of this template index can be made at all.
    bool hasTemplate(int index) const { return templateFor(index) != nullptr; }
    // Whether the shot can still change how the level ends. The one-colour
    // ball holds the cannon and gives the stream back after it; with no more
    // balls left than the stream has in the air at once, the level is over
    // as soon as firing resumes, before one of them lands, so the ball is
    // worth its unit then only where it finishes the level.
    bool shotCanHelp(int index) const;
    static constexpr int kBallsInTheAir = 6;  // some 1.3 s of flight at one ball each 0.218 s
    // The level's launcher, if it has one.
    static ShotBonus* level() { return ShotBonusScript.get().get(); }

protected:
    const std::string* templateFor(int index) const override;
};

// Photo levels: a single template, no announcement, and the standing photo
// bombs wait through the countdown.
class ShotBonus_PhotoLevel : public BombLauncher {
public:
    std::string BonusBombPrefab;

    static inline ClassWide<bool> StartBonusShot{false};
    static inline ClassWide<Handle<ShotBonus_PhotoLevel>> GetShotBonus_PhotoLevel;
    static const BombLauncherKind kKind;

    ShotBonus_PhotoLevel() : BombLauncher(kKind) {}
    void onStart() override;

    // The photo bomb button's press.
    void InstBonusBomb() { startRoutine(BonusTimerCorutine(0)); }

protected:
    const std::string* templateFor(int index) const override;
};

// What differs between the standard and the photo bonus bomb.
struct BlastBombKind {
    const char* boxLayer;  // the boxes its blast destroys
    void (*hold)(bool);    // the cannon it frees after the blast
};

class BlastBomb : public Behaviour {
public:
    bool OneShot = true;
    Handle<RigidBody> rb;
    Handle<BoxCollider> ColliderBox;
    Handle<MeshRenderer> Mesh;
    float Wait_0_1sec = 0.1f;
    // Run when the bomb goes off: the camera shake.
    BindingList onExplosion;

    static constexpr size_t kExplosionChild = 0;

    explicit BlastBomb(const BlastBombKind& kind) : kind_(kind) {}

    void onCreate() override;
    void onContact(const Contact& contact) override;
    void onTriggerEnter(Collider& other) override;
    void onDeactivate() override;

private:
    Routine ExplosionBonusBomb();
    const BlastBombKind& kind_;
    bool blastOpen_ = false;
    bool holding_ = true;  // the launcher held the cannon for it
};

class BonusBomb : public BlastBomb {
public:
    static const BlastBombKind kKind;
    BonusBomb() : BlastBomb(kKind) {}
};

class BonusBomb_PhotoLevel : public BlastBomb {
public:
    Handle<GameObject> tr;  // its own transform, taken at start
    static const BlastBombKind kKind;

    BonusBomb_PhotoLevel() : BlastBomb(kKind) {}
    void onStart() override { tr = Handle<GameObject>(&gameObject()); }
};

}  // namespace cc
