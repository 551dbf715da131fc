/*
 * Turns scene and template JSON into trees of GameObjects. Scene text and template text each get a
 * LoadContext that carries the JSON path for error messages, and both end in buildObject, which
 * recurses through children and, by way of buildInstance, into further templates. Work that needs
 * the finished tree is left to ctx.resolveAll(), called once a document's objects are all built.
 * Parsed templates stay in templates_, so each copy walks the same document again, while
 * instancing_ holds the names now being built. Tags and layers are checked against project_, which
 * the constructor loads first.
 */
#include "platform/core/scene_library.h"

#include "platform/core/json_text.h"

#include <fstream>
#include <sstream>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/field_codec.h"
#include "platform/core/game_object.h"
#include "platform/core/load_context.h"
#include "platform/core/registry.h"
#include "platform/core/scene_error.h"
#include "platform/core/shared_json_files.h"

namespace cc {

namespace {
constexpr int kMaxDepth = 64;  // objects below a root, through template instances too
constexpr float kMaxCoordinate = 1e6f;  // beyond this, float positions are too coarse to play

// These lists are the whole vocabulary: checkKeys turns a key outside them into an error, so a new
// key has to be added here as well as in applyObjectKeys.
const char* const kObjectKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                   "components", "children"};
const char* const kInstanceKeys[] = {"template", "name",       "tag",      "layer",    "active",   "position",
                                     "rotation", "scale",      "set",      "components", "children", "overrides"};
// There is no "template" or "overrides" here: an override edits an object that already exists and
// cannot hold overrides of its own. Template instances can still appear among its "children".
const char* const kOverrideKeys[] = {"path",     "name", "tag",        "layer",   "active", "position",
                                     "rotation", "scale", "set", "components", "children"};

// N is deduced from the array, so the key lists need no separate count. A misspelt key such as
// "postion" stops the load instead of being dropped without a word.
template <size_t N>
void checkKeys(const nlohmann::json& j, const char* const (&allowed)[N], LoadContext& ctx, const char* what) {
    if (!j.is_object()) ctx.fail(std::string("expected ") + what);
    for (auto& [k, v] : j.items()) {
        bool ok = false;
        for (const char* a : allowed) ok = ok || k == a;
        if (!ok) {
            // The guard adds the key to the reported path and must still be in scope when fail()
            // runs. The same pattern is used throughout the loader.
            auto g = ctx.at(k);
            ctx.fail(std::string("unknown key in ") + what);
        }
    }
}

std::string readText(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw SceneError(path + ": cannot open the file");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Callers see a single error type, SceneError. The path is "/" because the failure comes before
// any walk through the document.
nlohmann::json parseText(const std::string& text, const std::string& file) {
    try {
        return parseJsonText(text);
    } catch (const JsonTextError& e) {
        throw SceneError(file + ": /: " + e.what());
    }
}
}  // namespace

// Its signature matches JsonFileParser, which lets templateJson hand it to sharedJsonFile.
nlohmann::json parseJsonFile(const std::string& path) { return parseText(readText(path), path); }

// Both files are optional: without project.json the settings keep their defaults, and without
// build_list.json the list is empty. A list that exists but is malformed makes the constructor
// throw.
SceneLibrary::SceneLibrary(Engine& engine, std::string assetDir) : engine_(engine), assetDir_(std::move(assetDir)) {
    std::ifstream probe(assetDir_ + "/project.json");
    if (probe) project_.loadFile(assetDir_ + "/project.json");
    const std::string listPath = assetDir_ + "/build_list.json";
    std::ifstream probeList(listPath);
    if (probeList) {
        nlohmann::json j = parseJsonFile(listPath);
        if (!j.is_array()) throw SceneError(listPath + ": /: expected an array of scene names");
        for (size_t i = 0; i < j.size(); ++i) {
            // The position in the array serves as the JSON path: a number in the third place is
            // reported at "/2".
            if (!j[i].is_string()) throw SceneError(listPath + ": /" + std::to_string(i) + ": expected a scene name");
            buildList_.push_back(j[i].get<std::string>());
        }
    }
}

// A scene listed twice gets its lower index. A scene missing from the list gives -1 even if its
// file exists.
int SceneLibrary::buildIndexOf(const std::string& scene) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == scene) return static_cast<int>(i);
    return -1;
}

std::string SceneLibrary::scenePath(const std::string& name) const { return assetDir_ + "/scenes/" + name + ".json"; }

// Tells only that the file can be opened, not that its contents are valid or that the build list
// names it.
bool SceneLibrary::hasScene(const std::string& name) const {
    std::ifstream probe(scenePath(name));
    return static_cast<bool>(probe);
}

