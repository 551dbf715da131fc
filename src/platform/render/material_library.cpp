/*
 * Turns material names into shared Material objects. get() looks in the map first, then has load()
 * parse the JSON file, and stores the outcome, so later requests for the name return the same
 * object. Inside load() every problem with the file's content is thrown as a MaterialFileError and
 * caught at the end of the same function, which logs it and returns null.
 */
#include "platform/render/material_library.h"

#include <spdlog/spdlog.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "platform/core/json_text.h"
#include "platform/render/material.h"
#include "platform/render/shader_properties.h"
#include "platform/render/texture.h"

namespace cc {

namespace {

// The path is the place inside the JSON, not the file name; load() adds the file when it logs.
struct MaterialFileError {
    std::string path;
    std::string problem;
};

// Alpha may be left out and stays 1: [0.2, 0.4, 0.6] gives (0.2, 0.4, 0.6, 1). A bad entry is
// reported by its index, so text in the second place gives "/color/1".
glm::vec4 readColor(const nlohmann::json& j, const std::string& path) {
    if (!j.is_array() || j.size() < 3 || j.size() > 4)
        throw MaterialFileError{path, "expected a colour [r, g, b] or [r, g, b, a]"};
    glm::vec4 c(1.0f);
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) throw MaterialFileError{path + "/" + std::to_string(i), "expected a number"};
        c[static_cast<int>(i)] = j[i].get<float>();
    }
    return c;
}

// A picture named by a material is one of the game's own files, never one elsewhere on disk.
bool insideAssetFolder(const std::string& name) {
    const std::filesystem::path path(name);
    if (name.empty() || path.is_absolute()) return false;
    // Compares whole path parts, so "textures/../x.png" is refused while "textures/a..b.png"
    // passes.
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

}  // namespace

MaterialLibrary::MaterialLibrary(std::string assetDir)
    : assetDir_(std::move(assetDir)), fallback_(std::make_shared<Material>(ShaderKind::Lit, "Default")) {
    fallback_->setColor({0.8f, 0.8f, 0.8f, 1.0f});
}

// Null is ignored. An existing entry is replaced, but whoever already holds the old material keeps
// it.
void MaterialLibrary::add(const std::string& name, std::shared_ptr<Material> material) {
    if (material) materials_[name] = std::move(material);
}

bool MaterialLibrary::has(const std::string& name) {
    if (materials_.count(name)) return true;
    // The parsed material is dropped rather than stored, so a later get() reads the file again.
    return load(name, true) != nullptr;
}

std::shared_ptr<Material> MaterialLibrary::get(const std::string& name) {
    auto it = materials_.find(name);
    if (it != materials_.end()) return it->second;
    auto material = load(name, false);
    if (!material) material = fallback_;
    // The fallback is stored too, so a missing or broken file is read and logged by the first
    // get() and not by later ones. Names resolved here also keep their material when the asset
    // folder changes afterwards.
    materials_[name] = material;
    return material;
}

std::shared_ptr<Material> MaterialLibrary::load(const std::string& name, bool quiet) {
    // Names are plain file stems; anything that could leave the folder is refused.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos) {
        if (!quiet) spdlog::warn("Material: '{}' is not a material name", name);
        return nullptr;
    }
    const std::string file = assetDir_ + "/materials/" + name + ".json";
    std::ifstream in(file);
    if (!in) {
        if (!quiet) spdlog::warn("Material: no material '{}' ({} is missing); using the default", name, file);
        return nullptr;
    }
    try {
        nlohmann::json j;
        try {
            j = parseJsonText(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
        } catch (const JsonTextError& e) {
            // Text that is not JSON has no place inside the document, so the path stays empty and
            // is logged as "/".
            throw MaterialFileError{"", e.what()};
        }
        if (!j.is_object()) throw MaterialFileError{"", "expected an object"};
        // The shader is read ahead of the other keys because a Material takes it in its
        // constructor and has no setter for it.
        ShaderKind shader = ShaderKind::Lit;
        if (j.contains("shader")) {
            // The type is tested first: get<std::string>() on a number would throw the JSON
            // library's own exception, which the handler below does not catch.
            if (!j["shader"].is_string() || !parseShaderKind(j["shader"].get<std::string>(), shader))
                throw MaterialFileError{"/shader", "expected one of \"Lit\", \"Unlit\", \"Floor\", \"Transparent\""};
        }
        auto material = std::make_shared<Material>(shader, name);
        for (const auto& [key, value] : j.items()) {
            if (key == "shader") continue;
            if (key == "color") {
                material->setColor(readColor(value, "/color"));
            } else if (key == "mainTexture" || key == "normalTexture") {
                if (!value.is_string() || !insideAssetFolder(value.get<std::string>()))
                    throw MaterialFileError{"/" + key, "expected a file name inside the asset folder"};
                // Material pictures repeat, so surfaces tiled in world space run on seamlessly.
                auto texture = Texture::load(assetDir_ + "/" + value.get<std::string>(), true);
                // One unreadable picture rejects the whole material; a half-filled one is never
                // returned.
                if (!texture) throw MaterialFileError{"/" + key, "cannot read picture " + value.get<std::string>()};
                material->setTexture(key == "mainTexture" ? "_MainTex" : "_BumpMap", texture);
            } else if (key == "floats") {
                if (!value.is_object()) throw MaterialFileError{"/floats", "expected an object of numbers"};
                for (const auto& [property, number] : value.items()) {
                    if (!number.is_number()) throw MaterialFileError{"/floats/" + property, "expected a number"};
                    material->setFloat(property, number.get<float>());
                }
            } else {
                // Unknown keys are errors, so a misspelt "colour" is logged instead of being
                // silently ignored.
                throw MaterialFileError{"/" + key, "unknown key"};
            }
        }
        return material;
    } catch (const MaterialFileError& e) {
        spdlog::warn("Material: {} at {}: {}; using the default", file, e.path.empty() ? "/" : e.path, e.problem);
        return nullptr;
    }
}

}  // namespace cc
