#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "bonuses/bonus_stock.h"
#include "bonuses/bonus_timer.h"
#include "features/plus_balls.h"
#include "platform/path/path_follower.h"
#include "platform/path/spline_path.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "shooting/boxes_count.h"
#include "platform/device/current_device.h"
#include "platform/device/device_info.h"
#include "platform/core/scene_library.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"
#include "presentation/canvas_control.h"
#include "shooting/cannon_ball_control.h"
#include "shooting/moved_cannon.h"
#include "shooting/pool_balls.h"
#include "shooting/sphere_control.h"

namespace cc {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kFlightStep = 0.01f;
constexpr float kMaxFlight = 6.0f;  // a high arc across the arena takes about 4 s
constexpr float kAngleTolerance = 0.25f;  // degrees
constexpr float kMaxDragPixels = 24.0f;   // per frame, a brisk but human swipe
constexpr float kTurnPerInch = 40.0f;
constexpr float kTiltPerInch = 30.0f;
constexpr int kBonusFinger = 4;
// A level this big is worth fast fire from the start.
constexpr int kManyBoxes = 10;
constexpr const char* kFastFire = "ButtonFrequencyBalls";
// From aiming to the ball's launch, about: the next shot and the turn.
constexpr float kLaunchDelay = 0.2f;
// Fewer balls than this per box left (and a few spare) and pickups come first.
constexpr int kLowBallsPerBox = 3;
constexpr int kLowBallsSpare = 10;

// The component of a given class anywhere under `o`.
template <class T>
T* findInTree(GameObject& o) {
    if (!o.activeInHierarchy()) return nullptr;
    if (T* t = o.getComponent<T>()) return t;
    for (size_t i = 0; i < o.childCount(); ++i)
        if (T* t = findInTree<T>(*o.child(i))) return t;
    return nullptr;
}

float wrapNear(float angle, float near) {
    while (angle - near > 180.0f) angle -= 360.0f;
    while (angle - near < -180.0f) angle += 360.0f;
    return angle;
}

const char* colourTag(const std::string& groupName) {
    if (groupName == "redSpheresParent") return "redBoxes";
    if (groupName == "greenSpheresParent") return "greenBoxes";
    if (groupName == "blueSpheresParent") return "blueBoxes";
    return nullptr;
}
}  // namespace

// ------------------------------------------------------------------ ballistics

Ballistics::Ballistics(const MovedCannon& aim, const GameObject& firingPoint, float launchSpeed) : speed_(launchSpeed) {
    const GameObject* pivot = aim.Cannon.get();
    const GameObject* parent = pivot ? pivot->parent() : nullptr;
    parentWorld_ = parent ? parent->transform().localToWorld() : glm::mat4(1.0f);
    pivotPosition_ = pivot ? pivot->transform().localPosition() : glm::vec3(0.0f);
    pivotScale_ = pivot ? pivot->transform().localScale() : glm::vec3(1.0f);
    // The firing point's pose relative to the pivot, through any parts in between.
    glm::mat4 rel(1.0f);
    for (const GameObject* o = &firingPoint; o && o != pivot; o = o->parent()) {
        const Transform& t = o->transform();
        rel = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
              glm::scale(glm::mat4(1.0f), t.localScale()) * rel;
    }
    firingLocal_ = rel;
}

void Ballistics::firingPose(const AimAngles& a, glm::vec3& position, glm::vec3& direction) const {
    const glm::mat4 pivot = glm::translate(glm::mat4(1.0f), pivotPosition_) *
                            glm::mat4_cast(quatFromEulerDegrees({0.0f, a.turn, a.tilt})) *
                            glm::scale(glm::mat4(1.0f), pivotScale_);
    const glm::mat4 world = parentWorld_ * pivot * firingLocal_;
    position = glm::vec3(world[3]);
    direction = glm::normalize(glm::vec3(world * glm::vec4(0, 0, -1, 0)));
}

float Ballistics::missDistance(const AimAngles& a, const glm::vec3& target, float* atSeconds, bool* throughWind) const {
    glm::vec3 p, d;
    firingPose(a, p, d);
    glm::vec3 v = d * speed_;
    float best = std::numeric_limits<float>::max();
    WindCapture capture;
    for (float t = 0; t < kMaxFlight; t += kFlightStep) {
        const float dist = glm::distance(p, target);
        if (dist < best) {
            best = dist;
            if (atSeconds) *atSeconds = t;
            if (throughWind) *throughWind = capture.zone != nullptr;
        }
        // Past the target and falling away below it: the rest only grows.
        if (p.y < target.y - 3.0f && v.y < 0) break;
        if (wind_) {
            wind_->advance(p, v, t, kFlightStep, capture);
            continue;
        }
        p += v * kFlightStep;
        v.y -= kGravity * kFlightStep;
    }
    return best;
}

