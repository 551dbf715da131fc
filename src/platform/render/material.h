#pragma once
// A material: a shader with a colour, named textures ("_MainTex", "_ReflectionTex", ...) and
// named numbers. Renderers share a material by holding the same object, so a change made
// through one shows on all of them.
#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/render_types.h"

namespace cc {

class RenderServer;
class Texture;

class Material {
public:
    explicit Material(ShaderKind shader = ShaderKind::Lit, std::string name = {});
    ~Material();
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    ShaderKind shader() const { return shader_; }

    const glm::vec4& color() const { return color_; }
    void setColor(const glm::vec4& color);
    std::shared_ptr<Texture> mainTexture() const { return texture("_MainTex"); }
    void setMainTexture(std::shared_ptr<Texture> texture) { setTexture("_MainTex", std::move(texture)); }

    // True when the shader reads the property or it was set here.
    bool hasProperty(const std::string& property) const;
    void setTexture(const std::string& property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> texture(const std::string& property) const;
    void setFloat(const std::string& property, float value);
    float getFloat(const std::string& property) const;

    // Renderer side: the server's id, with every property brought up to date.
    MaterialId gpuId(const std::shared_ptr<RenderServer>& server);

private:
    ShaderKind shader_;
    std::string name_;
    glm::vec4 color_{1.0f};
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::map<std::string, float> floats_;
    bool dirty_ = true;
    std::weak_ptr<RenderServer> server_;
    MaterialId id_ = 0;
};

}  // namespace cc
