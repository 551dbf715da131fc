/*
 * Resumes a lost game by giving the reserve to whichever ball pool the level has. Creation
 * publishes the resume window for others to reach.
 */
#include "shooting/resume_with_balls.h"

#include <spdlog/spdlog.h>

#include "photo/photo_pool.h"
#include "platform/core/registry.h"
#include "shooting/pool_balls.h"

namespace cc {

void PlusBallsControl::onCreate() {
    ResumeWindow = gameObject().child(0);
    if (!ResumeWindow.get()) spdlog::warn("Lose: resume panel \"{}\" has no resume window at child 0",
                                          gameObject().name());
}

void PlusBallsControl::ResumeGameWithPlusBonusBalls() {
    // A tr handle that resolves tells which kind of level is loaded; the standard pool is tried
    // first, and only one pool is resumed.
    if (poolBalls::tr.get()) {
        poolBalls::AddBallsCount();
        return;
    }
    if (PoolBallsPhotoLevel::tr.get()) {
        PoolBallsPhotoLevel::AddBallsCount();
        return;
    }
    spdlog::warn("Lose: the level has no ball pool; the resume is left undone");
}

}  // namespace cc

using cc::PlusBallsControl;
CC_REGISTER_COMPONENT(PlusBallsControl) {
    t.op("ResumeGameWithPlusBonusBalls", &PlusBallsControl::ResumeGameWithPlusBonusBalls);
}
