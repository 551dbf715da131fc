#include "shooting/ball_pool_view.h"

#include "shooting/pool_balls.h"

namespace cc {

namespace {
// The photo levels' pool is not in the game yet; until it is, its view reads
// these, which nothing but that view and the tests write.
ClassWide<int> photoBallsLeft{0};
ClassWide<int> photoBallsAtStart{0};
ClassWide<bool> photoBallsCounting{true};
ClassWide<bool> photoStreamStarted{false};
ClassWide<Handle<GameObject>> photoPool;
constexpr int kPhotoBallsPerBox = 9;
}  // namespace

const BallPoolView kStandardBallPool{&poolBalls::BallsCount, &poolBalls::BallsCountForText, &poolBalls::BallsCountBool,
                                     &poolBalls::StartBalls, &poolBalls::tr,       poolBalls::kBallsPerBox};

const BallPoolView kPhotoBallPool{&photoBallsLeft,     &photoBallsAtStart, &photoBallsCounting,
                                  &photoStreamStarted, &photoPool,         kPhotoBallsPerBox};

}  // namespace cc
