/*
 * Compares the box root's name, exactly and with case, against the two names BoxesCount holds;
 * runningBallPool then treats Other like Standard.
 */
#include "shooting/level_kind.h"

#include "photo/photo_pool.h"
#include "shooting/boxes_count.h"
#include "shooting/pool_balls.h"

namespace cc {

LevelKind levelKindOfBoxRoot(const std::string& rootName) {
    if (rootName == BoxesCount::kStandardRoot) return LevelKind::Standard;
    if (rootName == BoxesCount::kPhotoRoot) return LevelKind::Photo;
    return LevelKind::Other;
}

LevelKind runningLevelKind() { return levelKindOfBoxRoot(BoxesCount::NameBoxes.get()); }

const BallPoolKind& runningBallPool() { return photoLevelRunning() ? PoolBallsPhotoLevel::kKind : poolBalls::kKind; }

}  // namespace cc