std::optional<AimAngles> Ballistics::solve(const glm::vec3& target, bool highArc, float nearTurn) const {
    // Turn: face the target from the pivot, then refine on the real flight.
    glm::vec3 p, d;
    AimAngles a{nearTurn, -20.0f};
    for (int pass = 0; pass < 4; ++pass) {
        // Turn so that the firing direction's bearing matches the target's.
        for (int i = 0; i < 3; ++i) {
            firingPose(a, p, d);
            const glm::vec2 toTarget(target.x - p.x, target.z - p.z);
            const glm::vec2 dir(d.x, d.z);
            if (glm::length(dir) < 1e-4f || glm::length(toTarget) < 1e-3f) break;
            const float cross = dir.x * toTarget.y - dir.y * toTarget.x;
            const float bearing = std::atan2(cross, glm::dot(dir, toTarget));
            // Probe which way a positive turn moves the bearing.
            AimAngles probe = a;
            probe.turn += 1.0f;
            glm::vec3 pp, pd;
            firingPose(probe, pp, pd);
            const glm::vec2 pdir(pd.x, pd.z);
            const float pcross = pdir.x * toTarget.y - pdir.y * toTarget.x;
            const float pbearing = std::atan2(pcross, glm::dot(pdir, toTarget));
            const float perDegree = pbearing - bearing;
            if (std::fabs(perDegree) < 1e-6f) break;
            a.turn -= bearing / perDegree;
        }
        // Tilt: scan the arc for the best hit, then refine around it.
        float bestTilt = a.tilt, bestMiss = std::numeric_limits<float>::max();
        const float from = highArc ? -88.0f : -45.0f;
        const float to = highArc ? -45.0f : 25.0f;
        for (float tilt = from; tilt <= to; tilt += 1.0f) {
            const float miss = missDistance({a.turn, tilt}, target);
            if (miss < bestMiss) {
                bestMiss = miss;
                bestTilt = tilt;
            }
        }
        for (float stepSize = 0.5f; stepSize > 0.01f; stepSize *= 0.5f) {
            for (float cand : {bestTilt - stepSize, bestTilt + stepSize}) {
                const float miss = missDistance({a.turn, cand}, target);
                if (miss < bestMiss) {
                    bestMiss = miss;
                    bestTilt = cand;
                }
            }
        }
        a.tilt = bestTilt;
        if (pass == 3 && bestMiss > 0.6f) return std::nullopt;
    }
    return a;
}

std::optional<AimAngles> Ballistics::solveThroughWind(const glm::vec3& target, const AimAngles& near) const {
    if (!wind_ || wind_->empty()) return std::nullopt;
    AimAngles best = near;
    float bestMiss = std::numeric_limits<float>::max();
    for (float turn = near.turn - 60.0f; turn <= near.turn + 60.0f; turn += 3.0f)
        for (float tilt = -86.0f; tilt <= 26.0f; tilt += 3.0f) {
            bool bent = false;
            const float miss = missDistance({turn, tilt}, target, nullptr, &bent);
            if (bent && miss < bestMiss) {
                bestMiss = miss;
                best = {turn, tilt};
            }
        }
    for (float stepSize = 2.0f; stepSize > 0.02f; stepSize *= 0.5f)
        for (int round = 0; round < 2; ++round)
            for (AimAngles cand : {AimAngles{best.turn - stepSize, best.tilt}, AimAngles{best.turn + stepSize, best.tilt},
                                   AimAngles{best.turn, best.tilt - stepSize}, AimAngles{best.turn, best.tilt + stepSize}}) {
                bool bent = false;
                const float miss = missDistance(cand, target, nullptr, &bent);
                if (bent && miss < bestMiss) {
                    bestMiss = miss;
                    best = cand;
                }
            }
    if (bestMiss > 0.6f) return std::nullopt;
    return best;
}

