#pragma once
// Scene data on disk: the project settings, the build list, scene files and
// templates, all JSON under the asset folder:
//   project.json, build_list.json (["Boot", "MainMenu", ...]),
//   scenes/NAME.json ({"objects": [...]}), templates/NAME.json ({"object": {...}}).
// An object: {"name", "tag", "layer", "active", "position", "rotation" (Euler
// degrees), "scale", "components": [{"type": "Class", field: value...}],
// "children": [...]}. A template instance: {"template": "NAME", plus any of
// name/tag/layer/active/position/rotation/scale, "set": {"Class": {fields}},
// "components": [extra], "children": [extra], "overrides": [{"path": "#0/x",
// same keys}]}. References are {"ref": "path"}: "/a/#2" from the file's
// root, "#0" or "../b" from the object itself; #n is a child index.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/project_settings.h"

namespace cc {

class Engine;
class GameObject;
class LoadContext;
class Component;

class SceneLibrary {
public:
    SceneLibrary(Engine& engine, std::string assetDir);

    const std::string& assetDir() const { return assetDir_; }
    ProjectSettings& project() { return project_; }
    const std::vector<std::string>& buildList() const { return buildList_; }
    int buildIndexOf(const std::string& scene) const;
    bool hasScene(const std::string& scene) const;

    // Builds the objects of a scene, not yet alive. Throws SceneError.
    std::vector<std::unique_ptr<GameObject>> buildScene(const std::string& name);
    std::vector<std::unique_ptr<GameObject>> buildSceneFromString(const std::string& json, const std::string& file);
    // Builds one copy of a template, not yet alive. Throws SceneError.
    std::unique_ptr<GameObject> buildTemplate(const std::string& name);
    // Builds a template document that is not in the library.
    std::unique_ptr<GameObject> buildTemplateFromString(const std::string& json, const std::string& file);
    // Lets tests add templates without files.
    void addTemplate(const std::string& name, const std::string& json);

    std::string scenePath(const std::string& name) const;

private:
    const nlohmann::json& templateJson(const std::string& name, std::string& file);
    std::unique_ptr<GameObject> buildTemplateAt(const std::string& name, int depth);
    std::unique_ptr<GameObject> buildTemplateDoc(const nlohmann::json& doc, const std::string& file, int depth);
    std::vector<std::unique_ptr<GameObject>> buildObjects(const nlohmann::json& doc, LoadContext& ctx);
    std::unique_ptr<GameObject> buildObject(const nlohmann::json& j, LoadContext& ctx, int depth);
    std::unique_ptr<GameObject> buildInstance(const nlohmann::json& j, LoadContext& ctx, int depth);
    // `depth` is the object's own: 0 for a root.
    void applyObjectKeys(GameObject& o, const nlohmann::json& j, LoadContext& ctx, bool isInstance, int depth);
    void addComponent(GameObject& o, const nlohmann::json& j, LoadContext& ctx);
    void setFields(GameObject& o, const nlohmann::json& set, LoadContext& ctx);
    void setComponentFields(Component& c, const nlohmann::json& j, LoadContext& ctx, bool skipType);
    // Queues the class's whole-component rule for the end of the file.
    void queueCheck(const Component& c, LoadContext& ctx);

    Engine& engine_;
    std::string assetDir_;
    ProjectSettings project_;
    std::vector<std::string> buildList_;
    // Template documents by name, with the file they came from.
    std::map<std::string, std::pair<std::string, std::shared_ptr<const nlohmann::json>>> templates_;
    std::vector<std::string> instancing_;  // templates being built, to catch cycles
};

nlohmann::json parseJsonFile(const std::string& path);

}  // namespace cc
