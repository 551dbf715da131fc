/*
 * Keeps the standard level's stream of balls going. A colour index is drawn on a timer, the fixed
 * update hands the group at that index to the base class's step, and the frame update shows the
 * reserve, drops colours whose boxes are gone and reacts to the bonus timer. Counters and flags
 * are class-wide and reach the shared firing cycle as pointers in a kind table, so a change made
 * on either side is seen by both.
 */
#include "shooting/pool_balls.h"

#include "bonuses/bonus_timer.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/ui/text.h"
#include "presentation/canvas_control.h"
#include "presentation/hud.h"
#include "shooting/update_control.h"

namespace cc {

namespace {
// The HUD's counter says the same as the lose window, not last second's count.
void showLossOnCounter() {
    if (GameObject* hud = CanvasControl::trTextBallsCount.get().get())
        if (auto* counter = hud->getComponentInChildren<cc::TextBallsCount>()) counter->showNow();
}

BallPool* standardPool() { return poolBalls::GetPoolBalls.get().get(); }
}  // namespace

// The entries are positional, so their order has to follow the fields of BallPoolKind.
const BallPoolKind poolBalls::kKind{
    &poolBalls::BallsCount, &poolBalls::BallsCountForText, &poolBalls::shotStart, &poolBalls::StartBalls,
    &poolBalls::AddBalls, &poolBalls::BallsCountBool, &poolBalls::BallsFrequency, &poolBalls::tr,
    /*Loose=*/nullptr, &SetactiveUpdateControl::kKind, &standardPool, kBallsPerBox,
    /*oneFrameGap=*/false, /*clampAfterFlag=*/false, /*winStoresReserve=*/true,
    /*winClears=*/&SetactiveUpdateControl::UpdateEnableBool, /*endHidesPlay=*/false,
    /*lostImage=*/2, /*resumeHides=*/{2, -1}, /*lossStopsFiring=*/false, &showLossOnCounter};

void poolBalls::onCreate() {
    BallPool::onCreate();
    startRoutine(colourRoutine());
}

void poolBalls::onStart() {
    // Published before the base start, so a lookup through standardPool() made from there finds
    // this pool.
    GetPoolBalls = Handle<poolBalls>(this);
    BallPool::onStart();
}

void poolBalls::onActivate() { BallsCountBool = true; }

void poolBalls::RestartChangeColorsCorutine() { startRoutine(colourRoutine()); }

Routine poolBalls::colourRoutine() {
    for (;;) {
        // The drawn index can go stale when the list shrinks, so poolBallsFixedUpdate tests it
        // before use.
        arrayColors = engine().random().range(0, static_cast<int>(ball.size()));
        co_await WaitSeconds{colourWait};
    }
}

void poolBalls::poolBallsFixedUpdate() {
    GameObject* group = arrayColors >= 0 && static_cast<size_t>(arrayColors.get()) < ball.size()
                            ? ball[static_cast<size_t>(arrayColors.get())].get()
                            : nullptr;
    drivenStep(group, currentIndex, "poolBalls");
}

void poolBalls::removeClearedColour(const Handle<GameObject>& boxParent, const char* groupName) {
    GameObject* parent = boxParent.get();
    // A parent that no longer resolves is not taken as cleared; it must be there and have no
    // children.
    if (!parent || parent->childCount() != 0) return;
    for (size_t i = 0; i < ball.size(); ++i) {
        GameObject* g = ball[i].get();
        if (!g || g->name() != groupName) continue;
        // The last colour always stays, so the stream never runs dry.
        if (ball.size() > 1) {
            // Erasing moves later groups down one place, so the index is drawn again at once. With
            // three groups and index 2, removing the first leaves only 0 and 1 valid.
            ball.erase(ball.begin() + static_cast<long>(i));
            arrayColors = engine().random().range(0, static_cast<int>(ball.size()));
        }
        return;
    }
}

void poolBalls::poolBallsUpdate() {
    if (AddBalls) showReserve(BallsCount);
    // These run each frame; once a colour's group has left the list, no name matches and the call
    // changes nothing.
    removeClearedColour(redBoxes, "redSpheresParent");
    removeClearedColour(greenBoxes, "greenSpheresParent");
    // The field says yellow, but it is paired with the blue ball group.
    removeClearedColour(yellowBoxes, "blueSpheresParent");
    if (TimerControl::timer == 0) {
        normalRate(kKind);
        ImagesControl::ActivateChildrenObj(0, false);
    }
}

}  // namespace cc

using cc::poolBalls;
CC_REGISTER_COMPONENT(poolBalls) {
    t.field("ball", &poolBalls::ball);
    t.field("currentIndex", &poolBalls::currentIndex);
    t.field("redBoxes", &poolBalls::redBoxes);
    t.field("greenBoxes", &poolBalls::greenBoxes);
    t.field("yellowBoxes", &poolBalls::yellowBoxes);
    t.field<cc::Handle<cc::Text>>("TextBallsCount", &poolBalls::TextBallsCount);
    t.op("StartShotBalls", &poolBalls::StartShotBalls);
    t.op("RestartCorut", &poolBalls::RestartCorut);
    t.op("RestartChangeColorsCorutine", &poolBalls::RestartChangeColorsCorutine);
    t.op("AllStopCorut", &poolBalls::AllStopCorut);
    t.op("StopCorutColors", &poolBalls::StopCorutColors);
}
