#include "app/autoplay.h"
#include "app/autoplay_tough_boxes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "bonuses/animator_boxes.h"
#include "bonuses/bonus_stock.h"
#include "bonuses/explosion_script.h"
#include "bonuses/standing_bomb.h"
#include "bonuses/bonus_timer.h"
#include "bonuses/fast_fire.h"
#include "bonuses/special_ball_one_colour.h"
#include "bonuses/special_ball_pickups.h"
#include "bonuses/special_balls.h"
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
#include "presentation/hud.h"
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
constexpr int kBirdFireFinger = 6;
// A level this big is worth fast fire from the start.
constexpr int kManyBoxes = 10;
constexpr const char* kFastFire = "ButtonFrequencyBalls";
constexpr const char* kOneColour = "DestructOneColor";
constexpr const char* kSmashAll = "ButtonDestructAllBoxes";
// A colour this big is worth the one-colour ball.
constexpr int kOneColourWorth = 8;
// A level this big is worth the special balls.
constexpr int kSmashAllWorth = 20;
constexpr const char* kColourTags[] = {"redBoxes", "greenBoxes", "blueBoxes"};
// Aiming modes besides a colour index of the stream.
constexpr int kAimSpecial = 100, kAimOneColour = 101, kAimPickup = 102;
constexpr const char* kFreeze = "ButtonStopMovingObjects";
constexpr const char* kLaser = "ButtonLaser";
constexpr int kLaserBoxes = 30;
constexpr int kSpendFrames = 40;
// Slower than this a box counts as standing.
constexpr float kMovingSpeed = 0.3f;
// A moving target's aim is worked out again this often, in frames.
constexpr int kMovingRefresh = 4;
constexpr const char* kBombBonus = "ButtonBomb";
// A standing bomb or explosive is worth a ball with this many boxes within its reach.
constexpr int kBombWorth = 4;
constexpr float kBombReach = 2.8f;
// A bonus bomb is worth a unit where this many boxes stand within its blast.
constexpr int kBonusBombWorth = 8;
constexpr float kBonusBombReach = 2.5f;

// Whether an explosive can still be set off by a ball.
bool explosiveReady(GameObject& o) {
    if (!o.activeInHierarchy() || o.isDestroyPending()) return false;
    if (bomb* b = o.getComponent<bomb>()) return bomb::oneToch && !b->fusing();
    if (ExplosionScript* e = o.getComponent<ExplosionScript>()) return ExplosionScript::oneToch && !e->fusing();
    return false;
}

bool explosiveLit(GameObject& o) {
    if (bomb* b = o.getComponent<bomb>()) return b->fusing();
    if (ExplosionScript* e = o.getComponent<ExplosionScript>()) return e->fusing();
    return false;
}

int boxesWithin(Engine& engine, const glm::vec3& at, float reach) {
    int n = 0;
    for (const char* tag : kColourTags)
        for (GameObject* box : engine.findAllWithTag(tag))
            if (glm::distance(box->transform().position(), at) <= reach) ++n;
    return n;
}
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

template <class T>
void findAllInTree(GameObject& o, std::vector<T*>& out) {
    if (!o.activeInHierarchy()) return;
    if (T* t = o.getComponent<T>()) out.push_back(t);
    for (size_t i = 0; i < o.childCount(); ++i) findAllInTree<T>(*o.child(i), out);
}

// The launch speed of a pooled ball or a template's ball.
float launchSpeed(GameObject* ball, float impulse) {
    RigidBody* rb = ball ? ball->getComponent<RigidBody>() : nullptr;
    const float mass = rb && rb->mass() > 0 ? rb->mass() : 1.0f;
    return impulse / mass;
}

