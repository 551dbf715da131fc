/*
 * Loads scenes from JSON text and checks both outcomes: the values, references and bindings that
 * arrive in a component, and the error raised for bad data. Fields is a component made for this,
 * with a member for each kind of value under test, and its registration gives the JSON keys. The
 * bad cases are a table run through one parameterised test, which also checks that a failed load
 * leaves the running scene in place. Small helpers build the deeply nested or one-component scenes
 * the table needs.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/behaviour.h"
#include "platform/core/registry.h"
#include "platform/core/scene_error.h"
#include "platform/core/scene_library.h"
#include "support/harness.h"

using namespace cc;
using cc::test::Harness;

namespace {
// The initial values matter: a field the JSON leaves out keeps them, and the tests choose other
// numbers so that a value that was read can be told from a default.
struct Fields : Behaviour {
    int count = 0;
    float speed = 1;
    std::string label;
    glm::vec3 offset{0};
    glm::vec4 tint{1};
    Handle<GameObject> target;
    // A component handle is written in JSON as a reference to an object; the loader then looks for
    // a Fields on that object, and fails if it has none.
    Handle<Fields> peer;
    std::vector<Handle<GameObject>> list;
    BindingList onPress;
    int pressed = 0;
    std::string lastArg;
    void Press() { ++pressed; }
    void PressWith(const std::string& s) { lastArg = s; }
    // A setter that refuses a value with an exception of its own.
    void setStrict(int v) {
        // The loader must turn this foreign exception into a SceneError with the JSON path of the
        // field, as the "setter exception" case expects.
        if (v > 3) throw std::invalid_argument("strict takes at most 3");
    }
};

// `levels` objects, each the only child of the one before, around `inner`.
std::string nested(int levels, const std::string& inner = "{}") {
    // The result is levels + 1 objects deep, as inner is an object too: nested(2) is two objects
    // named "n" around an empty one. The closing loop must run as often as the opening one, or the
    // JSON is broken.
    std::string s;
    for (int i = 0; i < levels; ++i) s += R"({"name": "n", "children": [)";
    s += inner;
    for (int i = 0; i < levels; ++i) s += "]}";
    return s;
}

// A scene of one object with one component of these fields.
std::string withComponent(const std::string& fields) {
    // The fields go in as raw JSON members and must include "type", since nothing else names the
    // component class.
    return R"({"objects": [{"components": [{)" + fields + "}]}]}";
}

// Gives the JSON path that matches nested(): childPath(2) is "/children/0/children/0", to be put
// after "/objects/0".
std::string childPath(int levels) {
    std::string p;
    for (int i = 0; i < levels; ++i) p += "/children/0";
    return p;
}
}  // namespace

// The quoted names are what scene data may use, for fields and for the "op" of a binding. A key
// that is not listed here is an error, as the "cuont" case shows. "strict" has no member behind it
// and goes through the setter.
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
    t.property<int>("strict", &Fields::setStrict);
    t.op("Press", &Fields::Press);
    t.op("PressWith", &Fields::PressWith);
}

TEST(SceneData, FieldsReferencesAndBindingsAreRead) {
    Harness h;
    h.engine().scenes().addTemplate("pair", R"({"object": {"name": "pair",
        "components": [{"type": "Fields", "target": {"ref": "/#0"}, "count": 1}],
        "children": [{"name": "inner", "components": [{"type": "Fields"}]}]}})");
    // Three forms of path are used: "/b" starts at the scene's roots, "/b/#0" is the first child
    // of b, and "#0" is the first child of the object that holds the component. Object a refers to
    // b before b appears in the text, so references can only be resolved once the objects exist.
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
    // The data gives three numbers for the tint, and the fourth keeps its default of 1.
    EXPECT_EQ(a->tint, glm::vec4(0.5, 0.5, 0.5, 1));
    EXPECT_EQ(a->target->name(), "b0");
    EXPECT_EQ(a->peer.get(), b);
    ASSERT_EQ(a->list.size(), 2u);
    EXPECT_EQ(a->list[0]->name(), "kid");
    // Runs the three bindings: one without an argument, one with a string, and one on the object
    // itself instead of a component.
    invokeAll(a->onPress);
    EXPECT_EQ(b->pressed, 1);
    EXPECT_EQ(b->lastArg, "hi");
    EXPECT_EQ(h.engine().find("b/b0"), nullptr);  // switched off by the binding

    Fields* p = h.obj("p").getComponent<Fields>();
    // The instance's "set" wins over the template's count of 1.
    EXPECT_EQ(p->count, 7);
    // Inside a template, "/" is the template's own root.
    EXPECT_EQ(p->target->name(), "renamed");
    // The override renamed and switched off the same child, and the handle still reaches it
    // although it is inactive.
    EXPECT_FALSE(p->target->activeSelf());
}

// One faulty scene. The text in what becomes the test's name, and PrintTo keeps a failure report
// to that text instead of the JSON, which can run to 20000 levels.
struct BadCase {
    const char* what;
    std::string json;
    std::string expected;  // the whole message must contain this
    friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }
};

class SceneDataErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(SceneDataErrors, StopTheLoadWithFileJsonPathAndProblem) {
    Harness h;
    // A good scene is loaded first, so that there is something for the failed load to leave
    // standing.
    h.load("Menu");
    // 40 levels: deep, but within bounds on its own.
    h.engine().scenes().addTemplate("tower", R"({"object": )" + nested(39) + "}");
    // Adding this template raises nothing here; the fault in its name shows only when a scene uses
    // it, and the message then gives the path inside the template too.
    h.engine().scenes().addTemplate("misnamed", R"({"object": {"children": [{"name": ["x"]}]}})");
    try {
        h.loadString(GetParam().json, "bad.json");
        // FAIL returns from the test, so the checks after the catch run only when the load was
        // refused.
        FAIL() << "loaded";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().expected), std::string::npos) << e.what();
        // Searching backwards from position 0 can match only at the start, so this requires the
        // message to begin with the file name.
        EXPECT_EQ(std::string(e.what()).rfind("bad.json: ", 0), 0u) << e.what();
    }
    // The scene before stays.
    EXPECT_EQ(h.engine().sceneName(), "Menu");
    EXPECT_NE(h.engine().find("Menu"), nullptr);
}

// In the depth cases a root object is at depth 0, so childPath(65) leads to the first object
// beyond the limit of 64. The template case reaches the same depth in two parts: the instance is
// at 30 and the template's object at 35, and 30 + 35 = 65. The message therefore names both paths,
// joined by the template's name.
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
                "/objects/0/overrides/0/path: override path \"#5\" names no object"},
        // Faults of the data that once took the game down with them.
        BadCase{"number beyond double", R"({"objects": [{"position": [1e400, 0, 0]}]})",
                "bad.json: /: not valid JSON"},
        BadCase{"name type", R"({"objects": [{"name": 5}]})", "/objects/0/name: expected a string"},
        BadCase{"name type in template", R"({"objects": [{"template": "misnamed"}]})",
                "/objects/0/template: template \"misnamed\": /object/children/0/name: expected a string"},
        BadCase{"dynamic type", R"({"objects": [{"components": [{"type": "Fields",
                  "onPress": [{"target": "/", "component": "Fields", "op": "Press", "dynamic": "yes"}]}]}]})",
                "/objects/0/components/0/onPress/0/dynamic: expected true or false"},
        BadCase{"setter exception", withComponent(R"("type": "Fields", "strict": 5)"),
                "/objects/0/components/0/strict: strict takes at most 3"},
        BadCase{"children 100 deep", R"({"objects": [)" + nested(100) + "]}",
                "bad.json: /objects/0" + childPath(65) + ": objects nest more than 64 deep"},
        // Text nested this deep is refused before it is parsed into values.
        BadCase{"children 20000 deep", R"({"objects": [)" + nested(20000) + "]}",
                "bad.json: /: nested deeper than 256 levels"},
        // The instance stands 30 deep, and the 35th level of the template is 65 deep.
        BadCase{"deep through a template", R"({"objects": [)" + nested(30, R"({"template": "tower"})") + "]}",
                "bad.json: /objects/0" + childPath(30) + "/template: template \"tower\": /object" + childPath(35) +
                    ": objects nest more than 64 deep"},
        BadCase{"integer beyond int", withComponent(R"("type": "Fields", "count": 3000000000)"),
                "/objects/0/components/0/count: the integer 3000000000 is too large"},
        BadCase{"number beyond float", withComponent(R"("type": "Fields", "speed": 1e39)"),
                "/objects/0/components/0/speed: the number 1e+39 is too large"},
        // Values that load but make no sense.
        BadCase{"zero mass", withComponent(R"("type": "Rigidbody", "mass": 0)"),
                "/objects/0/components/0/mass: expected a number above 0, not 0"},
        BadCase{"negative mass", withComponent(R"("type": "Rigidbody", "mass": -2)"),
                "/objects/0/components/0/mass: expected a number above 0, not -2"},
        BadCase{"negative box size", withComponent(R"("type": "BoxCollider", "size": [1, -1, 1])"),
                "/objects/0/components/0/size/1: expected a number at least 0, not -1"},
        BadCase{"negative radius", withComponent(R"("type": "SphereCollider", "radius": -0.5)"),
                "/objects/0/components/0/radius: expected a number at least 0, not -0.5"},
        BadCase{"negative particle count", withComponent(R"("type": "ParticleSystem", "burstCount": -1)"),
                "/objects/0/components/0/burstCount: expected a number from 0 to 10000, not -1"},
        BadCase{"particle cap", withComponent(R"("type": "ParticleSystem", "maxParticles": 2000000000)"),
                "/objects/0/components/0/maxParticles: expected a number from 0 to 10000, not 2e+09"},
        BadCase{"far position", R"({"objects": [{"children": [{"position": [0, 0, -2000000]}]}]})",
                "/objects/0/children/0/position/2: expected a number from -1e+06 to 1e+06, not -2e+06"},
        BadCase{"far instance", R"({"objects": [{"template": "crate", "position": [1e7, 0, 0]}]})",
                "/objects/0/position/0: expected a number from -1e+06 to 1e+06, not 1e+07"}),
    [](const auto& info) {
        // Test names may not contain spaces, so "field type" becomes "field_type". The texts in
        // the table must stay unique, as two equal names are refused.
        std::string n = info.param.what;
        for (auto& c : n)
            if (c == ' ') c = '_';
        return n;
    });

TEST(SceneData, ProjectSettingsWithANumberBeyondDoubleAreADataError) {
    ProjectSettings p;
    try {
        // 1e400 does not fit a double, so the text fails as a whole while being parsed. That is
        // why the path in the message is the root "/" and not "/gravity".
        p.loadString(R"({"layers": ["Default"], "gravity": 1e400})", "project.json");
        FAIL() << "loaded";
    } catch (const SceneError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("project.json: /: not valid JSON", 0), 0u) << e.what();
    }
}