// The file is read and parsed on every call; unlike templates, scene documents are not kept.
std::vector<std::unique_ptr<GameObject>> SceneLibrary::buildScene(const std::string& name) {
    const std::string path = scenePath(name);
    if (!hasScene(name)) throw SceneError(path + ": no such scene \"" + name + "\"");
    return buildSceneFromString(readText(path), path);
}

std::vector<std::unique_ptr<GameObject>> SceneLibrary::buildSceneFromString(const std::string& text,
                                                                           const std::string& file) {
    nlohmann::json doc = parseText(text, file);
    LoadContext ctx(file);
    return ctx.reporting([&] {
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
            ctx.fail("a scene is an object with an array \"objects\"");
        for (auto& [k, v] : doc.items())
            if (k != "objects") {
                auto g = ctx.at(k);
                ctx.fail("unknown key in a scene");
            }
        return buildObjects(doc, ctx);
    });
}

// The roots are owned by one vector and listed as plain pointers in another, which is the form the
// context takes for lookups from the top of the file.
std::vector<std::unique_ptr<GameObject>> SceneLibrary::buildObjects(const nlohmann::json& doc, LoadContext& ctx) {
    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<GameObject*> rootPtrs;
    auto g = ctx.at("objects");
    const auto& objs = doc["objects"];
    for (size_t i = 0; i < objs.size(); ++i) {
        auto gi = ctx.at(i);
        roots.push_back(buildObject(objs[i], ctx, 0));
        rootPtrs.push_back(roots.back().get());
    }
    // This has to wait until the loop is done: the first object may refer to the fourth, which
    // does not exist while the first is being built.
    ctx.setScopeRoots(&rootPtrs);
    ctx.resolveAll();
    // rootPtrs is local while ctx belongs to the caller, so the pointer is cleared before it would
    // dangle.
    ctx.setScopeRoots(nullptr);
    return roots;
}

// Replaces an entry of the same name and wins over a file, because templateJson looks in the map
// first: after adding "ball", templates/ball.json is not opened. Bad JSON throws here, not at the
// first use.
void SceneLibrary::addTemplate(const std::string& name, const std::string& json) {
    templates_[name] = {"template \"" + name + "\"",
                        std::make_shared<const nlohmann::json>(parseText(json, "template \"" + name + "\""))};
}

// The reference stays good while the entry is in templates_ and not replaced. Nested templates may
// add entries while an outer document is still being walked; a std::map leaves existing elements
// in place when that happens, which a vector would not. `file` receives the label used in error
// messages.
const nlohmann::json& SceneLibrary::templateJson(const std::string& name, std::string& file) {
    auto it = templates_.find(name);
    if (it == templates_.end()) {
        const std::string path = assetDir_ + "/templates/" + name + ".json";
        std::ifstream probe(path);
        if (!probe) throw SceneError(path + ": no such template \"" + name + "\"");
        // The document is shared through sharedJsonFile, but once it is in templates_ this library
        // does not look at the disk again for that name.
        it = templates_.emplace(name, std::make_pair(path, sharedJsonFile(path, parseJsonFile))).first;
    }
    file = it->second.first;
    return *it->second.second;
}

std::unique_ptr<GameObject> SceneLibrary::buildTemplate(const std::string& name) { return buildTemplateAt(name, 0); }

// The document has no library name, so nothing is pushed on instancing_ for it; templates it uses
// are still checked for cycles.
std::unique_ptr<GameObject> SceneLibrary::buildTemplateFromString(const std::string& text, const std::string& file) {
    return buildTemplateDoc(parseText(text, file), file, 0);
}

// A cycle shows up as a name already on the stack: if A uses B and B uses A, instancing_ holds A,
// B when A is asked for again, and that throws. Two siblings using the same template are fine,
// since the first has been popped by then.
std::unique_ptr<GameObject> SceneLibrary::buildTemplateAt(const std::string& name, int depth) {
    for (auto& t : instancing_)
        if (t == name) throw SceneError("template \"" + name + "\": /: the template contains itself");
    std::string file;
    const nlohmann::json& doc = templateJson(name, file);
    instancing_.push_back(name);
    // The destructor pops the name on an exception too; otherwise a failed build would make the
    // next use of that template look like a cycle.
    struct Pop {
        std::vector<std::string>& v;
        ~Pop() { v.pop_back(); }
    } pop{instancing_};
    return buildTemplateDoc(doc, file, depth);
}

std::unique_ptr<GameObject> SceneLibrary::buildTemplateDoc(const nlohmann::json& doc, const std::string& file,
                                                           int depth) {
    // A template has its own context, so its error paths and root lookups refer to its own
    // document. Only `depth` carries over from the place of use.
    LoadContext ctx(file);
    return ctx.reporting([&] {
        if (!doc.is_object() || !doc.contains("object") || doc.size() != 1)
            ctx.fail("a template is an object with one key \"object\"");
        auto g = ctx.at("object");
        std::unique_ptr<GameObject> root = buildObject(doc["object"], ctx, depth);
        ctx.setScopeRoot(root.get());
        // Runs before buildInstance applies the instance's keys and overrides, so lookups inside
        // the template see the names the template itself gave. The scope root needs no clearing,
        // as ctx ends with this function.
        ctx.resolveAll();
        return root;
    });
}