// The colour with the most boxes standing, and how many.
std::pair<const char*, size_t> biggestColour(Engine& engine) {
    std::pair<const char*, size_t> best{nullptr, 0};
    for (const char* tag : kColourTags) {
        const size_t n = engine.findAllWithTag(tag).size();
        if (n > best.second) best = {tag, n};
    }
    return best;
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
    if (pose_) return pose_(a, position, direction);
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

void Ballistics::face(AimAngles& a, const glm::vec3& target) const {
    glm::vec3 p, d;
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
}

std::optional<AimAngles> Ballistics::solveBeam(const glm::vec3& target, float nearTurn) const {
    AimAngles a{nearTurn, 0.0f};
    float bestMiss = std::numeric_limits<float>::max();
    for (int pass = 0; pass < 3; ++pass) {
        face(a, target);
        // The distance of the target from the line, over the tilts the cannon has.
        auto miss = [&](float tilt) {
            glm::vec3 p, d;
            firingPose({a.turn, tilt}, p, d);
            const glm::vec3 to = target - p;
            return glm::dot(to, d) < 0 ? std::numeric_limits<float>::max() : glm::length(glm::cross(to, d));
        };
        float bestTilt = a.tilt;
        bestMiss = std::numeric_limits<float>::max();
        for (float tilt = -45.0f; tilt <= 25.0f; tilt += 0.5f)
            if (const float m = miss(tilt); m < bestMiss) bestMiss = m, bestTilt = tilt;
        a.tilt = bestTilt;
    }
    if (bestMiss > 0.3f) return std::nullopt;
    return a;
}

std::optional<AimAngles> Ballistics::solve(const glm::vec3& target, bool highArc, float nearTurn) const {
    // Turn: face the target from the pivot, then refine on the real flight.
    AimAngles a{nearTurn, -20.0f};
    for (int pass = 0; pass < 4; ++pass) {
        face(a, target);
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
    : engine_(engine),
      useBonuses_(useBonuses),
      bonusTap_(engine, kBonusFinger),
      birdFire_(engine, kBirdFireFinger),
      walker_(engine) {}

// Every kind on the panel is reported, used or not; the panel is known once its level has started.
void Autoplayer::notePanel() {
    if (!used_.empty()) return;
    if (GameObject* holder = SetActiveBonusButtons::tr.get().get())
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
    if (!used_.count(kBombBonus) || used_[kBombBonus] > 0 || TimerControl::TimerActive) return;
    if (!target_ || !aimSettled() || explosiveLit(*target_) || target_->compareTag("bomb")) return;
    if (boxesWithin(engine_, target_->transform().position(), kBonusBombReach) < kBonusBombWorth) return;
    pressBonus(kBombBonus);
}

void Autoplayer::useBonuses() {
    bonusTap_.lift();
    countSpentUnit();
    // One timed bonus at a time: the timer counts only from its first tick, but shows at once.
    GameObject* hud = ImagesControl::tr.get().get();
    GameObject* timer = hud ? hud->child(0) : nullptr;
    const bool timedBonus = TimerControl::TimerActive || (timer && timer->activeSelf());
    if (!pressedKey_.empty() || !poolBalls::StartBalls || timedBonus) return;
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
    GameObject* holder = SetActiveBonusButtons::tr.get().get();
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
    if (!button || !button->isInteractable() || TimerControl::TimerActive || !bonusTap_.press(widget)) return false;
    pressedKey_ = key;
    stockBeforePress_ = stock;
    framesSincePress_ = 0;
    return true;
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

Autoplayer::Aiming Autoplayer::whatToAimAt(bool withPickups) {
    Aiming a;
    // The one-colour ball about to be thrown goes for the biggest colour.
    if (OneColourBallLauncher::Throwing) {
        const char* tag = biggestColour(engine_).first;
        if (!tag) return a;
        a.targets = engine_.findAllWithTag(tag);
        const OneColourBallLauncher* l = OneColourBallLauncher::Launcher.get().get();
        a.speed = l ? l->launchImpulse : 20.0f;
        a.mode = kAimOneColour;
        return a;
    }
    // Special balls take any box.
    PoolSpecialBalls* special = PoolSpecialBalls::GetPoolSpecialBalls.get().get();
    if (special && special->enabled()) {
        for (const char* tag : kColourTags)
            for (GameObject* box : engine_.findAllWithTag(tag)) a.targets.push_back(box);
        addToughBoxes(engine_, a.targets);
        const int g = PoolSpecialBalls::SpecialBallArrayColors;
        GameObject* group = g >= 0 && static_cast<size_t>(g) < special->SpecialBall.size()
                                ? special->SpecialBall[static_cast<size_t>(g)].get()
                                : nullptr;
        GameObject* ball = group ? group->child(0) : nullptr;
        SpecialBallDestructAllBoxes* sb = ball ? ball->getComponent<SpecialBallDestructAllBoxes>() : nullptr;
        a.speed = launchSpeed(ball, sb ? sb->launchImpulse : 20.0f);
        a.mode = kAimSpecial;
        return a;
    }
    poolBalls* pool = poolBalls::GetPoolBalls.get().get();
    if (!pool || pool->ball.empty()) return a;
    const int colour = std::clamp(poolBalls::arrayColors.get(), 0, static_cast<int>(pool->ball.size()) - 1);
    GameObject* group = pool->ball[static_cast<size_t>(colour)].get();
    const char* tag = group ? colourTag(group->name()) : nullptr;
    if (!tag) return a;
    GameObject* ball = group->child(0);
    SphereControl* sc = ball ? ball->getComponent<SphereControl>() : nullptr;
    a.speed = launchSpeed(ball, sc ? sc->launchImpulse : 20.0f);
    // A pickup in the air is worth a ball of any colour.
    for (auto& r : engine_.roots()) {
        if (!withPickups) break;
        std::vector<ActivateBonusBalls*> special;
        findAllInTree(*r, special);
        for (ActivateBonusBalls* p : special)
            if (p->OneShot) a.targets.push_back(&p->gameObject());
        std::vector<StartSpecialBallFrequency*> fast;
        findAllInTree(*r, fast);
        for (StartSpecialBallFrequency* p : fast) {
            Collider* c = p->sphereCollider.get();
            if (p->oneToch && c && c->enabled()) a.targets.push_back(&p->gameObject());
        }
    }
    if (!a.targets.empty()) {
        a.mode = kAimPickup;
        return a;
    }
    a.targets = engine_.findAllWithTag(tag);
    addToughBoxes(engine_, a.targets);
    a.mode = colour;
    return a;
}

void Autoplayer::chooseTarget() {
    Aiming a = whatToAimAt(true);
    if (a.mode < 0) return;
    // Keep a live target of the same kind; change only when it is gone or the
    // shot changed. Boxes move as stacks settle, so the aim is refreshed now and then.
    // A bomb being aimed at stays the target while it can still be set off.
    const bool explosiveTarget = target_ && target_->compareTag("bomb");
    const bool stillThere =
        target_ && (explosiveTarget ? explosiveReady(*target_)
                                    : std::find(a.targets.begin(), a.targets.end(), target_.get()) != a.targets.end());
    // A carried target is aimed at more often, and every aim when a wind zone switches.
    const bool carried = target_ && target_->getComponent<PathFollower>();
    const int refresh = targetMoving_ ? kMovingRefresh : carried ? 10 : 50;
    if (stillThere && (explosiveTarget || a.mode == targetColour_) && !wind_.changed() &&
        ++framesOnTarget_ % refresh != 0)
        return;
    framesOnTarget_ = 0;
    // No pickup within a clear shot: the stream's colour as usual.
    if (!pickTarget(a) && a.mode == kAimPickup) pickTarget(whatToAimAt(false));
}

bool Autoplayer::pickTarget(const Aiming& a) {
    targetColour_ = a.mode;
    target_.reset();
    aim_.reset();
    Ballistics ballistics(*cannon_, *firingPoint_, a.speed);
    wind_ = WindField(engine_, kLaunchDelay);
    if (!wind_.empty()) ballistics.setWind(&wind_);
    const ProjectSettings& project = engine_.scenes().project();
    const uint32_t mask = ~project.layerMask({"balls", "Ruins"});
    // A bomb among many boxes is worth a ball of any colour, if the way to it is clear.
    GameObject* worthy = a.mode >= 0 && a.mode < kAimSpecial ? worthyExplosive() : nullptr;
    if (worthy) {
        const glm::vec3 at = worthy->transform().position();
        for (bool high : {false, true}) {
            auto aim = ballistics.solve(at, high, cannon_->YRotation);
            if (aim && ballistics.firstHit(*aim, engine_, mask) == worthy) {
                target_.reset(worthy);
                aim_ = aim;
                return true;
            }
        }
    }
    float bestScore = std::numeric_limits<float>::max();
    bool bestClear = false;
    targetMoving_ = false;
    auto consider = [&](GameObject* box, float bonus) {
        const glm::vec3 now = box->transform().position();
        const bool carried = aimPoint(*box, ballistics, nullptr) != now;
        for (bool high : {false, true}) {
            glm::vec3 at = now;
            std::optional<AimAngles> aim;
            if (carried) {
                // Where its path takes it by the time the ball gets there.
                at = aimPoint(*box, ballistics, nullptr);
                aim = ballistics.solve(at, high, cannon_->YRotation);
                if (aim) {
                    at = aimPoint(*box, ballistics, &*aim);
                    aim = ballistics.solve(at, high, aim->turn);
                }
            } else {
                aim = leadAim(ballistics, *box, high, at);
            }
            const bool moving = at != now;
            // Blocked, or out of reach, on a plain flight: a wind zone may carry it there.
            GameObject* first = aim ? ballistics.firstHit(*aim, engine_, mask) : nullptr;
            if (!high && !wind_.empty() && !(first == box || (moving && !first)))
                if (auto bent = ballistics.solveThroughWind(at, aim ? *aim : AimAngles{cannon_->YRotation, -20.0f})) {
                    aim = bent;
                    first = ballistics.firstHit(*aim, engine_, mask);
                }
            if (!aim) continue;
            // A flight that meets something else first is a poor choice.
            const bool clear = first == box || (moving && !first);
            // A pickup is only worth a clear shot on the low arc.
            if (a.mode == kAimPickup && (!clear || high)) continue;
            // Near, reachable boxes first; the high arc only when it is needed.
            const float score = glm::distance(at, firingPoint_->transform().position()) + (high ? 8.0f : 0.0f) +
                                (clear ? 0.0f : 100.0f) + bonus +
                                std::fabs(wrapNear(aim->turn, cannon_->YRotation) - cannon_->YRotation) * 0.05f;
            if (score < bestScore) {
                bestScore = score;
                bestClear = clear;
                target_.reset(box);
                aim_ = aim;
                RigidBody* body = box->getComponent<RigidBody>();
                targetMoving_ = body && glm::length(body->velocity()) > kMovingSpeed;
            }
            if (clear) break;
        }
    };
    for (GameObject* box : a.targets) consider(box, 0.0f);
    // A ball of the stream's colour with balls running low, or no box to be had:
    // a target that pays balls, of any colour.
    if (a.mode >= 0 && a.mode < kAimSpecial) {
        const bool low = poolBalls::BallsCount < BoxesCount::_BoxesCount * kLowBallsPerBox + kLowBallsSpare;
        if (low || !bestClear)
            for (const char* payTag : {plusBalls::kPickupTag, plusBalls::kBirdTag})
                for (GameObject* pickup : engine_.findAllWithTag(payTag))
                    if (pickup->getComponent<plusBalls>()) consider(pickup, low ? -60.0f : 0.0f);  // not every bird pays
    }
    return static_cast<bool>(target_);
}

std::optional<AimAngles> Autoplayer::leadAim(const Ballistics& b, GameObject& box, bool high, glm::vec3& at) const {
    const glm::vec3 now = box.transform().position();
    RigidBody* body = box.getComponent<RigidBody>();
    const glm::vec3 v = body ? body->velocity() : glm::vec3(0.0f);
    at = now;
    auto a = b.solve(at, high, cannon_->YRotation);
    if (!a || glm::length(v) <= kMovingSpeed) return a;
    // Where it will be when the ball gets there; twice, as that time moves with the point.
    for (int pass = 0; pass < 2 && a; ++pass) {
        float flight = 0.0f;
        b.missDistance(*a, at, &flight);
        at = now + v * flight;
        a = b.solve(at, high, cannon_->YRotation);
    }
    return a;
}

// With the laser on any box will do: the nearest one the beam can reach.
void Autoplayer::chooseBeamTarget() {
    if (target_ && target_->activeInHierarchy() && ++framesOnTarget_ % 10 != 0) return;
    framesOnTarget_ = 0;
    target_.reset();
    aim_.reset();
    Ballistics ballistics(*cannon_, *firingPoint_, 1.0f);
    const glm::vec3 from = firingPoint_->transform().position();
    float best = std::numeric_limits<float>::max();
    for (const char* tag : {"redBoxes", "greenBoxes", "blueBoxes"})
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

GameObject* Autoplayer::worthyExplosive() const {
    GameObject* best = nullptr;
    int most = kBombWorth - 1;
    for (GameObject* o : engine_.findAllWithTag("bomb")) {
        if (!explosiveReady(*o)) continue;
        const int n = boxesWithin(engine_, o->transform().position(), kBombReach);
        if (n > most) {
            most = n;
            best = o;
        }
    }
    return best;
}

// Counts each explosive once, from the moment a ball lit it.
void Autoplayer::noteBombs() {
    for (GameObject* o : engine_.findAllWithTag("bomb")) {
        if (!explosiveLit(*o)) continue;
        bool seen = false;
        for (const auto& h : litBombs_) seen = seen || h.get() == o;
        if (seen) continue;
        litBombs_.emplace_back(o);
        ++bombsSetOff_;
    }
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
        birdFire_.release();
        walker_.letGo();
        countSpentUnit();
        return;
    }
    notePanel();
    noteBombs();
    if (useBonuses_) useBonuses();
    if (!findRig()) return;
    birdFire_.beforeFrame(*cannon_, *firingPoint_);
    // The choose-a-cannon window, and the walking cannon's own play once it is in.
    if (walker_.beforeFrame(*cannon_, *firingPoint_)) {
        release();
        return;
    }
    GameObject* beam = CannonBallControl::LaserCannon.get().get();
    const bool beamOn = beam && beam->activeInHierarchy();
    if (beamOn != beamAim_) target_.reset();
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
