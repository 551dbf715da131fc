#include <gtest/gtest.h>

#include "platform/core/behaviour.h"
#include "platform/core/registry.h"
#include "platform/core/scene_error.h"
#include "platform/core/scene_library.h"
#include "support/harness.h"

using namespace cc;
using cc::test::Harness;

namespace {
struct Fields : Behaviour {
    int count = 0;
    float speed = 1;
    std::string label;
    glm::vec3 offset{0};
    glm::vec4 tint{1};
    Handle<GameObject> target;
    Handle<Fields> peer;
    std::vector<Handle<GameObject>> list;
    BindingList onPress;
    int pressed = 0;
    std::string lastArg;
    void Press() { ++pressed; }
    void PressWith(const std::string& s) { lastArg = s; }
};
}  // namespace

CC_REGISTER_COMPONENT(Fields) {
    t.field("count", &Fields::count);
    t.field("speed", &Fields::speed);
    t.field("label", &Fields::label);
    t.field("offset", &Fields::offset);
    t.field("tint", &Fields::tint);
    t.field("target", &Fields::target);
    t.field("peer", &Fields::peer);
    t.field("list", &Fields::list);
    t.field("onPress", &Fields::onPress);
    t.op("Press", &Fields::Press);
    t.op("PressWith", &Fields::PressWith);
}

TEST(SceneData, FieldsReferencesAndBindingsAreRead) {
    Harness h;
    h.engine().scenes().addTemplate("pair", R"({"object": {"name": "pair",
        "components": [{"type": "Fields", "target": {"ref": "/#0"}, "count": 1}],
        "children": [{"name": "inner", "components": [{"type": "Fields"}]}]}})");
    h.loadString(R"({"objects": [
      {"name": "a", "components": [{"type": "Fields", "count": 3, "speed": 2.5, "label": "Привет",
         "offset": [1, 2, 3], "tint": [0.5, 0.5, 0.5], "target": {"ref": "/b/#0"}, "peer": {"ref": "/b"},
         "list": [{"ref": "#0"}, {"ref": "/b"}],
         "onPress": [{"target": "/b", "component": "Fields", "op": "Press"},
                     {"target": "/b", "component": "Fields", "op": "PressWith", "arg": "hi"},
                     {"target": "/b/#0", "component": "GameObject", "op": "SetActive", "arg": false}]}],
       "children": [{"name": "kid"}]},
      {"name": "b", "components": [{"type": "Fields"}], "children": [{"name": "b0"}]},
      {"template": "pair", "name": "p", "set": {"Fields": {"count": 7}},
       "overrides": [{"path": "#0", "name": "renamed", "active": false}]}
    ]})");
    Fields* a = h.obj("a").getComponent<Fields>();
    Fields* b = h.obj("b").getComponent<Fields>();
    EXPECT_EQ(a->count, 3);
    EXPECT_FLOAT_EQ(a->speed, 2.5f);
    EXPECT_EQ(a->label, "Привет");
    EXPECT_EQ(a->offset, glm::vec3(1, 2, 3));
    EXPECT_EQ(a->tint, glm::vec4(0.5, 0.5, 0.5, 1));
    EXPECT_EQ(a->target->name(), "b0");
    EXPECT_EQ(a->peer.get(), b);
    ASSERT_EQ(a->list.size(), 2u);
    EXPECT_EQ(a->list[0]->name(), "kid");
    invokeAll(a->onPress);
    EXPECT_EQ(b->pressed, 1);
    EXPECT_EQ(b->lastArg, "hi");
    EXPECT_EQ(h.engine().find("b/b0"), nullptr);  // switched off by the binding

    Fields* p = h.obj("p").getComponent<Fields>();
    EXPECT_EQ(p->count, 7);
    // Inside a template, "/" is the template's own root.
    EXPECT_EQ(p->target->name(), "renamed");
    EXPECT_FALSE(p->target->activeSelf());
}

struct BadCase {
    const char* what;
    const char* json;
    const char* expected;  // the whole message must contain this
    friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }
};

class SceneDataErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(SceneDataErrors, StopTheLoadWithFileJsonPathAndProblem) {
    Harness h;
    h.load("Menu");
    try {
        h.loadString(GetParam().json, "bad.json");
        FAIL() << "loaded";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().expected), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).rfind("bad.json: ", 0), 0u) << e.what();
    }
    // The scene before stays.
    EXPECT_EQ(h.engine().sceneName(), "Menu");
    EXPECT_NE(h.engine().find("Menu"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneDataErrors,
    ::testing::Values(
        BadCase{"json", R"({"objects": [)", "/: not valid JSON"},
        BadCase{"behaviour", R"({"objects": [{"components": [{"type": "Nope"}]}]})",
                "/objects/0/components/0/type: unknown component class \"Nope\""},
        BadCase{"field", R"({"objects": [{"components": [{"type": "Fields", "cuont": 1}]}]})",
                "/objects/0/components/0/cuont: \"Fields\" has no field \"cuont\""},
        BadCase{"field type", R"({"objects": [{"components": [{"type": "Fields", "count": "x"}]}]})",
                "/objects/0/components/0/count: expected an integer"},
        BadCase{"reference", R"({"objects": [{"components": [{"type": "Fields", "target": {"ref": "/ghost"}}]}]})",
                "/objects/0/components/0/target: reference \"/ghost\" names no object"},
        BadCase{"component reference", R"({"objects": [{"name": "x", "components": [{"type": "Fields", "peer": {"ref": "/y"}}]}, {"name": "y"}]})",
                "/objects/0/components/0/peer: object \"/y\" has no component"},
        BadCase{"child index", R"({"objects": [{"components": [{"type": "Fields", "target": {"ref": "/#x"}}]}]})",
                "/objects/0/components/0/target: reference \"/#x\" names no object"},
        BadCase{"template", R"({"objects": [{"template": "missing"}]})", "/objects/0/template: "},
        BadCase{"layer", R"({"objects": [{"layer": "bals"}]})", "/objects/0/layer: unknown layer \"bals\""},
        BadCase{"tag", R"({"objects": [{"tag": "Red"}]})", "/objects/0/tag: unknown tag \"Red\""},
        BadCase{"key", R"({"objects": [{"nmae": "x"}]})", "/objects/0/nmae: unknown key in an object"},
        BadCase{"op", R"({"objects": [{"components": [{"type": "Fields", "onPress": [{"target": "/", "component": "Fields", "op": "Jump"}]}]}]})",
                "/objects/0/components/0/onPress/0/op: \"Fields\" has no operation \"Jump\""},
        BadCase{"override", R"({"objects": [{"template": "crate", "overrides": [{"path": "#5"}]}]})",
                "/objects/0/overrides/0/path: override path \"#5\" names no object"}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (auto& c : n)
            if (c == ' ') c = '_';
        return n;
    });