// Depth 64 is still accepted and 65 fails, which also bounds the recursion. JSON that is not an
// object falls through to checkKeys and is refused there. An object without a "name" key stays
// "GameObject".
std::unique_ptr<GameObject> SceneLibrary::buildObject(const nlohmann::json& j, LoadContext& ctx, int depth) {
    if (depth > kMaxDepth) ctx.fail("objects nest more than " + std::to_string(kMaxDepth) + " deep");
    if (j.is_object() && j.contains("template")) return buildInstance(j, ctx, depth);
    checkKeys(j, kObjectKeys, ctx, "an object");
    auto o = std::make_unique<GameObject>(engine_, "GameObject");
    applyObjectKeys(*o, j, ctx, false, depth);
    return o;
}

std::unique_ptr<GameObject> SceneLibrary::buildInstance(const nlohmann::json& j, LoadContext& ctx, int depth) {
    checkKeys(j, kInstanceKeys, ctx, "a template instance");
    if (!j["template"].is_string()) {
        auto g = ctx.at("template");
        ctx.fail("expected a template name");
    }
    std::unique_ptr<GameObject> o;
    {
        auto g = ctx.at("template");
        try {
            // The template's root stands where the instance does.
            o = buildTemplateAt(j["template"].get<std::string>(), depth);
        } catch (const SceneError& e) {
            // Name where the template was used, then what went wrong inside it.
            ctx.fail(e.what());
        }
    }
    // The instance's own keys go first and the overrides after them, so an override can reach
    // children the instance has just added and has the last word on a value both set.
    applyObjectKeys(*o, j, ctx, true, depth);
    if (j.contains("overrides")) {
        auto g = ctx.at("overrides");
        const auto& ov = j["overrides"];
        if (!ov.is_array()) ctx.fail("expected an array of overrides");
        for (size_t i = 0; i < ov.size(); ++i) {
            auto gi = ctx.at(i);
            checkKeys(ov[i], kOverrideKeys, ctx, "an override");
            if (!ov[i].contains("path") || !ov[i]["path"].is_string()) ctx.fail("an override needs a \"path\"");
            const std::string path = ov[i]["path"].get<std::string>();
            // Looked up afresh for each override, in order: if an earlier one renamed an object,
            // later paths must use the new name.
            GameObject* target = ctx.resolvePath(o.get(), path);
            if (!target) {
                auto gp = ctx.at("path");
                ctx.fail("override path \"" + path + "\" names no object in the template");
            }
            int targetDepth = depth;
            // Counts the steps from the target up to the instance's root. For an instance at depth
            // 3 and the path "#0/x" there are two steps, so the target is at 5 and children added
            // to it are built at 6. A path naming the root itself adds none.
            for (GameObject* a = target; a && a != o.get(); a = a->parent()) ++targetDepth;
            applyObjectKeys(*target, ov[i], ctx, true, targetDepth);
        }
    }
    return o;
}

