#pragma once
// A level kind's ball pool as its neighbours see it: the class-wide fields the
// ball counter, the bonus-ball pickups and the walking cannon read and write,
// so that one piece of code serves the standard and the photo pool.
#include "platform/core/class_wide.h"
#include "platform/core/game_object.h"

namespace cc {

struct BallPoolView {
    ClassWide<int>* ballsLeft;
    ClassWide<int>* ballsAtStart;         // when the stream started: the counter's half-way warning
    ClassWide<bool>* counting;            // each shot uses up a ball (not while fast fire runs)
    ClassWide<bool>* started;             // the stream has started, so the budget is set
    ClassWide<Handle<GameObject>>* pool;  // the pool object
    int ballsPerBox;                      // the budget a box gives
};

extern const BallPoolView kStandardBallPool;
extern const BallPoolView kPhotoBallPool;

}  // namespace cc
