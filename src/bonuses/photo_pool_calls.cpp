#include "bonuses/photo_pool_calls.h"

#include <spdlog/spdlog.h>

namespace cc {

namespace {
// The photo levels' pool is not in this build yet: the calls say so and change nothing.
void noPhotoPool(const char* what) {
    spdlog::warn("Bonus: the photo levels' ball pool is not in this build; {} changes nothing", what);
}
}  // namespace

void photoPoolFastFire() { noPhotoPool("fast fire"); }
void photoPoolPickupFastFire() { noPhotoPool("the fast-fire pickup"); }
void photoPoolNormalRate() { noPhotoPool("the end of fast fire"); }

}  // namespace cc