// Serves plain objects, instances and overrides alike. Only keys that are present are applied, so
// whatever a template set and the instance leaves out is kept.
void SceneLibrary::applyObjectKeys(GameObject& o, const nlohmann::json& j, LoadContext& ctx, bool isInstance,
                                   int depth) {
    // Building a child below calls this method again with the same context and makes the child
    // current, so the previous object has to be put back at the end.
    GameObject* savedCurrent = ctx.currentObject();
    ctx.setCurrentObject(&o);
    if (j.contains("name")) {
        auto g = ctx.at("name");
        o.setName(detail::readString(j["name"], ctx));
    }
    if (j.contains("tag")) {
        auto g = ctx.at("tag");
        std::string tag = detail::readString(j["tag"], ctx);
        if (!project_.hasTag(tag)) ctx.fail("unknown tag \"" + tag + "\" (add it to project.json)");
        o.setTag(tag);
    }
    if (j.contains("layer")) {
        auto g = ctx.at("layer");
        std::string layer = detail::readString(j["layer"], ctx);
        int idx = project_.layerIndex(layer);
        if (idx < 0) ctx.fail("unknown layer \"" + layer + "\" (add it to project.json)");
        o.setLayer(idx);
    }
    if (j.contains("active")) {
        auto g = ctx.at("active");
        o.setActiveSelfSilently(detail::readBool(j["active"], ctx));
    }
    if (j.contains("position")) {
        auto g = ctx.at("position");
        glm::vec3 p;
        FieldCodec<glm::vec3>::read(p, j["position"], ctx);
        // The limit applies to the local position as written in the file; scale has no such check.
        detail::checkRange(p, FieldRange::between(-kMaxCoordinate, kMaxCoordinate), ctx);
        o.transform().setLocalPosition(p);
    }
    if (j.contains("rotation")) {
        auto g = ctx.at("rotation");
        o.transform().setLocalRotation(detail::readRotation(j["rotation"], ctx));
    }
    if (j.contains("scale")) {
        auto g = ctx.at("scale");
        glm::vec3 s;
        FieldCodec<glm::vec3>::read(s, j["scale"], ctx);
        o.transform().setLocalScale(s);
    }
    if (j.contains("components")) {
        auto g = ctx.at("components");
        const auto& cs = j["components"];
        if (!cs.is_array()) ctx.fail("expected an array of components");
        for (size_t i = 0; i < cs.size(); ++i) {
            auto gi = ctx.at(i);
            addComponent(o, cs[i], ctx);
        }
    }
    // Comes after "components", so "set" can also address a component added by the same block.
    if (j.contains("set")) {
        if (!isInstance) {
            auto g = ctx.at("set");
            ctx.fail("\"set\" belongs to template instances and overrides");
        }
        auto g = ctx.at("set");
        setFields(o, j["set"], ctx);
    }
    if (j.contains("children")) {
        auto g = ctx.at("children");
        const auto& ch = j["children"];
        if (!ch.is_array()) ctx.fail("expected an array of children");
        for (size_t i = 0; i < ch.size(); ++i) {
            auto gi = ctx.at(i);
            o.addChild(buildObject(ch[i], ctx, depth + 1));
        }
    }
    ctx.setCurrentObject(savedCurrent);
}

void SceneLibrary::addComponent(GameObject& o, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
        ctx.fail("a component needs a string \"type\"");
    const std::string type = j["type"].get<std::string>();
    const TypeDesc* desc = Registry::instance().find(type);
    // The descriptor is used right after this, so the code depends on fail() not returning.
    if (!desc) {
        auto g = ctx.at("type");
        ctx.fail("unknown component class \"" + type + "\"");
    }
    Component& c = o.attachComponent(desc->make(), desc);
    // "type" sits among the fields in this form, hence the flag to skip it.
    setComponentFields(c, j, ctx, true);
    queueCheck(c, ctx);
}

// The check waits because later keys, such as an override in the same file, may still change the
// component. The lambda holds a reference to it, so the component must stay alive and in place
// until the check runs. A component that is both added and changed by "set" is queued twice, and
// an empty string means no problem.
void SceneLibrary::queueCheck(const Component& c, LoadContext& ctx) {
    const TypeDesc* desc = c.typeDesc();
    if (!desc || !desc->check) return;
    ctx.checkLater([&c, desc] {
        std::string problem = desc->check(c);
        return problem.empty() ? problem : "object \"" + c.gameObject().name() + "\": " + problem;
    });
}

void SceneLibrary::setFields(GameObject& o, const nlohmann::json& set, LoadContext& ctx) {
    if (!set.is_object()) ctx.fail("expected {\"Class\": {fields}}");
    for (auto& [type, fields] : set.items()) {
        auto g = ctx.at(type);
        Component* target = nullptr;
        // The first component of the class is taken: with two of one class on an object, "set"
        // reaches only the first.
        for (auto& c : o.components())
            if (c->typeDesc() && c->typeDesc()->name == type) {
                target = c.get();
                break;
            }
        if (!target) ctx.fail("object \"" + o.name() + "\" has no component \"" + type + "\"");
        if (!fields.is_object()) ctx.fail("expected an object of fields");
        setComponentFields(*target, fields, ctx, false);
        queueCheck(*target, ctx);
    }
}

// Fields not mentioned keep the value they had from construction or from the template. The
// descriptor is used without a null test, so callers must pass a component that has one.
void SceneLibrary::setComponentFields(Component& c, const nlohmann::json& j, LoadContext& ctx, bool skipType) {
    const TypeDesc* desc = c.typeDesc();
    for (auto& [key, value] : j.items()) {
        if (skipType && key == "type") continue;
        auto g = ctx.at(key);
        // Handled before the field table, since for behaviours this is a switch of the base class.
        // On other components "enabled" is looked up like any other field.
        if (key == "enabled" && c.isBehaviour()) {
            static_cast<Behaviour&>(c).setEnabled(detail::readBool(value, ctx));
            continue;
        }
        auto it = desc->fields.find(key);
        if (it == desc->fields.end()) ctx.fail("\"" + desc->name + "\" has no field \"" + key + "\"");
        it->second.read(c, value, ctx);
    }
}

}  // namespace cc
