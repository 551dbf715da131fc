#include "app/autoplay_walking.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <spdlog/spdlog.h>

#include "app/autoplay.h"
#include "app/autoplay_candidates.h"
#include "app/autoplay_skill.h"
#include "bonuses/wallet.h"
#include "features/moved_walking_cannon.h"
#include "features/walking_cannon_control.h"
#include "features/walking_cannon_spawn.h"
#include "platform/core/engine.h"
#include "platform/core/scene_library.h"
#include "platform/device/current_device.h"
#include "platform/device/device_info.h"
#include "platform/physics/collider.h"
#include "platform/prefs/current_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "presentation/canvas_control.h"
#include "shooting/boxes_count.h"
#include "shooting/cannon_ball_control.h"
#include "shooting/moved_cannon.h"
#include "shooting/update_control.h"

namespace cc {

namespace {
constexpr int kTapFinger = 6;
constexpr int kDriveFinger = 7;
// A player looks at the level a moment before deciding on a cannon.
constexpr int kLookFrames = 20;
constexpr int kMarketTries = 3;
constexpr float kAngleTolerance = 0.3f;
constexpr float kFacingTolerance = 4.0f;
constexpr float kOffCourse = 30.0f;
// Headings farther than this from the cannon's are behind it.
constexpr float kBehind = 100.0f;
// Five seconds without a box gone and without getting anywhere is stuck.
constexpr float kStuckSeconds = 5.0f;
constexpr float kStuckDistance = 0.5f;
// A box nearer than this is shot from where the cannon stands; a farther one
// from a point this far in front of it, which the cannon drives to first.
constexpr float kShootWithin = 13.0f;
constexpr float kApproach = 9.0f;
// Backing off a wall that stopped it takes this long.
constexpr float kBackOffSeconds = 0.25f;
// How often it looks again for the box to shoot, and whether a drive is getting anywhere.
constexpr float kRetargetSeconds = 0.25f;
constexpr float kDriveCheckSeconds = 0.2f;
// Walls it goes round on the way to one target before it shoots from where it stands.
constexpr int kWallStops = 4;
// Half the width of the lane kept clear between an approach point and its box.
constexpr float kLaneHalfWidth = 1.4f;
// The sides of a box an approach point is looked for on, evenly round it.
constexpr int kApproachSides = 8;
constexpr float kArrived = 1.5f;
// The perfect walker swipes at half a brisk swipe's pace: its ways round walls and its shots were
// found at 24 px a physics step.
constexpr float kSwipePixelsPerSecond = 1200.0f;
// A box this near that the cannon's balls keep missing is too near for the barrel.
constexpr float kTooNear = 6.0f;
// The way round a wall goes this far from it, looked for at steps of this much along it, up to the last.
constexpr float kWallClearance = 3.5f;
constexpr float kWayRoundStep = 3.0f;
constexpr float kWayRoundReach = 45.0f;
constexpr std::uint32_t kWallLayers = 1u;  // the level's own walls and fences stand on the default layer
// The barrel's pitch that points it level; the autoplayer's tilt counts from there.
constexpr float kLevelPitch = 90.0f;
const char* kMarketButton = "ButtonsPanel/InGameButtons/MarketButton";
const char* kMarketRow = "PurchaseBonusParentInGame/MarketWindow/Panel/Rows/CannonWalkButton/BuyButton";

bool listed(const std::vector<Handle<GameObject>>& list, const GameObject* o) {
    return std::any_of(list.begin(), list.end(), [o](const Handle<GameObject>& h) { return h.get() == o; });
}

glm::mat4 localMatrix(const Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(glm::mat4(1.0f), t.localScale());
}

}  // namespace

struct WalkingCannonPlayer::Fingers {
    explicit Fingers(Engine& e) : tap(e, kTapFinger), drive(e, kDriveFinger) {}
    FingerTap tap;
    FingerTap drive;
    bool aimDown = false;
    glm::vec2 aimAt{0.0f};
    uint64_t stepOfLastMove = UINT64_MAX;
    // Real seconds the finger has wanted to move since its last move: it moves once a physics step,
    // which is every few frames on a fast machine and several steps' worth on a slow one.
    float dragSeconds = 0.0f;
};

WalkingCannonPlayer::WalkingCannonPlayer(Engine& engine) : engine_(engine), fingers_(new Fingers(engine)) {}
WalkingCannonPlayer::~WalkingCannonPlayer() { delete fingers_; }

void WalkingCannonPlayer::letGo() {
    fingers_->tap.lift();
    drive(0);
    if (fingers_->aimDown) engine_.input().releaseTouch(kAimFinger, fingers_->aimAt);
    fingers_->aimDown = false;
}

bool WalkingCannonPlayer::beforeFrame(const MovedCannon& standing, const GameObject& firingPoint, const Shot& shot) {
    fingers_->tap.lift();
    ++framesInLevel_;
    if (WalkingCannonControl::tr.get()) {
        play(shot);
        return true;
    }
    return inChooser(standing, firingPoint);
}

// The window at the level start, or the market's row when the level turns out
// to need the walking cannon.
bool WalkingCannonPlayer::inChooser(const MovedCannon& standing, const GameObject& firingPoint) {
    GameObject* holder = Choosing_A_CannonControl::tr.get().get();
    GameObject* window = holder ? holder->child(0) : nullptr;
    const bool open = window && window->activeInHierarchy();
    if (framesInLevel_ < kLookFrames) return open;
    if (!needsWalker_) needsWalker_ = !standingReachesABox(standing, firingPoint);
    // The window's panel: the simple cannon, and the walking cannon's buy and select buttons.
    GameObject* panel = window ? window->findChild("Panel") : nullptr;
    GameObject* entry = panel ? panel->findChild("WalkingCannon") : nullptr;
    GameObject* buy = entry ? entry->findChild("Buy") : nullptr;
    GameObject* select = entry ? entry->findChild("Select") : nullptr;
    const ChooseCannonWalking* price = buy ? buy->getComponent<ChooseCannonWalking>() : nullptr;
    const bool affordable = prefs().hasKey(ChooseCannonWalking::kBoughtKey) ||
                            (price && readWallet() >= price->CointsPriceThisBonus.value);
    if (open) {
        if (framesInLevel_ % 10 != 0) return true;
        if (*needsWalker_ && select && select->activeInHierarchy())
            fingers_->tap.press(select);
        else if (*needsWalker_ && affordable)
            fingers_->tap.press(buy);
        else
            fingers_->tap.press(panel ? panel->findChild("Simple") : nullptr);
        return true;
    }
    // Opened through the market: its walking-cannon row leads to the window.
    if (!*needsWalker_ || !affordable || marketTries_ >= kMarketTries || framesInLevel_ % 15 != 0) return false;
    GameObject* row = onCanvas(kMarketRow);
    if (row && row->activeInHierarchy()) {
        fingers_->tap.press(row);
        ++marketTries_;
    } else {
        fingers_->tap.press(onCanvas(kMarketButton));
    }
    return true;
}

bool WalkingCannonPlayer::standingReachesABox(const MovedCannon& standing, const GameObject& firingPoint) {
    Ballistics b(standing, firingPoint, 20.0f);
    const uint32_t mask = ~engine_.scenes().project().layerMask({"balls", "Ruins"});
    for (const char* tag : kBoxTags)
        for (GameObject* box : engine_.findAllWithTag(tag))
            for (bool high : {false, true})
                if (auto f = b.solve(box->transform().position(), high, standing.YRotation))
                    if (b.firstHit(f->angles, engine_, mask, f->seconds) == box) return true;
    spdlog::info("Autoplay: no box within the standing cannon's reach; the walking cannon it is");
    return false;
}

// The firing pose for a steer (the body's yaw) and a tilt (the barrel's pitch off level).
Ballistics WalkingCannonPlayer::walkerBallistics() const {
    GameObject* body = WalkingCannonControl::Body.get().get();
    GameObject* cannon = WalkingCannonControl::Cannon.get().get();
    GameObject* point = CannonBallControl::PointPoolSpheres.get().get();
    auto pose = [body, cannon, point](const AimAngles& a, glm::vec3& position, glm::vec3& direction) {
        glm::mat4 m(1.0f);
        for (GameObject* o = point; o; o = o->parent()) {
            const Transform& t = o->transform();
            if (o == cannon)
                m = glm::translate(glm::mat4(1.0f), t.localPosition()) *
                    glm::mat4_cast(quatFromEulerDegrees({a.tilt + kLevelPitch, 0.0f, 0.0f})) *
                    glm::scale(glm::mat4(1.0f), t.localScale()) * m;
            else if (o == body)
                m = glm::translate(glm::mat4(1.0f), t.localPosition()) *
                    glm::mat4_cast(quatFromEulerDegrees({0.0f, a.turn, 0.0f})) * m;
            else
                m = localMatrix(t) * m;
            if (o == body) {
                if (Transform* p = t.parent()) m = p->localToWorld() * m;
                break;
            }
        }
        position = glm::vec3(m[3]);
        direction = glm::normalize(glm::vec3(m * glm::vec4(0, 0, -1, 0)));
    };
    return Ballistics(pose, 20.0f);
}

std::optional<AimAngles> WalkingCannonPlayer::clearShotAt(GameObject& box) const { return shotAt(box, true); }

std::optional<AimAngles> WalkingCannonPlayer::bestShotAt(GameObject& box) const { return shotAt(box, false); }

std::optional<AimAngles> WalkingCannonPlayer::shotAt(GameObject& box, bool clear) const {
    MovedWalkingCannon* aim = MovedWalkingCannon::tr.get() ? MovedWalkingCannon::tr->getComponent<MovedWalkingCannon>()
                                                            : nullptr;
    if (!aim) return std::nullopt;
    Ballistics b = walkerBallistics();
    const uint32_t mask = ~engine_.scenes().project().layerMask({"balls", "Ruins"});
    const GameObject* pivot = WalkingCannonControl::Cannon.get().get();
    for (bool high : {false, true}) {
        auto f = b.solve(box.transform().position(), high, aim->YRotation);
        if (!f) continue;
        const float pitch = f->angles.tilt + kLevelPitch;
        if (pitch < MovedWalkingCannon::kMinPitch || pitch > MovedWalkingCannon::kMaxPitch) continue;
        // A barrel poking into a wall fires its balls into it, whatever the flight beyond would meet.
        glm::vec3 muzzle, direction;
        b.firingPose(f->angles, muzzle, direction);
        if (clear && pivot && wallOnLine(pivot->transform().position(), muzzle)) continue;
        if (!clear || b.firstHit(f->angles, engine_, mask, f->seconds) == &box) return f->angles;
    }
    return std::nullopt;
}

// No box gone for a while, and the cannon got nowhere or fired its balls in vain: whatever it tries at
// this target does not work (a line that swings away with the turn, a drive against a wall, an aim that
// misses); it tries another one.
// Game seconds, so that the cannon drives and waits alike on a slow machine and a fast one.
float WalkingCannonPlayer::frameSeconds() const { return engine_.time().delta; }

bool WalkingCannonPlayer::giveUpIfStuck() {
    GameObject* body = WalkingCannonControl::Body.get().get();
    if (!body) return false;
    const glm::vec3 at = body->transform().position();
    if (BoxesCount::_BoxesCount != boxesAtCheck_) {
        boxesAtCheck_ = BoxesCount::_BoxesCount;
        givenUp_.clear();
        tooNear_.clear();
        secondsSinceCheck_ = 0;
        checkedAt_ = at;
        firedAtCheck_ = ballsFired();
        return false;
    }
    const bool inVain = ballsFired() - firedAtCheck_ >= kShotsInVain;
    secondsSinceCheck_ += frameSeconds();
    if (secondsSinceCheck_ < kStuckSeconds && !inVain) return false;
    const bool stuck = inVain || glm::distance(at, checkedAt_) < kStuckDistance;
    secondsSinceCheck_ = 0;
    checkedAt_ = at;
    firedAtCheck_ = ballsFired();
    if (!stuck || !target_) return false;
    givenUp_.emplace_back(target_.get());
    if (!listed(tooNear_, target_.get()) && glm::distance(at, target_->transform().position()) < kTooNear)
        tooNear_.emplace_back(target_.get());
    target_.reset();
    blocked_ = false;
    drive(0);
    return true;
}

GameObject* WalkingCannonPlayer::pickTarget(const Shot& shot) {
    GameObject* body = WalkingCannonControl::Body.get().get();
    if (!body) return nullptr;
    std::vector<Candidate> shootable;
    boxesOfTheShot(CandidateView{engine_, shot}, shootable);
    std::vector<GameObject*> boxes;
    for (const Candidate& c : shootable)
        if (!listed(givenUp_, c.object)) boxes.push_back(c.object);
    // Every one given up: they all get another try.
    if (boxes.empty()) {
        givenUp_.clear();
        for (const Candidate& c : shootable) boxes.push_back(c.object);
    }
    const glm::vec3 from = body->transform().position();
    std::sort(boxes.begin(), boxes.end(), [&](GameObject* a, GameObject* b) {
        return glm::distance(a->transform().position(), from) < glm::distance(b->transform().position(), from);
    });
    // The nearest with a clear shot from here; else the nearest, to drive to.
    for (size_t i = 0; i < boxes.size() && i < 4; ++i)
        if (clearShotAt(*boxes[i])) return boxes[i];
    return boxes.empty() ? nullptr : boxes.front();
}

std::optional<RaycastHit> WalkingCannonPlayer::wallBetween(glm::vec3 from, glm::vec3 to) const {
    return wallOnLine(from, glm::vec3(to.x, from.y, to.z));
}

std::optional<RaycastHit> WalkingCannonPlayer::wallOnLine(glm::vec3 from, glm::vec3 to) const {
    PhysicsSystem* physics = engine_.system<PhysicsSystem>();
    const GameObject* cannon = WalkingCannonControl::tr.get().get();
    glm::vec3 d = to - from;
    float left = glm::length(d);
    if (!physics || left < 1e-3f) return std::nullopt;
    d /= left;
    glm::vec3 start = from;
    // Casts again past whatever belongs to the cannon.
    for (int i = 0; i < 4; ++i) {
        auto hit = physics->rayCast(start, d, left, kWallLayers, true);
        if (!hit || !hit->collider) return std::nullopt;
        bool own = false;
        for (const GameObject* o = &hit->collider->gameObject(); o && cannon && !own; o = o->parent()) own = o == cannon;
        if (!own) return hit;
        start = hit->point + d * 0.05f;
        left -= hit->distance + 0.05f;
        if (left <= 0.0f) return std::nullopt;
    }
    return std::nullopt;
}

std::optional<RaycastHit> WalkingCannonPlayer::wallInLane(glm::vec3 from, glm::vec3 to) const {
    glm::vec3 d = to - from;
    d.y = 0.0f;
    if (glm::length(d) < 1e-3f) return std::nullopt;
    const glm::vec3 side = glm::normalize(glm::vec3(-d.z, 0.0f, d.x)) * kLaneHalfWidth;
    std::optional<RaycastHit> first;
    for (const float k : {0.0f, 1.0f, -1.0f})
        if (auto hit = wallBetween(from + side * k, to + side * k); hit && (!first || hit->distance < first->distance))
            first = hit;
    return first;
}

std::optional<glm::vec3> WalkingCannonPlayer::wayRound(glm::vec3 from, glm::vec3 to, int hops) const {
    const auto wall = wallInLane(from, to);
    if (!wall) return std::nullopt;
    glm::vec3 n(wall->normal.x, 0.0f, wall->normal.z);
    if (glm::length(n) < 1e-3f) return std::nullopt;
    n = glm::normalize(n);
    const glm::vec3 along(-n.z, 0.0f, n.x);
    const glm::vec3 off = wall->point + n * kWallClearance;
    std::vector<glm::vec3> open;  // reached in the clear from `from`, nearest first
    for (float d = kWayRoundStep; d <= kWayRoundReach; d += kWayRoundStep)
        for (const float side : {1.0f, -1.0f}) {
            const glm::vec3 c(off.x + along.x * d * side, from.y, off.z + along.z * d * side);
            if (wallInLane(from, c)) continue;
            if (!wallInLane(c, to)) return c;
            open.push_back(c);
        }
    // Round one wall and then another (into a pen from its far side).
    if (hops > 1)
        for (const glm::vec3& c : open)
            if (wayRound(c, to, hops - 1)) return c;
    return std::nullopt;
}

std::optional<glm::vec3> WalkingCannonPlayer::plannedWayRound(glm::vec3 at, glm::vec3 to) {
    if (wallStops_ >= kWallStops) return std::nullopt;
    auto next = wayRound(at, to);
    // A way round that starts where it stands leads nowhere: it would only turn on the spot.
    if (!next || glm::length(glm::vec2(next->x - at.x, next->z - at.z)) < 2.0f * kArrived) return std::nullopt;
    ++wallStops_;
    return next;
}

glm::vec3 WalkingCannonPlayer::approachTo(const GameObject& box, glm::vec3 from) const {
    const glm::vec3 boxAt = box.transform().position();
    const glm::vec3 front = boxAt + glm::vec3(0, 0, kApproach);
    std::vector<glm::vec3> sides;
    for (int i = 0; i < kApproachSides; ++i) {
        const float a = glm::radians(360.0f * i / kApproachSides);
        sides.push_back(boxAt + glm::vec3(std::sin(a), 0.0f, std::cos(a)) * kApproach);
    }
    std::stable_sort(sides.begin(), sides.end(), [&](const glm::vec3& a, const glm::vec3& b) {
        return glm::distance(a, from) < glm::distance(b, from);
    });
    // The side the level is played from first, as before; nothing in the way between the point and the box.
    sides.insert(sides.begin(), front);
    for (glm::vec3 p : sides) {
        p.y = from.y;
        const glm::vec3 low(boxAt.x, from.y, boxAt.z);
        if (!wallInLane(p, low) && !wallInLane(low, p)) return p;
    }
    return front;
}

void WalkingCannonPlayer::drive(int direction) {
    if (direction == driving_) return;
    if (driving_) fingers_->drive.lift();
    driving_ = direction;
    driveSeconds_ = 0;
    if (!direction) return;
    GameObject* buttons = ButtonsControl::CannonWalkWheelButtons.get().get();
    GameObject* button = buttons && buttons->child(0) ? buttons->child(0)->child(direction > 0 ? 0 : 1) : nullptr;
    if (!fingers_->drive.press(button)) driving_ = 0;
    if (GameObject* body = WalkingCannonControl::Body.get().get()) driveCheckAt_ = body->transform().position();
}

// One axis at a time, the turn first; false until both are within tolerance.
bool WalkingCannonPlayer::steerTowards(float turn, std::optional<float> tilt) {
    MovedWalkingCannon* aim = MovedWalkingCannon::tr->getComponent<MovedWalkingCannon>();
    const float dpi = device().dpi() > 0 ? device().dpi() : DeviceInfo::kFallbackDpi;
    // A player's hand aims the barrel at a box; steering the body on the way is no aim.
    if (hand_ && tilt) {
        const auto a = hand_->aimFor({turn, *tilt}, target_.get(), engine_.time().realTime, ballsFired(), levelProgress());
        if (!a) return false;
        turn = a->turn;
        tilt = a->tilt;
    }
    const float sens = std::max(0.05f, MovedWalkingCannon::sensTouch.get());
    const float turnError = wrapNear(turn, aim->YRotation) - aim->YRotation;
    const float pitchError = tilt ? *tilt + kLevelPitch - aim->XRotation : 0.0f;
    glm::vec2 move(0.0f);
    if (std::fabs(turnError) > kAngleTolerance)
        move.x = turnError * dpi / (MovedWalkingCannon::kTurnDegreesPerInch * sens);
    else if (std::fabs(pitchError) > kAngleTolerance)
        move.y = -pitchError * dpi / (MovedWalkingCannon::kPitchDegreesPerInch * sens);
    Fingers& f = *fingers_;
    if (move == glm::vec2(0.0f)) {
        f.dragSeconds = 0.0f;
        return true;
    }
    f.dragSeconds += engine_.time().unscaledDelta;
    const glm::vec2 screen(static_cast<float>(device().screenSize().width),
                           static_cast<float>(device().screenSize().height));
    if (!f.aimDown) {
        f.aimAt = screen * 0.5f;
        engine_.input().pressTouch(kAimFinger, f.aimAt);
        f.aimDown = true;
        f.dragSeconds = 0.0f;
        return false;
    }
    // The target angle takes a move at the next physics step; moving again
    // before it would count the same error twice.
    const uint64_t step = engine_.time().physicsStepCount;
    if (step == f.stepOfLastMove) return false;
    // Its own pace, or the player's finger's, steering or aiming alike.
    const float most = dragPixelsOver(hand_, dpi, f.dragSeconds, kSwipePixelsPerSecond);
    move = glm::clamp(move, glm::vec2(-most), glm::vec2(most));
    f.dragSeconds = 0.0f;
    const glm::vec2 next = f.aimAt + move;
    if (next.x < 10 || next.y < 10 || next.x > screen.x - 10 || next.y > screen.y - 10) {
        engine_.input().releaseTouch(kAimFinger, f.aimAt);
        f.aimDown = false;
        return false;
    }
    f.aimAt = next;
    engine_.input().moveTouch(kAimFinger, next);
    f.stepOfLastMove = step;
    return false;
}

void WalkingCannonPlayer::play(const Shot& shot) {
    // The intro holds the controls; the wheels show once firing is back.
    if (WalkingCannonControl::RotateAroundCannon || !SetactiveUpdateControl::UpdateEnableBool ||
        !MovedWalkingCannon::WorkTouch || !MovedWalkingCannon::tr.get()) {
        letGo();
        return;
    }
    GameObject* box = target_.get();
    const bool gone = !box || !box->activeInHierarchy() || box->isDestroyPending();
    if (giveUpIfStuck()) box = nullptr;
    secondsOnTarget_ += frameSeconds();
    if (!box || gone || secondsOnTarget_ >= kRetargetSeconds) {
        if (gone) blocked_ = false;
        GameObject* before = box;
        target_ = pickTarget(shot);
        secondsOnTarget_ = 0;
        if (target_.get() != before) {
            waypoint_.reset();
            approach_.reset();
            wallStops_ = 0;
        }
    }
    box = target_.get();
    GameObject* body = WalkingCannonControl::Body.get().get();
    if (!box || !body) {
        letGo();
        return;
    }
    // Close enough and in the clear: shoot from here.
    const glm::vec3 at = body->transform().position();
    const glm::vec3 boxAt = box->transform().position();
    MovedWalkingCannon* aim = MovedWalkingCannon::tr->getComponent<MovedWalkingCannon>();
    auto off = [&](float heading) { return std::fabs(wrapNear(heading, aim->YRotation) - aim->YRotation); };
    // The body swings round after the aim: it drives only once it faces the way, not while still turning.
    auto bodyOff = [&](float heading) {
        return std::fabs(wrapNear(heading, aim->currYRotation) - aim->currYRotation);
    };
    auto headingTo = [](glm::vec3 d) { return glm::degrees(std::atan2(-d.x, -d.z)) - WalkingCannonControl::kRootYaw; };
    // A shot behind it is not taken from here: the cannon backs away to a point in front of the box
    // instead, or it would swing to and fro between that shot and the drive.
    const bool tooNear = listed(tooNear_, box) && glm::distance(at, boxAt) < kTooNear;
    if ((glm::distance(at, boxAt) < kShootWithin || blocked_) && !tooNear)
        if (auto shot = clearShotAt(*box); shot && off(shot->turn) <= kBehind) {
            drive(0);
            steerTowards(shot->turn, shot->tilt);
            return;
        }
    // Else to a point in front of it, on the side the level is played from when that side is open
    // (else on another open side); round a wall in the way from the start, not after driving into it.
    if (!approach_) {
        approach_ = approachTo(*box, at);
        waypoint_ = plannedWayRound(at, *approach_);
    }
    const glm::vec3 approach = *approach_;
    if (waypoint_ && glm::length(glm::vec2(waypoint_->x - at.x, waypoint_->z - at.z)) < kArrived)
        waypoint_ = plannedWayRound(at, approach);
    const glm::vec3 to = (waypoint_ ? *waypoint_ : approach) - at;
    if (blocked_ || glm::length(glm::vec2(to.x, to.z)) < kArrived) {
        drive(0);
        if (auto shot = bestShotAt(*box)) steerTowards(shot->turn, shot->tilt);
        return;
    }
    // Stopped by a wall: back off it first, or the turn towards the way round scrapes along it.
    if (backOffSeconds_ > 0) {
        backOffSeconds_ -= frameSeconds();
        if (fingers_->aimDown) {
            engine_.input().releaseTouch(kAimFinger, fingers_->aimAt);
            fingers_->aimDown = false;
        }
        drive(backOffSeconds_ > 0 ? backOffDirection_ : 0);
        return;
    }
    // A point behind it is backed up to, as a driver would, not turned round to.
    const float ahead = headingTo(to);
    // Off course (a new target, or pushed aside): stop and face it again.
    if (driving_ && off(driving_ > 0 ? ahead : ahead + 180.0f) > kOffCourse) drive(0);
    const int direction = driving_ ? driving_ : off(ahead) > kBehind ? -1 : 1;
    const float facing = direction > 0 ? ahead : ahead + 180.0f;
    if (!driving_ && (off(facing) > kFacingTolerance || bodyOff(facing) > kFacingTolerance)) {
        steerTowards(facing, std::nullopt);
        return;
    }
    if (fingers_->aimDown) {
        engine_.input().releaseTouch(kAimFinger, fingers_->aimAt);
        fingers_->aimDown = false;
    }
    drive(direction);
    // Stopped by a wall: round it (a few walls in a row, into a pen), or (with no way round, or
    // stopped too often) shoot from where it stands.
    if (driving_ && (driveSeconds_ += frameSeconds()) >= kDriveCheckSeconds) {
        driveSeconds_ = 0;
        if (glm::distance(at, driveCheckAt_) < 0.3f) {
            const int stoppedGoing = driving_;
            drive(0);
            waypoint_.reset();
            if (++wallStops_ <= kWallStops) waypoint_ = wayRound(at, approach);
            blocked_ = !waypoint_;
            if (waypoint_) {
                backOffSeconds_ = kBackOffSeconds;
                backOffDirection_ = -stoppedGoing;
            }
        }
        driveCheckAt_ = at;
    }
}

}  // namespace cc
