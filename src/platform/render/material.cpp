/*
 * Keeps a material's values on the CPU side and mirrors them to a render server on request.
 * Setters only record changes; gpuId creates the server's material when needed and pushes what is
 * due. The server is held weakly, so a material neither keeps it alive nor fails when it goes
 * first.
 */
#include "platform/render/material.h"

#include "platform/render/render_server.h"
#include "platform/render/shader_properties.h"
#include "platform/render/texture.h"

namespace cc {

Material::Material(ShaderKind shader, std::string name) : shader_(shader), name_(std::move(name)) {}

// The server, id and dirty flag keep their defaults, so a copy gets its own server material on
// first use. Textures are shared, not duplicated.
Material::Material(const Material& other)
    : shader_(other.shader_),
      name_(other.name_ + " (Instance)"),
      color_(other.color_),
      textures_(other.textures_),
      floats_(other.floats_) {}

Material::~Material() {
    if (auto server = server_.lock(); server && id_) server->destroyMaterial(id_);
}

void Material::setColor(const glm::vec4& color) {
    color_ = color;
    dirty_ = true;
}

bool Material::hasProperty(const std::string& property) const {
    return textures_.count(property) || floats_.count(property) || shaderHasProperty(shader_, property);
}

void Material::setTexture(const std::string& property, std::shared_ptr<Texture> texture) {
    // No dirty mark is needed, since gpuId sends textures on every call.
    textures_[property] = std::move(texture);
}

std::shared_ptr<Texture> Material::texture(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

void Material::setFloat(const std::string& property, float value) {
    floats_[property] = value;
    dirty_ = true;
}

float Material::getFloat(const std::string& property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? shaderDefaultFloat(shader_, property) : it->second;
}

MaterialId Material::gpuId(const std::shared_ptr<RenderServer>& server) {
    if (!server) return 0;
    // A different server, or one that no longer knows the id, needs a new material. Setting dirty_
    // then resends the colour and every float.
    if (server_.lock() != server || !server->materialExists(id_)) {
        server_ = server;
        id_ = server->createMaterial(shader_, name_);
        dirty_ = true;
    }
    if (dirty_) {
        server->setMaterialColor(id_, color_);
        for (const auto& [property, value] : floats_) server->setMaterialFloat(id_, property, value);
        dirty_ = false;
    }
    // Textures may have been (re)made on the GL side since; their ids are cheap to look up.
    for (const auto& [property, texture] : textures_)
        server->setMaterialTexture(id_, property, texture ? texture->gpuId(server) : 0);
    return id_;
}

}  // namespace cc
