#pragma once
// A target that pays extra balls when a ball hits it: a floating "ball+"
// pickup, taken by its first hit, or a bonus bird tagged "bird"
// that pays on every hit and shows its running total on its 3D text. The
// balls go to the level's ball count and to the stock of bought balls a lost
// level resumes with. Once a level's pickup or bonus bird has paid, it is
// gone from every later load of that level.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

class Text;
class TextMesh;

class plusBalls : public Behaviour {
public:
    std::string nameScene;
    int countPlus = 0;
    Handle<GameObject> tr;               // a bonus bird's child 2, its text holder
    Handle<TextMesh> GetTextMesh;        // the 3D text on it
    Handle<Text> GetTextContBonusBalls;  // the HUD text with the running total; scene

    static constexpr int kBallsPerHit = 5;
    static constexpr const char* kPickupTag = "ball+";
    static constexpr const char* kBirdTag = "bird";
    static constexpr const char* kPickupKeySuffix = "_";
    static constexpr const char* kBirdKeySuffix = "_BirdPrefsKey";
    static constexpr const char* kReserveKey = "PrefsBallsCountPlusInt";
    static constexpr size_t kTextChild = 2;

    // Since the game started: hits that paid, and the balls they paid; a
    // level's report takes the difference over the level.
    static inline ClassWide<int> Payouts{0};
    static inline ClassWide<int> PaidBalls{0};

    void onStart() override;
    void onContact(const Contact& contact) override;

    // The key that marks this level's pickup (or bonus bird) as taken.
    std::string takenKey() const;

private:
    bool paysFor(GameObject& ball);
    void payOut();

    // The physics step of the first payout of a "ball+" pickup: only balls of
    // that step share it; it is gone at the end of the frame.
    uint64_t takenStep_ = 0;
    bool taken_ = false;
    uint64_t paidStep_ = 0;
    std::vector<Handle<GameObject>> paidThisStep_;
};

}  // namespace cc
