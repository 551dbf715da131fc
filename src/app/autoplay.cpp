#include "app/autoplay.h"
#include "app/autoplay_tough_boxes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <spdlog/spdlog.h>

#include "bonuses/animator_boxes.h"
#include "bonuses/bomb_bonus.h"
#include "bonuses/bonus_stock.h"
#include "bonuses/bonus_timer.h"
#include "bonuses/special_balls.h"
#include "features/plus_balls.h"
#include "platform/core/engine.h"
#include "platform/device/current_device.h"
#include "platform/device/device_info.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "presentation/canvas_control.h"
#include "presentation/hud.h"
#include "shooting/boxes_count.h"
#include "shooting/cannon_ball_control.h"
#include "shooting/moved_cannon.h"
#include "photo/photo_pool.h"
#include "shooting/level_kind.h"
#include "shooting/pool_balls.h"
#include "shooting/sphere_control.h"

namespace cc {

namespace {
// What may be shot at, feature by feature. A feature that puts something
// worth a ball in the arena adds its source here.
constexpr CandidateSource kCandidateSources[] = {
    boxesOfTheShot,
    explosivesWorthABall,
    bonusPickups,
    ballPayers,
    toughBoxes,
    boxesToKnockDown,
};

constexpr float kAngleTolerance = 0.25f;  // degrees
constexpr float kLongestDragPixels = 300.0f;
constexpr float kTurnPerInch = 40.0f;
constexpr float kTiltPerInch = 30.0f;
constexpr int kBonusFinger = 4;
constexpr int kBirdFireFinger = 6;
constexpr int kAskFinger = 9;
// A level this big is worth fast fire from the start.
constexpr int kManyBoxes = 10;
constexpr const char* kFastFire = "ButtonFrequencyBalls";
constexpr const char* kOneColour = "DestructOneColor";
constexpr const char* kSmashAll = "ButtonDestructAllBoxes";
// A colour this big is worth the one-colour ball.
constexpr int kOneColourWorth = 8;
// A level this big is worth the special balls.
constexpr int kSmashAllWorth = 20;
constexpr const char* kFreeze = "ButtonStopMovingObjects";
constexpr const char* kLaser = "ButtonLaser";
constexpr int kLaserBoxes = 30;
constexpr int kSpendFrames = 40;
constexpr const char* kBombBonus = "ButtonBomb";
// A bonus bomb is worth a unit where this many boxes stand within its blast.
constexpr int kBonusBombWorth = 8;
constexpr float kBonusBombReach = 2.5f;
// Fewer balls than this per box left (and a few spare) and targets that pay balls come first.
constexpr int kLowBallsPerBox = 3;
constexpr int kLowBallsSpare = 10;
// A target moved this far since it was aimed at is aimed at again.
constexpr float kStandingReaim = 0.25f;
constexpr float kMovingReaim = 0.1f;
// Flights a plan may step through the wind in one frame (about a millisecond's worth); a bigger search goes on in
// the next frames while the old aim holds.
constexpr long kPlanFlightsPerFrame = 2000;

// The colour with the most boxes standing, and how many.
std::pair<const char*, size_t> biggestColour(Engine& engine) {
    std::pair<const char*, size_t> best{nullptr, 0};
    for (const char* tag : kColourTags) {
        const size_t n = engine.findAllWithTag(tag).size();
        if (n > best.second) best = {tag, n};
    }
    return best;
}

// The photo stream: one kind of ball, for any photo box.
Shot photoShot(PoolBallsPhotoLevel& pool) {
    Shot shot;
    GameObject* group = pool.BallsPooling.get();
    GameObject* ball = group ? group->child(0) : nullptr;
    SphereControl* sc = ball ? ball->getComponent<SphereControl>() : nullptr;
    if (!sc) return shot;
    shot.boxTag = kPhotoBoxTag;
    shot.speed = launchSpeed(ball, sc->launchImpulse);
    shot.mode = 0;
    return shot;
}

const char* colourTag(const std::string& groupName) {
    if (groupName == "redSpheresParent") return "redBoxes";
    if (groupName == "greenSpheresParent") return "greenBoxes";
    if (groupName == "blueSpheresParent") return "blueBoxes";
    return nullptr;
}
}  // namespace

float dragPixelsThisFrame(const Engine& engine, const HumanHand* hand, float dpi) {
    const float frame = engine.time().unscaledDelta > 0 ? engine.time().unscaledDelta : 0.01f;  // before any frame
    return dragPixelsOver(hand, dpi, frame);
}

float dragPixelsOver(const HumanHand* hand, float dpi, float seconds, float brisk) {
    const float pace = hand ? HumanHand::dragPixels(dpi, seconds) : brisk * seconds;
    return std::min(pace, kLongestDragPixels);
}

int ballsFired() { return plusBalls::PaidBalls - *runningBallPool().BallsCount; }

GameObject* onCanvas(const std::string& path) {
    GameObject* at = CanvasControl::tr.get().get();
    for (size_t from = 0; at && from <= path.size();) {
        const size_t slash = std::min(path.find('/', from), path.size());
        at = at->findChild(path.substr(from, slash - from));
        from = slash + 1;
    }
    return at;
}

GameObject* bonusPanel() {
    if (photoLevelRunning()) return SetActiveBonusButtons_PhotoLevel::tr.get().get();
    return SetActiveBonusButtons::tr.get().get();
}

bool bonusTimerActive() { return photoLevelRunning() ? TimerControl_PhotoLevel::TimerActive : TimerControl::TimerActive; }

int levelProgress() { return plusBalls::Payouts - BoxesCount::_BoxesCount; }

// ------------------------------------------------------------------ player

bool FingerTap::press(GameObject* widget) {
    UiSystem* ui = engine_.system<UiSystem>();
    if (down_ || !widget || !ui || !widget->activeInHierarchy()) return false;
    ui->layoutNow();
    const glm::vec2 at = ui->screenPointOf(*widget);
    for (GameObject* o = ui->raycast(at); o; o = o->parent())
        if (o == widget) {
            engine_.input().pressTouch(finger_, at);
            down_ = true;
            at_ = at;
            return true;
        }
    return false;
}

void FingerTap::lift() {
    if (!down_) return;
    engine_.input().releaseTouch(finger_, at_);
    down_ = false;
}

Autoplayer::Autoplayer(Engine& engine, bool useBonuses, PlayerSkill skill)
    : engine_(engine),
      useBonuses_(useBonuses),
      bonusTap_(engine, kBonusFinger),
      askTap_(engine, kAskFinger),
      birdFire_(engine, kBirdFireFinger),
      walker_(engine) {
    if (skill.kind == AutoplaySkill::Human) {
        hand_.emplace(skill.seed);
        walker_.setHand(&*hand_);
    }
}

// Every kind on the panel is reported, used or not; the panel is known once its level has started.
void Autoplayer::notePanel() {
    if (!used_.empty()) return;
    if (GameObject* holder = bonusPanel())
        if (GameObject* panel = holder->child(0))
            for (size_t i = 0; i < panel->childCount(); ++i) used_[panel->child(i)->name()] = 0;
}

// A press counts once the stock shows the unit gone.
// The freeze takes its unit a moment after the press, and only when something moves.
void Autoplayer::countSpentUnit() {
    if (pressedKey_.empty() || ++framesSincePress_ < 3) return;
    const bool spent = readStock(pressedKey_) == stockBeforePress_ - 1;
    if (spent) ++used_[pressedKey_];
    if (spent || framesSincePress_ > kSpendFrames) pressedKey_.clear();
}

bool Autoplayer::aimSettled() const {
    if (!aim_ || !cannon_) return false;
    return std::fabs(wrapNear(aim_->turn, cannon_->YRotation) - cannon_->YRotation) <= kAngleTolerance &&
           std::fabs(aim_->tilt - cannon_->XRotation) <= kAngleTolerance;
}

// Once a level, when the cannon is aimed into a crowd of boxes, a player
// throws a bomb there.
void Autoplayer::useBombBonus() {
    if (!used_.count(kBombBonus) || used_[kBombBonus] > 0 || bonusTimerActive()) return;
    if (!target_ || !aimSettled() || explosiveLit(*target_) || target_->compareTag("bomb")) return;
    if (boxesWithin(engine_, target_->transform().position(), kBonusBombReach) < kBonusBombWorth) return;
    pressBonus(kBombBonus);
}

void Autoplayer::useBonuses() {
    bonusTap_.lift();
    countSpentUnit();
    // One timed bonus at a time: a shown timer is one running.
    GameObject* hud = ImagesControl::tr.get().get();
    GameObject* timer = hud ? hud->child(0) : nullptr;
    const bool timedBonus = bonusTimerActive() || (timer && timer->activeSelf());
    if (!pressedKey_.empty() || !*runningBallPool().StartBalls || timedBonus) return;
    // A crowd of boxes in the sights is worth a bonus bomb.
    useBombBonus();
    if (!pressedKey_.empty()) return;
    auto unused = [&](const char* key) { return used_.count(key) && used_[key] == 0; };
    // Moving boxes first: held still they are as easy as any.
    if (unused(kFreeze) && AnimatorBoxesControl::clampedCount() > 0 && !AnimatorBoxesControl::StopAnim &&
        pressBonus(kFreeze))
        return;
    // A level of walls and piles: the beam cuts a way through the lot.
    if (BoxesCount::_BoxesCount >= kLaserBoxes && unused(kLaser) && pressBonus(kLaser)) return;
    // A crowded level gets the one-colour ball on its biggest colour and then the special balls.
    if (BoxesCount::_BoxesCount >= kSmashAllWorth) {
        if (biggestColour(engine_).second >= kOneColourWorth && unused(kOneColour) && pressBonus(kOneColour)) return;
        if (unused(kSmashAll) && pressBonus(kSmashAll)) return;
    }
    if (BoxesCount::_BoxesCount >= kManyBoxes && unused(kFastFire)) pressBonus(kFastFire);
}

bool Autoplayer::pressBonus(const char* key) {
    GameObject* holder = bonusPanel();
    GameObject* panel = holder ? holder->child(0) : nullptr;
    GameObject* widget = nullptr;
    if (panel)
        for (size_t i = 0; i < panel->childCount(); ++i)
            if (panel->child(i)->name() == key) widget = panel->child(i);
    if (!widget || !widget->activeInHierarchy()) return false;
    Button* button = widget->getComponent<Button>();
    const int stock = readStock(key);
    if (stock == 0) {
        // An empty stock may offer a video; a player watches it to the end once.
        GameObject* offer = widget->child(ButtonBonus_Count::kOfferChild);
        if (!watchedVideo_ && offer && offer->activeInHierarchy() && bonusTap_.press(offer)) watchedVideo_ = true;
        return false;
    }
    if (!button || !button->isInteractable() || bonusTimerActive() || !bonusTap_.press(widget)) return false;
    pressedKey_ = key;
    stockBeforePress_ = stock;
    framesSincePress_ = 0;
    return true;
}

bool Autoplayer::findRig() {
    if (cannon_ && firingPoint_) return true;
    cannon_.reset();
    for (auto& r : engine_.roots())
        if (MovedCannon* m = r->getComponentInChildren<MovedCannon>()) {
            cannon_.reset(m);
            break;
        }
    firingPoint_ = CannonBallControl::PointPoolSpheres.get();
    return cannon_ && firingPoint_;
}

std::optional<LevelEnd> Autoplayer::levelEnd() const {
    GameObject* lose = ButtonsControl::LooseButtons.get().get();
    if (lose && lose->activeInHierarchy()) return LevelEnd{"lost"};
    GameObject* win = ButtonsControl::WinButtons.get().get();
    if (win && win->activeInHierarchy()) return LevelEnd{"won"};
    return std::nullopt;
}

Shot Autoplayer::comingShot() const {
    Shot shot;
    // The one-colour ball about to be thrown goes for the biggest colour.
    const ShotBonus* launcher = ShotBonus::level();
    if (launcher && launcher->countingDown(ShotBonus::kOneColourBall)) {
        shot.boxTag = biggestColour(engine_).first;
        if (!shot.boxTag) return shot;
        shot.speed = launcher->impulse;
        shot.mode = Shot::kOneColour;
        return shot;
    }
    // Special balls take any box.
    PoolSpecialBalls* special = PoolSpecialBalls::GetPoolSpecialBalls.get().get();
    if (special && special->enabled()) {
        const int g = PoolSpecialBalls::SpecialBallArrayColors;
        GameObject* group = g >= 0 && static_cast<size_t>(g) < special->SpecialBall.size()
                                ? special->SpecialBall[static_cast<size_t>(g)].get()
                                : nullptr;
        GameObject* ball = group ? group->child(0) : nullptr;
        SpecialBallDestructAllBoxes* sb = ball ? ball->getComponent<SpecialBallDestructAllBoxes>() : nullptr;
        shot.speed = launchSpeed(ball, sb ? sb->launchImpulse : 20.0f);
        shot.mode = Shot::kSpecial;
        return shot;
    }
    if (PoolBallsPhotoLevel* photo = PoolBallsPhotoLevel::GetPoolBallsPhotoLevel.get().get())
        return photoShot(*photo);
    poolBalls* pool = poolBalls::GetPoolBalls.get().get();
    if (!pool || pool->ball.empty()) return shot;
    const int colour = std::clamp(poolBalls::arrayColors.get(), 0, static_cast<int>(pool->ball.size()) - 1);
    GameObject* group = pool->ball[static_cast<size_t>(colour)].get();
    shot.boxTag = group ? colourTag(group->name()) : nullptr;
    if (!shot.boxTag) return shot;
    GameObject* ball = group->child(0);
    SphereControl* sc = ball ? ball->getComponent<SphereControl>() : nullptr;
    shot.speed = launchSpeed(ball, sc ? sc->launchImpulse : 20.0f);
    shot.mode = colour;
    return shot;
}

bool Autoplayer::ballsLow() const {
    return *runningBallPool().BallsCount < BoxesCount::_BoxesCount * kLowBallsPerBox + kLowBallsSpare;
}

bool Autoplayer::planStands(const Shot& shot) {
    if (!plan_ || shot.mode != planShot_ || BoxesCount::_BoxesCount != boxesAtPlan_ || ballsLow() != lowAtPlan_ ||
        wind_.changed())
        return false;
    GameObject* target = plan_->target.get();
    if (!target || !target->activeInHierarchy() || target->isDestroyPending()) return false;
    if (plan_->candidate.stillWorth && !plan_->candidate.stillWorth(*target)) return false;
    // A target that pays on every hit is progress while balls run low; with balls to spare the boxes
    // are the aim, and a bird that keeps paying is left after as many balls as a box that keeps missing.
    if (plusBalls::Payouts != payoutsAtProgress_ && lowAtPlan_) {
        payoutsAtProgress_ = plusBalls::Payouts;
        firedAtProgress_ = ballsFired();
    }
    // Many balls at it and nothing gained: the foresight was wrong; try another.
    if (ballsFired() - firedAtProgress_ >= kShotsInVain) {
        doubtful_.emplace_back(Handle<GameObject>(target), plan_->highArc);
        return false;
    }
    return true;
}

void Autoplayer::plan(const Shot& shot) {
    // Boxes gone change what stands in the way: every target is worth a try again.
    if (BoxesCount::_BoxesCount != boxesAtPlan_) doubtful_.clear();
    const bool low = ballsLow();
    std::vector<Candidate> candidates;
    const CandidateView view{engine_, shot, low};
    for (CandidateSource source : kCandidateSources) {
        if (!hand_) {
            source(view, candidates);
            continue;
        }
        // A player sees what it shoots at, but remembers the boxes the opening view showed.
        std::vector<Candidate> found;
        source(view, found);
        const bool boxes = source == boxesOfTheShot || source == toughBoxes;
        keepSeenFromCamera(engine_, found, &cannon_->gameObject(), boxes);
        candidates.insert(candidates.end(), found.begin(), found.end());
    }
    wind_ = WindField(engine_, kLaunchDelay);
    std::vector<std::pair<GameObject*, bool>> doubtful;
    for (const auto& [h, high] : doubtful_)
        if (h) doubtful.emplace_back(h.get(), high);
    choice_.emplace(std::move(candidates), std::move(doubtful), plan_ ? &*plan_ : nullptr);
    planShot_ = shot.mode;
    boxesAtPlan_ = BoxesCount::_BoxesCount;
    lowAtPlan_ = low;
    firedAtProgress_ = ballsFired();
    payoutsAtProgress_ = plusBalls::Payouts;
    goOnPlanning(shot);
}

// A new player leads a moving box by the way it moves now; only the perfect one foresees where a ride turns.
Planner Autoplayer::plannerFor(const Shot& shot) {
    return Planner(engine_, *cannon_, *firingPoint_, shot.speed, &wind_, !hand_);
}

void Autoplayer::goOnPlanning(const Shot& shot) {
    const Planner planner = plannerFor(shot);
    long flights = kPlanFlightsPerFrame;
    if (!choice_->advance(planner, flights)) return;
    plan_ = choice_->plan();
    choice_.reset();
    if (GameObject* t = plan_ ? plan_->target.get() : nullptr) {
        const glm::vec3 at = t->transform().position();
        spdlog::debug("Autoplay: aims at {} \"{}\" at ({:.1f}, {:.1f}, {:.1f}){}{}, {} balls left", t->tag(), t->name(), at.x,
                      at.y, at.z, plan_->moving ? ", leading it" : "", plan_->highArc ? ", on the high arc" : "",
                      *runningBallPool().BallsCount);
    }
}

void Autoplayer::chooseTarget() {
    const Shot shot = comingShot();
    if (shot.mode < 0) return;
    if (choice_ && shot.mode == planShot_) {
        goOnPlanning(shot);
    } else if (choice_ || !planStands(shot)) {
        plan(shot);
    } else if (GameObject* target = plan_->target.get()) {
        // Boxes shift as stacks settle, and carried ones ride on: aim again, no new choice.
        const float moved = glm::distance(target->transform().position(), plan_->targetWas);
        if (moved > (plan_->moving ? kMovingReaim : kStandingReaim)) {
            const Planner planner = plannerFor(shot);
            if (!planner.reaim(*plan_)) plan(shot);
        }
    }
    target_ = plan_ ? plan_->target : Handle<GameObject>();
    aim_ = plan_ ? std::optional<AimAngles>(plan_->flight.angles) : std::nullopt;
}

// With the laser on any box will do: the nearest one the beam can reach.
void Autoplayer::chooseBeamTarget() {
    if (target_ && target_->activeInHierarchy() && !target_->isDestroyPending()) return;
    target_.reset();
    aim_.reset();
    Ballistics ballistics(*cannon_, *firingPoint_, 1.0f);
    const glm::vec3 from = firingPoint_->transform().position();
    float best = std::numeric_limits<float>::max();
    for (const char* tag : kBoxTags)
        for (GameObject* box : engine_.findAllWithTag(tag)) {
            const glm::vec3 at = box->transform().position();
            auto a = ballistics.solveBeam(at, cannon_->YRotation);
            if (!a) continue;
            // The smallest turn first: the beam sweeps along a wall instead of jumping about.
            const float score = std::fabs(wrapNear(a->turn, cannon_->YRotation) - cannon_->YRotation) +
                                glm::distance(at, from) * 0.1f;
            if (score < best) {
                best = score;
                target_.reset(box);
                aim_ = a;
            }
        }
}

void Autoplayer::release() {
    if (!fingerDown_) return;
    engine_.input().releaseTouch(0, finger_);
    fingerDown_ = false;
}

void Autoplayer::dragTowards(const AimAngles& planned) {
    const float dpi = device().dpi() > 0 ? device().dpi() : DeviceInfo::kFallbackDpi;
    const float sens = std::max(0.05f, MovedCannon::sensTouch.get());
    AimAngles want = planned;
    if (hand_) {
        const auto aim = hand_->aimFor(planned, target_.get(), engine_.time().realTime, ballsFired(), levelProgress());
        if (!aim) return;  // still taking in the new aim: the finger rests
        want = *aim;
    }
    const float most = dragPixelsThisFrame(engine_, hand_ ? &*hand_ : nullptr, dpi);
    const float turnError = wrapNear(want.turn, cannon_->YRotation) - cannon_->YRotation;
    const float tiltError = want.tilt - cannon_->XRotation;
    glm::vec2 move(0.0f);
    if (std::fabs(turnError) > kAngleTolerance)
        move.x = std::clamp(turnError * dpi / (kTurnPerInch * sens), -most, most);
    else if (std::fabs(tiltError) > kAngleTolerance)
        move.y = std::clamp(-tiltError * dpi / (kTiltPerInch * sens), -most, most);
    const glm::vec2 screen(static_cast<float>(device().screenSize().width),
                           static_cast<float>(device().screenSize().height));
    if (!fingerDown_) {
        finger_ = screen * 0.5f;
        engine_.input().pressTouch(0, finger_);
        fingerDown_ = true;
        return;
    }
    if (move == glm::vec2(0.0f)) return;
    // The cannon takes a move at its next physics step; moving again before
    // that would count the same error twice.
    const uint64_t step = engine_.time().physicsStepCount;
    if (step == stepOfLastMove_) return;
    const glm::vec2 next = finger_ + move;
    // A finger that reaches the edge lifts and starts again from the middle.
    if (next.x < 10 || next.y < 10 || next.x > screen.x - 10 || next.y > screen.y - 10) {
        release();
        return;
    }
    finger_ = next;
    engine_.input().moveTouch(0, finger_);
    stepOfLastMove_ = step;
}

// The photo levels' one-time question about the picture: the player keeps the default one,
// once no other window stands over the question.
bool Autoplayer::answerPictureQuestion() {
    askTap_.lift();
    GameObject* ask = CanvasControl::AskWindowChangeUserTexture.get().get();
    GameObject* panel = ask && ask->activeInHierarchy() ? ask->findChild("Panel") : nullptr;
    return askTap_.press(panel ? panel->findChild("KeepButton") : nullptr);
}

void Autoplayer::beforeFrame() {
    if (answerPictureQuestion()) {
        release();
        return;
    }
    if (levelEnd()) {
        release();
        bonusTap_.lift();
        birdFire_.release();
        walker_.letGo();
        countSpentUnit();
        return;
    }
    notePanel();
    if (useBonuses_) useBonuses();
    if (!findRig()) return;
    birdFire_.beforeFrame(*cannon_, *firingPoint_);
    // The choose-a-cannon window, and the walking cannon's own play once it is in.
    if (walker_.beforeFrame(*cannon_, *firingPoint_, comingShot())) {
        release();
        return;
    }
    GameObject* beam = CannonBallControl::LaserCannon.get().get();
    const bool beamOn = beam && beam->activeInHierarchy();
    if (beamOn != beamAim_) {
        target_.reset();
        plan_.reset();
        choice_.reset();
    }
    beamAim_ = beamOn;
    if (beamOn)
        chooseBeamTarget();
    else
        chooseTarget();
    if (!aim_) {
        release();
        return;
    }
    dragTowards(*aim_);
}

}  // namespace cc
