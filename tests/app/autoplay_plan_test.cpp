// The autoplayer's choice of target: a clear shot over a blocked one, a
// pickup only in a clear shot, a blocked shot only as the last resort, and a new choice once the target is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/autoplay_planner.h"
#include "app/autoplay_wind.h"
#include "platform/core/engine.h"
#include "shooting/cannon_ball_control.h"
#include "shooting/moved_cannon.h"
#include "support/harness.h"

namespace cc::test {
namespace {

// The standard rig with red boxes at `boxes` and a wall before the first one.
std::string walledLevel(const std::vector<glm::vec3>& boxes) {
    std::string children;
    for (const glm::vec3& b : boxes)
        children += std::string(children.empty() ? "" : ",") + R"({"template": "box_red", "position": [)" +
                    std::to_string(b.x) + "," + std::to_string(b.y) + "," + std::to_string(b.z) + "]}";
    return R"({"objects": [{"template": "standard_level", "overrides": [{"path": "allBoxes/#0", "children": [)" +
           children +
           R"(]}]}, {"name": "Wall", "position": [-4, 1.5, -12], "scale": [3, 3, 0.5], "components": [)"
           R"({"type": "MeshRenderer", "mesh": "cube", "material": "Ledge"}, {"type": "BoxCollider"}]}]})";
}

MovedCannon* cannonOf(Engine& engine) {
    std::vector<GameObject*> open;
    for (auto& r : engine.roots()) open.push_back(r.get());
    while (!open.empty()) {
        GameObject* o = open.back();
        open.pop_back();
        if (MovedCannon* m = o->getComponent<MovedCannon>()) return m;
        for (size_t i = 0; i < o->childCount(); ++i) open.push_back(o->child(i));
    }
    return nullptr;
}

TEST(AutoplayPlan, AClearShotBeatsANearerBlockedOneAndAPickupNeedsAClearShot) {
    Harness h(gameAssets());
    // The near box stands right behind the wall; the far one in the open.
    h.loadString(walledLevel({{-4, 0.5f, -14}, {6, 0.5f, -24}}), "plan");
    h.step();
    MovedCannon* cannon = cannonOf(h.engine());
    GameObject* point = CannonBallControl::PointPoolSpheres.get().get();
    ASSERT_TRUE(cannon && point);
    std::vector<GameObject*> boxes = h.engine().findAllWithTag("redBoxes");
    ASSERT_EQ(boxes.size(), 2u);
    GameObject* hidden = boxes[0]->transform().position().x < 0 ? boxes[0] : boxes[1];
    GameObject* open = hidden == boxes[0] ? boxes[1] : boxes[0];
    const WindField calm;
    const Planner planner(h.engine(), *cannon, *point, 20.0f, &calm);

    // Low arc only, as a pickup: the wall hides the near one.
    std::vector<Candidate> lowOnly{Candidate(hidden, 0.0f, false, true), Candidate(open, 0.0f, false, true)};
    auto plan = planner.choose(lowOnly, {});
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->target.get(), open);

    // Worth far more, but only in a clear shot, which the wall denies on the low arc.
    std::vector<Candidate> pickup{Candidate(hidden, -300.0f, true, true)};
    EXPECT_FALSE(planner.choose(pickup, {}));

    // Worth enough, a blocked shot is still taken when nothing clear is on offer.
    std::vector<Candidate> alone{Candidate(hidden, 0.0f, false, true)};
    auto blocked = planner.choose(alone, {});
    ASSERT_TRUE(blocked);
    EXPECT_GE(blocked->score, 100.0f);
}

TEST(AutoplayPlan, AGoneTargetIsReplacedBeforeTheNextFrame) {
    Harness h(gameAssets());
    h.loadString(walledLevel({{6, 0.5f, -24}, {8, 0.5f, -26}, {-8, 0.5f, -22}}), "plan");
    Autoplayer player(h.engine());
    for (int i = 0; i < 5; ++i) {
        player.beforeFrame();
        h.step();
    }
    GameObject* first = player.target();
    ASSERT_TRUE(first);
    // The aim holds while nothing changes.
    for (int i = 0; i < 50; ++i) {
        player.beforeFrame();
        h.step();
    }
    EXPECT_EQ(player.target(), first);
    h.engine().destroy(first);
    h.step();
    player.beforeFrame();
    GameObject* next = player.target();
    ASSERT_TRUE(next);
    EXPECT_NE(next, first);
    EXPECT_EQ(next->tag(), "redBoxes");
}

}  // namespace
}  // namespace cc::test
