#pragma once
// A target that pays extra balls when a ball hits it: a floating "ball+"
// pickup, taken by its first hit, or a bonus bird tagged "bird"
// that pays on every hit and shows its running total on its 3D text. The
// balls go to the level's ball count and to the stock of bought balls a lost
// level resumes with. Once a level's pickup or bonus bird has paid, it is
// gone from every later load of that level. Written once for both level kinds.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"
#include "shooting/ball_pool.h"

namespace cc {

class Text;
class TextMesh;

// What differs between the standard pickups and the photo levels' ones.
struct BonusBallsKind {
    int ballsPerHit;
    const BallPoolKind* pool;     // whose balls left a hit adds to
    const char* totalKey;         // the persisted total a hit adds to
    bool totalIsReserve;          // that total is the resume reserve, shown on the HUD
    const char* pickupKeySuffix;  // after the scene name: this level's "ball+" pickup was taken
    const char* birdKeySuffix;    // after the scene name: this level's bonus bird was hit
    ClassWide<int>* payouts;
    ClassWide<int>* paidBalls;
};

class BonusBallsTarget : public Behaviour {
public:
    std::string nameScene;
    int countPlus = 0;
    Handle<GameObject> tr;               // a bonus bird's child 2, its text holder
    Handle<TextMesh> GetTextMesh;        // the 3D text on it
    Handle<Text> GetTextContBonusBalls;  // the HUD text with the running total; scene

    static constexpr const char* kPickupTag = "ball+";
    static constexpr const char* kBirdTag = "bird";
    // The stock of bought balls a lost level resumes with.
    static constexpr const char* kReserveKey = "PrefsBallsCountPlusInt";
    static constexpr size_t kTextChild = 2;

    void onStart() override;
    void onContact(const Contact& contact) override;

    // The key that marks this level's pickup (or bonus bird) as taken.
    std::string takenKey() const;

protected:
    explicit BonusBallsTarget(const BonusBallsKind& kind) : kind_(kind) {}

private:
    bool paysFor(GameObject& ball);
    void payOut();

    const BonusBallsKind& kind_;
    // The physics step of the first payout of a "ball+" pickup: only balls of
    // that step share it; it is gone at the end of the frame.
    uint64_t takenStep_ = 0;
    bool taken_ = false;
    uint64_t paidStep_ = 0;
    std::vector<Handle<GameObject>> paidThisStep_;
};

class plusBalls : public BonusBallsTarget {
public:
    static constexpr int kBallsPerHit = 5;
    static constexpr const char* kPickupKeySuffix = "_";
    static constexpr const char* kBirdKeySuffix = "_BirdPrefsKey";

    // Since the game started: hits that paid, and the balls they paid; a
    // level's report takes the difference over the level.
    static inline ClassWide<int> Payouts{0};
    static inline ClassWide<int> PaidBalls{0};
    static const BonusBallsKind kKind;

    plusBalls() : BonusBallsTarget(kKind) {}
};

// Photo levels: three balls a hit to the photo pool, counted in a total of
// their own that nothing reads, so the resume reserve is not touched.
class PlusBallsPhotoLevel : public BonusBallsTarget {
public:
    static inline ClassWide<int> Payouts{0};
    static inline ClassWide<int> PaidBalls{0};
    static const BonusBallsKind kKind;

    PlusBallsPhotoLevel() : BonusBallsTarget(kKind) {}
};

}  // namespace cc