GameObject* Ballistics::firstHit(const AimAngles& a, Engine& engine, uint32_t layerMask) const {
    PhysicsSystem* physics = engine.system<PhysicsSystem>();
    if (!physics) return nullptr;
    glm::vec3 p, d;
    firingPose(a, p, d);
    glm::vec3 v = d * speed_;
    const float step = 0.04f;
    WindCapture capture;
    for (float t = 0; t < kMaxFlight; t += step) {
        glm::vec3 next = p;
        if (wind_) {
            wind_->advance(next, v, t, step, capture);
        } else {
            next = p + v * step;
            v.y -= kGravity * step;
        }
        const glm::vec3 seg = next - p;
        const float len = glm::length(seg);
        if (len > 1e-5f)
            if (auto hit = physics->rayCast(p, seg / len, len, layerMask, true))
                return hit->collider ? &hit->collider->gameObject() : nullptr;
        p = next;
        if (p.y < -2.0f) break;
    }
    return nullptr;
}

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

Autoplayer::Autoplayer(Engine& engine, bool useBonuses)
    : engine_(engine), useBonuses_(useBonuses), bonusTap_(engine, kBonusFinger) {}

// Every kind on the panel is reported, used or not; the panel is known once its level has started.
void Autoplayer::notePanel() {
    if (!used_.empty()) return;
    if (GameObject* holder = SetActiveBonusButtons::tr.get().get())
        if (GameObject* panel = holder->child(0))
            for (size_t i = 0; i < panel->childCount(); ++i) used_[panel->child(i)->name()] = 0;
}

// A press counts once the stock shows the unit gone.
void Autoplayer::countSpentUnit() {
    if (pressedKey_.empty() || ++framesSincePress_ < 3) return;
    if (readStock(pressedKey_) == stockBeforePress_ - 1) ++used_[pressedKey_];
    pressedKey_.clear();
}

void Autoplayer::useBonuses() {
    bonusTap_.lift();
    countSpentUnit();
    if (!pressedKey_.empty() || !poolBalls::StartBalls) return;
    GameObject* holder = SetActiveBonusButtons::tr.get().get();
    GameObject* panel = holder ? holder->child(0) : nullptr;
    GameObject* fast = nullptr;
    if (panel)
        for (size_t i = 0; i < panel->childCount(); ++i)
            if (panel->child(i)->name() == kFastFire) fast = panel->child(i);
    if (!fast || !fast->activeInHierarchy()) return;
    Button* button = fast->getComponent<Button>();
    const int stock = readStock(kFastFire);
    if (stock == 0) {
        // An empty stock may offer a video; a player watches it to the end once.
        GameObject* offer = fast->child(ButtonBonus_Count::kOfferChild);
        if (!watchedVideo_ && offer && offer->activeInHierarchy() && bonusTap_.press(offer)) watchedVideo_ = true;
        return;
    }
    const bool early = BoxesCount::_BoxesCount >= kManyBoxes && used_.count(kFastFire) && used_[kFastFire] == 0;
    if (!early || !button || !button->isInteractable() || TimerControl::TimerActive) return;
    if (bonusTap_.press(fast)) {
        pressedKey_ = kFastFire;
        stockBeforePress_ = stock;
        framesSincePress_ = 0;
    }
}

