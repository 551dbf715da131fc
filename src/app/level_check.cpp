/*
 * Walks the scene's objects once and gathers one sentence for each reason found, without stopping
 * at the first. levelProblems looks up the box root and the ball groups first, since the later
 * checks are measured against them, and returns early only when there is no root. The helpers
 * above it turn the scene into plain lists of boxes, blasts and ball groups, and an empty list or
 * a null means the thing is not there. A group's index ties the data together: the same number
 * picks the boxes of a colour, the balls of that colour and its name.
 */
#include "app/level_check.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include <glm/glm.hpp>

#include "app/autoplay.h"
#include "app/autoplay_ballistics.h"
#include "bonuses/bonus_stock.h"
#include "bonuses/special_ball_pickups.h"
#include "bonuses/standing_bomb.h"
#include "features/plus_balls.h"
#include "photo/photo_pool.h"
#include "photo/photo_update_control.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "shooting/boxes_count.h"
#include "shooting/cannon_ball_control.h"
#include "shooting/level_kind.h"
#include "shooting/moved_cannon.h"
#include "shooting/pool_balls.h"
#include "shooting/sphere_control.h"

namespace cc {

namespace {

// A box pushed about by a blast or a ball may end this far beyond where it stood.
constexpr float kKnockedFurther = 2.0f;
// Positions are box centres, so blastTakes widens the volume by this much to count a box that the
// blast only overlaps at its edge.
constexpr float kBoxHalfSize = 0.5f;
// Child index under the box root: 0 to 2 are the colours in the order of kColourNames, and 3 holds
// the stone boxes.
constexpr size_t kStoneGroup = 3;
constexpr const char* kColourNames[] = {"red", "green", "blue"};
// Bonus buttons whose balls or blasts break a stone box.
constexpr const char* kStoneBreakers[] = {"ButtonLaser", "ButtonDestructAllBoxes", "ButtonBomb"};

// For example -0.04 rounds to -0.0 tenths, and adding +0.0 turns that into plain 0.0 before it is
// printed.
std::string where(const glm::vec3& p) {
    char text[64];
    // Rounded first, so that a hair below 0 reads as 0, not -0.0.
    auto tenth = [](float v) { return std::round(v * 10.0f) / 10.0f + 0.0f; };
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", tenth(p.x), tenth(p.y), tenth(p.z));
    return text;
}

template <class T>
std::vector<T*> everywhere(Engine& engine) {
    std::vector<T*> found;
    for (auto& r : engine.roots()) r->getComponentsInChildren<T>(found, true);
    return found;
}

// Takes the first census whose object's name stands for a known kind of level; a census on another
// object is passed over.
GameObject* boxRoot(Engine& engine) {
    for (BoxesCount* census : everywhere<BoxesCount>(engine))
        if (levelKindOfBoxRoot(census->gameObject().name()) != LevelKind::Other) return &census->gameObject();
    return nullptr;
}

// The box a unit shows (its first child), where it stands.
std::vector<GameObject*> boxesOfGroup(GameObject& root, size_t group) {
    // A missing group gives an empty list, and a unit with no child left is skipped, so the size
    // is the number of boxes still there.
    std::vector<GameObject*> boxes;
    if (GameObject* g = root.child(group))
        for (size_t i = 0; i < g->childCount(); ++i)
            if (GameObject* box = g->child(i)->child(0)) boxes.push_back(box);
    return boxes;
}

// Whether a blast volume, a box collider in its object's frame, takes a box standing at `at`.
bool blastTakes(const BoxCollider& volume, const glm::vec3& at) {
    // In the volume's own frame a turned blast can be tested one axis at a time. The box's own
    // turn is not considered.
    const glm::mat4 toLocal = volume.gameObject().transform().worldToLocal();
    const glm::vec3 local = glm::vec3(toLocal * glm::vec4(at, 1.0f)) - volume.center();
    const glm::vec3 scale = volume.gameObject().transform().lossyScale();
    for (int axis = 0; axis < 3; ++axis) {
        // The volume's size is in local units but the box's half size is in world units, so the
        // latter is divided by the scale. With size 4 and scale 2 the reach is 2 + 0.25 = 2.25
        // local, or 4.5 in the world. The floor of 1e-4 keeps a flattened axis from dividing by
        // zero.
        const float reach = volume.size()[axis] * 0.5f + kBoxHalfSize / std::max(std::fabs(scale[axis]), 1e-4f);
        if (std::fabs(local[axis]) > reach) return false;
    }
    return true;
}

// One offer is enough for the whole level: when this is true, no stone box is measured against the
// bombs.
bool stoneBreakerOffered(Engine& engine) {
    if (GameObject* holder = bonusPanel())
        if (GameObject* panel = holder->child(0))
            for (const char* name : kStoneBreakers)
                for (size_t i = 0; i < panel->childCount(); ++i)
                    if (panel->child(i)->name() == name && panel->child(i)->activeSelf()) return true;
    for (ActivateBonusBalls* pickup : everywhere<ActivateBonusBalls>(engine))
        if (pickup->gameObject().compareTag("DestructAllBoxesBalls")) return true;
    return false;
}

// A bomb without a volume adds nothing; with an empty result every stone box counts as out of
// reach.
std::vector<BoxCollider*> bombBlasts(Engine& engine) {
    std::vector<BoxCollider*> blasts;
    for (bomb* b : everywhere<bomb>(engine))
        if (BoxCollider* volume = b->ColliderBox.get()) blasts.push_back(volume);
    return blasts;
}

// In reach on either arc, and still when knocked a little further from the cannon.
bool inReach(const Ballistics& ballistics, const glm::vec3& from, const glm::vec3& at) {
    glm::vec3 away = at - from;
    away.y = 0.0f;
    const float flat = glm::length(away);
    // The push is along the ground and keeps the height: a box 6 across and 8 ahead is 10 away,
    // and is tried again at 7.2 and 9.6. Right above or below the cannon there is no direction to
    // push in, so the same point is tried twice.
    const glm::vec3 knocked = flat > 1e-3f ? at + away / flat * kKnockedFurther : at;
    for (const glm::vec3& p : {at, knocked})
        if (!ballistics.solve(p, false, 0.0f) && !ballistics.solve(p, true, 0.0f)) return false;
    return true;
}

// The groups of balls the level's pool fires, by colour (one group in a photo level).
std::vector<GameObject*> ballGroups() {
    // Null groups are kept in place, so that an index still means its colour; callers must check
    // each entry before using it.
    std::vector<GameObject*> groups;
    if (poolBalls* pool = poolBalls::GetPoolBalls.get().get())
        for (const auto& group : pool->ball) groups.push_back(group.get());
    if (PoolBallsPhotoLevel* photo = PoolBallsPhotoLevel::GetPoolBallsPhotoLevel.get().get())
        groups.push_back(photo->BallsPooling.get());
    return groups;
}

// The first ball found with a SphereControl speaks for all groups, as one Ballistics serves the
// whole level. The fallback of 20 is used when no group has such a ball.
float launchSpeedOf(const std::vector<GameObject*>& groups) {
    for (GameObject* g : groups)
        if (g && g->child(0))
            if (const SphereControl* sc = g->child(0)->getComponent<SphereControl>())
                return launchSpeed(g->child(0), sc->launchImpulse);
    return 20.0f;
}

}  // namespace

std::vector<std::string> levelProblems(Engine& engine) {
    std::vector<std::string> problems;
    GameObject* root = boxRoot(engine);
    const std::vector<GameObject*> groups = ballGroups();
    const bool pool = !groups.empty();
    if (!root || BoxesCount::StartCountBoxes == 0) problems.push_back("it has no box to clear, so it cannot be won");
    if (!pool) problems.push_back("it has no ball pool, so it has no balls to clear its boxes with");
    // Everything below reads the root. Returning only here lets a level lacking both boxes and
    // balls report both.
    if (!root) return problems;
    const bool photo = levelKindOfBoxRoot(root->name()) == LevelKind::Photo;
    if (photo && pool && (!groups[0] || groups[0]->childCount() == 0))
        problems.push_back("it has photo boxes but its pool fires no balls");

    // A colour the stream never fires leaves its boxes standing for good.
    for (size_t c = 0; c < 3 && !photo; ++c) {
        const size_t boxes = boxesOfGroup(*root, c).size();
        GameObject* balls = c < groups.size() ? groups[c] : nullptr;
        // Asked only when there is a pool, or a level without one would repeat the same lack for
        // each colour.
        if (boxes > 0 && pool && (!balls || balls->childCount() == 0))
            problems.push_back("it has " + std::to_string(boxes) + " " + kColourNames[c] +
                               " boxes but its pool fires no " + kColourNames[c] + " balls");
    }

    // A photo level's boxes are all read from group 0, so it is given no stone boxes.
    const std::vector<GameObject*> stones = photo ? std::vector<GameObject*>{} : boxesOfGroup(*root, kStoneGroup);
    if (!stones.empty() && !stoneBreakerOffered(engine)) {
        const std::vector<BoxCollider*> blasts = bombBlasts(engine);
        for (GameObject* stone : stones) {
            const glm::vec3 at = stone->transform().position();
            bool taken = false;
            // One blast that takes the stone is enough; once taken, the rest are not measured.
            for (BoxCollider* blast : blasts) taken = taken || blastTakes(*blast, at);
            if (!taken)
                problems.push_back("the stone box \"" + stone->parent()->name() + "\" at " + where(at) +
                                   " is out of every bomb's blast, and no laser, special balls or bonus bomb is offered");
        }
    }

    MovedCannon* cannon = nullptr;
    for (auto& r : engine.roots())
        if ((cannon = r->getComponentInChildren<MovedCannon>())) break;
    GameObject* firingPoint = CannonBallControl::PointPoolSpheres.get().get();
    if (cannon && firingPoint && pool) {
        // Built once and shared by every box, with the engine's own fixed step.
        const Ballistics ballistics(*cannon, *firingPoint, launchSpeedOf(groups), engine.time().fixedStep);
        const glm::vec3 from = firingPoint->transform().position();
        // The bound is inclusive: group 0 alone in a photo level, otherwise 0 to 3, so stone boxes
        // must be in reach too.
        for (size_t group = 0; group <= (photo ? 0 : kStoneGroup); ++group)
            for (GameObject* box : boxesOfGroup(*root, group))
                if (!inReach(ballistics, from, box->transform().position()))
                    problems.push_back("the box \"" + box->parent()->name() + "\" at " +
                                       where(box->transform().position()) + " is beyond the cannon's reach, or " +
                                       "would be once knocked " + std::to_string(static_cast<int>(kKnockedFurther)) +
                                       " m further off");
    }

    // Boxes to knock down need one goal that counts them all, and the holder the goal's win stops.
    const std::vector<KnockDownBoxesChildCount*> knockDown = everywhere<KnockDownBoxesChildCount>(engine);
    // Both no goal and two or more are reported, but only when there are boxes to knock down.
    const size_t goals = everywhere<KnockDownBoxesCount>(engine).size();
    if (!knockDown.empty() && goals != 1)
        problems.push_back("it has boxes to knock down and " + std::to_string(goals) +
                           " goals, where one goal must count them all");
    if (!knockDown.empty() && everywhere<SetActiveUpdateControl_PhotoLevel>(engine).empty())
        problems.push_back("it has boxes to knock down but no photo-level update-control holder, so its "
                           "goal's win would not stop the cannon");

    // Each "ball+" pickup pays once; together they may not pay more than the level's own balls.
    int pickups = 0;
    // Objects with the component but another tag are left out of the sum.
    for (plusBalls* p : everywhere<plusBalls>(engine))
        if (p->gameObject().compareTag(plusBalls::kPickupTag)) ++pickups;
    // The level's own balls follow from its starting box count, at a rate that differs between
    // photo and other levels. Pickups that pay exactly this many still pass.
    const int own = BoxesCount::StartCountBoxes * (photo ? PoolBallsPhotoLevel::kBallsPerBox : poolBalls::kBallsPerBox);
    if (pickups * plusBalls::kBallsPerHit > own)
        problems.push_back("its " + std::to_string(pickups) + " ball+ pickups pay " +
                           std::to_string(pickups * plusBalls::kBallsPerHit) + " balls, more than its own " +
                           std::to_string(own));
    return problems;
}

}  // namespace cc
