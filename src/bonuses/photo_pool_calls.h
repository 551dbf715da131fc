#pragma once
// What the photo twins of the bonuses ask of the photo levels' ball pool, in
// one place: the pool's own class is reached from here and nowhere else.

namespace cc {

// Fast rate without counting, the pool's own way (`PoolBallsPhotoLevel::FrequencyFunc()`).
void photoPoolFastFire();
// The pickup's way: counting off and the fast rate set directly.
void photoPoolPickupFastFire();
// Back to the normal rate, counting on.
void photoPoolNormalRate();

}  // namespace cc