bool Autoplayer::findRig() {
    if (cannon_ && firingPoint_) return true;
    cannon_.reset();
    for (auto& r : engine_.roots())
        if (MovedCannon* m = findInTree<MovedCannon>(*r)) {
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

glm::vec3 Autoplayer::aimPoint(GameObject& target, const Ballistics& ballistics, const AimAngles* aim) const {
    const glm::vec3 now = target.transform().position();
    const PathFollower* follower = target.getComponent<PathFollower>();
    const SplinePath* path = follower ? follower->path.get() : nullptr;
    if (!path || !follower->isActiveAndEnabled()) return now;
    float flight = glm::distance(now, firingPoint_->transform().position()) / ballistics.launchSpeed();
    if (aim) ballistics.missDistance(*aim, now, &flight);
    const double ahead = static_cast<double>(follower->followSpeed) * follower->direction() * (flight + kLaunchDelay);
    return path->positionAt(path->wrapDistance(follower->distance() + ahead));
}

void Autoplayer::chooseTarget() {
    poolBalls* pool = poolBalls::GetPoolBalls.get().get();
    if (!pool || pool->ball.empty()) return;
    const int colour = std::clamp(poolBalls::arrayColors.get(), 0, static_cast<int>(pool->ball.size()) - 1);
    GameObject* group = pool->ball[static_cast<size_t>(colour)].get();
    const char* tag = group ? colourTag(group->name()) : nullptr;
    if (!tag) return;
    // Keep a live target of the current colour; change only when it is gone
    // or the stream changed colour.
    // Boxes move as stacks settle, so the aim is refreshed now and then; a
    // carried target more often, and every aim when a wind zone switches.
    const bool carried = target_ && target_->getComponent<PathFollower>();
    if (target_ && colour == targetColour_ && target_->activeInHierarchy() && !wind_.changed() &&
        ++framesOnTarget_ % (carried ? 10 : 50) != 0)
        return;
    framesOnTarget_ = 0;
    targetColour_ = colour;
    target_.reset();
    aim_.reset();
    GameObject* ball = group->child(0);
    RigidBody* rb = ball ? ball->getComponent<RigidBody>() : nullptr;
    SphereControl* sc = ball ? ball->getComponent<SphereControl>() : nullptr;
    const float mass = rb && rb->mass() > 0 ? rb->mass() : 1.0f;
    const float speed = (sc ? sc->launchImpulse : 20.0f) / mass;
    Ballistics ballistics(*cannon_, *firingPoint_, speed);
    wind_ = WindField(engine_, kLaunchDelay);
    if (!wind_.empty()) ballistics.setWind(&wind_);
    const ProjectSettings& project = engine_.scenes().project();
    const uint32_t mask = ~project.layerMask({"balls", "Ruins"});
    float bestScore = std::numeric_limits<float>::max();
    bool bestClear = false;
    auto consider = [&](GameObject* box, float bonus) {
        const glm::vec3 at = aimPoint(*box, ballistics, nullptr);
        const bool moving = at != box->transform().position();
        for (bool high : {false, true}) {
            auto a = ballistics.solve(at, high, cannon_->YRotation);
            if (a && moving) a = ballistics.solve(aimPoint(*box, ballistics, &*a), high, a->turn);
            // Blocked, or out of reach, on a plain flight: a wind zone may carry it there.
            GameObject* first = a ? ballistics.firstHit(*a, engine_, mask) : nullptr;
            if (!high && !wind_.empty() && !(first == box || (moving && !first)))
                if (auto bent = ballistics.solveThroughWind(at, a ? *a : AimAngles{cannon_->YRotation, -20.0f})) {
                    a = bent;
                    first = ballistics.firstHit(*a, engine_, mask);
                }
            if (!a) continue;
            // A flight that meets something else first is a poor choice.
            const bool clear = first == box || (moving && !first);
            // Near, reachable boxes first; the high arc only when it is needed.
            const float score = glm::distance(at, firingPoint_->transform().position()) + (high ? 8.0f : 0.0f) +
                                (clear ? 0.0f : 100.0f) + bonus +
                                std::fabs(wrapNear(a->turn, cannon_->YRotation) - cannon_->YRotation) * 0.05f;
            if (score < bestScore) {
                bestScore = score;
                bestClear = clear;
                target_.reset(box);
                aim_ = a;
            }
            if (clear) break;
        }
    };
    for (GameObject* box : engine_.findAllWithTag(tag)) consider(box, 0.0f);
    // Balls running low, or no box to be had: a target that pays balls, of any colour.
    const bool low = poolBalls::BallsCount < BoxesCount::_BoxesCount * kLowBallsPerBox + kLowBallsSpare;
    if (low || !bestClear)
        for (const char* payTag : {plusBalls::kPickupTag, plusBalls::kBirdTag})
            for (GameObject* pickup : engine_.findAllWithTag(payTag)) consider(pickup, low ? -60.0f : 0.0f);
}

void Autoplayer::release() {
    if (!fingerDown_) return;
    engine_.input().releaseTouch(0, finger_);
    fingerDown_ = false;
}

void Autoplayer::dragTowards(const AimAngles& want) {
    const float dpi = device().dpi() > 0 ? device().dpi() : DeviceInfo::kFallbackDpi;
    const float sens = std::max(0.05f, MovedCannon::sensTouch.get());
    const float turnError = wrapNear(want.turn, cannon_->YRotation) - cannon_->YRotation;
    const float tiltError = want.tilt - cannon_->XRotation;
    glm::vec2 move(0.0f);
    if (std::fabs(turnError) > kAngleTolerance)
        move.x = std::clamp(turnError * dpi / (kTurnPerInch * sens), -kMaxDragPixels, kMaxDragPixels);
    else if (std::fabs(tiltError) > kAngleTolerance)
        move.y = std::clamp(-tiltError * dpi / (kTiltPerInch * sens), -kMaxDragPixels, kMaxDragPixels);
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

void Autoplayer::beforeFrame() {
    if (levelEnd()) {
        release();
        bonusTap_.lift();
        countSpentUnit();
        return;
    }
    notePanel();
    if (useBonuses_) useBonuses();
    if (!findRig()) return;
    chooseTarget();
    if (!aim_) {
        release();
        return;
    }
    dragTowards(*aim_);
}

}  // namespace cc
