#pragma once
// Draws one of the built-in meshes with a material. Renderers that name the same material
// and mesh are drawn together in one instanced call.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/render/render_types.h"

namespace cc {

class Material;
class RenderServer;

class MeshRenderer : public Component {
public:
    std::string mesh = "cube";  // "cube", "sphere", "cylinder", "capsule", "plane", "quad"
    std::string materialName;   // a file under assets/materials, resolved when attached
    bool castShadows = true;
    // The part of the texture the mesh's 0-1 UVs map to: offset (x, y) and size (z, w).
    // A box of a picture wall shows its own part of the picture this way.
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }

    // The material shared with every renderer that uses it.
    std::shared_ptr<Material> sharedMaterial() const { return material_; }
    void setSharedMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
    // This renderer's own copy, made on first use (changes show on this renderer only).
    std::shared_ptr<Material> material();

    void onAttach() override;
    void onActiveChanged(bool activeInHierarchy) override;
    void onDetach() override;

    // Renderer side: the mesh's id on that server, looked up once.
    MeshId meshId(RenderServer& server);

private:
    bool enabled_ = true;
    bool registered_ = false;
    bool ownsMaterial_ = false;
    std::shared_ptr<Material> material_;
    MeshId meshId_ = 0;
    RenderServer* meshServer_ = nullptr;
    std::string meshIdName_;
};

}  // namespace cc
