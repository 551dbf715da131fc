// Every standard level has a look of its own group, and every material the renderers of any level name exists:
// a misspelt name would quietly draw the grey fallback.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <set>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_library.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "support/harness.h"

namespace cc::test {
namespace {

TEST(LevelLooks, EveryLevelNamesALookAndOnlyMaterialsThatExist) {
    Harness h(gameAssets());
    std::set<std::string> looks;
    for (const std::string& scene : h.engine().scenes().buildList()) {
        if (scene.empty() || !std::isdigit(static_cast<unsigned char>(scene[0]))) continue;
        SCOPED_TRACE("level " + scene);
        h.load(scene);
        // Photo levels stand on the photo rig and keep its one look.
        const bool photo = scene.ends_with("_Photo");
        const RenderSettings* settings =
            h.obj(photo ? "PhotoLevel/Sky" : "StandardLevel/Sky").getComponent<RenderSettings>();
        ASSERT_NE(settings, nullptr);
        if (!photo) {
            EXPECT_FALSE(settings->look.empty());
            looks.insert(settings->look);
        }
        MaterialLibrary& library = h.engine().system<RenderSystem>()->materials();
        std::function<void(GameObject&)> check = [&](GameObject& o) {
            if (const MeshRenderer* r = o.getComponent<MeshRenderer>(); r && !r->materialName.empty()) {
                // A name without a file gets the shared fallback (and a warning in the log).
                EXPECT_NE(library.get(r->materialName), library.fallback()) << o.name() << ": " << r->materialName;
            }
            for (size_t i = 0; i < o.childCount(); ++i) check(*o.child(i));
        };
        for (const auto& root : h.engine().roots()) check(*root);
    }
    // First levels, bonus levels, wind, birds and the garage each look their own way.
    EXPECT_EQ(looks.size(), 5u);
}

}  // namespace
}  // namespace cc::test
