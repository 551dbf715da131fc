/*
 * Passes the photo bonuses' requests to the photo pool's class-wide state, where the rate and the
 * counting have to change together.
 */
#include "bonuses/photo_pool_calls.h"

#include "photo/photo_pool.h"

namespace cc {

void photoPoolFastFire() { PoolBallsPhotoLevel::FrequencyFunc(); }

void photoPoolPickupFastFire() {
    PoolBallsPhotoLevel::BallsCountBool = false;
    PoolBallsPhotoLevel::BallsFrequency = PoolBallsPhotoLevel::kFastFrequency;
}

void photoPoolNormalRate() {
    PoolBallsPhotoLevel::BallsFrequency = PoolBallsPhotoLevel::kNormalFrequency;
    PoolBallsPhotoLevel::BallsCountBool = true;
}

}  // namespace cc
