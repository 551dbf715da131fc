#include "app/autoplay_candidates.h"

#include <string_view>

#include "bonuses/explosion_script.h"
#include "bonuses/fast_fire.h"
#include "bonuses/special_ball_pickups.h"
#include "bonuses/standing_bomb.h"
#include "features/plus_balls.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "shooting/boxes_count.h"

namespace cc {

namespace {
// A standing bomb or explosive is worth a ball with this many boxes within its reach.
constexpr int kBombWorth = 4;
constexpr float kBombReach = 2.8f;
// How a pickup, a bomb and a ball payer rank against plain boxes: a bonus
// pickup in a clear shot comes first, then a bomb among boxes; a ball payer
// beats any box when balls run low, and otherwise only a box behind
// something (which costs 100).
constexpr float kBonusPickupBias = -300.0f;
constexpr float kExplosiveBias = -200.0f;
constexpr float kPayerWhenLowBias = -60.0f;
constexpr float kPayerBias = 50.0f;
constexpr float kKnockDownBias = -8.0f;
}  // namespace

bool explosiveReady(GameObject& o) {
    if (!o.activeInHierarchy() || o.isDestroyPending()) return false;
    // The flag belongs to the class and so answers for all bombs at once, while the fuse is this
    // bomb's own.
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
    for (const char* tag : kBoxTags)
        for (GameObject* box : engine.findAllWithTag(tag))
            if (glm::distance(box->transform().position(), at) <= reach) ++n;
    return n;
}

void boxesOfTheShot(const CandidateView& view, std::vector<Candidate>& out) {
    if (view.shot.mode < 0) return;
    // A shot of one kind of box takes those; a special ball, boxes of every colour.
    if (view.shot.boxTag) {
        for (GameObject* box : view.engine.findAllWithTag(view.shot.boxTag)) out.push_back(Candidate(box));
        return;
    }
    for (const char* tag : kColourTags)
        for (GameObject* box : view.engine.findAllWithTag(tag)) out.push_back(Candidate(box));
}

namespace {
// Inside a knock-down goal: the trigger's unrotated box, its object's scale the size.
bool inGoal(const GameObject& box, const std::vector<KnockDownBoxesCount*>& goals) {
    const glm::vec3 at = box.transform().position();
    for (const KnockDownBoxesCount* goal : goals) {
        const Transform& t = goal->gameObject().transform();
        const glm::vec3 d = glm::abs(at - t.position()) - t.lossyScale() * 0.5f;
        if (d.x <= 0 && d.y <= 0 && d.z <= 0) return true;
    }
    return false;
}
}  // namespace

void boxesToKnockDown(const CandidateView& view, std::vector<Candidate>& out) {
    if (!view.shot.ofTheStream()) return;
    const std::vector<KnockDownBoxesCount*> goals = view.engine.liveBehavioursOf<KnockDownBoxesCount>();
    if (goals.empty()) return;
    for (GameObject* box : view.engine.findAllWithTag(kKnockDownTag)) {
        if (inGoal(*box, goals)) continue;
        // A box pushed into the goal is nearer the win than a box destroyed: it goes first.
        Candidate c(box, kKnockDownBias);
        c.stillWorth = [goals = view.engine.liveBehavioursOf<KnockDownBoxesCount>()](GameObject& o) {
            return !inGoal(o, goals);
        };
        out.push_back(std::move(c));
    }
}

void explosivesWorthABall(const CandidateView& view, std::vector<Candidate>& out) {
    if (!view.shot.ofTheStream()) return;
    GameObject* best = nullptr;
    // One below the threshold, because the test below is strict: 3 boxes do not pass, 4 do. On a
    // tie the first explosive found stays.
    int most = kBombWorth - 1;
    for (GameObject* o : view.engine.findAllWithTag("bomb")) {
        if (!explosiveReady(*o)) continue;
        const int n = boxesWithin(view.engine, o->transform().position(), kBombReach);
        if (n > most) {
            most = n;
            best = o;
        }
    }
    if (!best) return;
    Candidate c(best, kExplosiveBias, true);
    // Repeats only the readiness test; the crowd is not counted again.
    c.stillWorth = [](GameObject& o) { return explosiveReady(o); };
    out.push_back(std::move(c));
}

void bonusPickups(const CandidateView& view, std::vector<Candidate>& out) {
    if (!view.shot.ofTheStream()) return;
    for (ActivateBonusBalls* p : view.engine.liveBehavioursOf<ActivateBonusBalls>())
        if (p->OneShot) {
            Candidate pickup(&p->gameObject(), kBonusPickupBias, true, true);
            // Looks the component up afresh from the object, so the test holds no pointer to the
            // behaviour.
            pickup.stillWorth = [](GameObject& o) {
                const auto* a = o.getComponent<ActivateBonusBalls>();
                return a && a->OneShot;
            };
            out.push_back(std::move(pickup));
        }
    for (StartSpecialBallFrequency* p : view.engine.liveBehavioursOf<StartSpecialBallFrequency>()) {
        Collider* c = p->sphereCollider.get();
        // The test stored below repeats these conditions, so a change to one belongs in both.
        if (!p->oneToch || !c || !c->enabled()) continue;
        Candidate pickup(&p->gameObject(), kBonusPickupBias, true, true);
        pickup.stillWorth = [](GameObject& o) {
            const auto* f = o.getComponent<StartSpecialBallFrequency>();
            const Collider* sphere = f ? f->sphereCollider.get() : nullptr;
            return f && f->oneToch && sphere && sphere->enabled();
        };
        out.push_back(std::move(pickup));
    }
}

void ballPayers(const CandidateView& view, std::vector<Candidate>& out) {
    if (!view.shot.ofTheStream()) return;
    for (const char* tag : {plusBalls::kPickupTag, plusBalls::kBirdTag})
        for (GameObject* payer : view.engine.findAllWithTag(tag))
            if (payer->getComponent<plusBalls>())  // not every bird pays
                out.push_back(Candidate(payer, view.ballsLow ? kPayerWhenLowBias : kPayerBias));
}

}  // namespace cc
