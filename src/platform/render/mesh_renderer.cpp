/*
 * Connects a drawable object to the render system: attaching resolves its material, activation
 * adds or removes it, and meshId() translates the mesh name for the server that draws it.
 */
#include "platform/render/mesh_renderer.h"

#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/render/material.h"
#include "platform/render/material_library.h"
#include "platform/render/primitive_meshes.h"
#include "platform/render/render_server.h"
#include "platform/render/render_system.h"

namespace cc {

CC_REGISTER_COMPONENT(MeshRenderer) {
    t.field("mesh", &MeshRenderer::mesh);
    t.field("material", &MeshRenderer::materialName);
    t.field("castShadows", &MeshRenderer::castShadows);
    t.field("uvRect", &MeshRenderer::uvRect);
    t.property("enabled", &MeshRenderer::setEnabled);
}

std::shared_ptr<Material> MeshRenderer::material() {
    // The first call swaps the shared material for a clone, and later calls return that same
    // clone. Without a material the result is null.
    if (!ownsMaterial_ && material_) {
        material_ = material_->clone();
        ownsMaterial_ = true;
    }
    return material_;
}

void MeshRenderer::onAttach() {
    RenderSystem* s = engine().system<RenderSystem>();
    // A material set before attaching wins over materialName. An empty name takes the plain
    // fallback without a file lookup.
    if (!material_ && s)
        material_ = materialName.empty() ? s->materials().fallback() : s->materials().get(materialName);
    if (!isPrimitiveMesh(mesh))
        spdlog::warn("Render: object '{}' asks for unknown mesh '{}'; it is not drawn", gameObject().name(), mesh);
}

void MeshRenderer::onActiveChanged(bool active) {
    RenderSystem* s = engine().system<RenderSystem>();
    if (!s || active == registered_) return;
    if (active)
        s->addRenderer(*this);
    else
        s->removeRenderer(*this);
    registered_ = active;
}

void MeshRenderer::onDetach() {
    onActiveChanged(false);
}

MeshId MeshRenderer::meshId(RenderServer& server) {
    // The mesh name is a public field that may change at any time, so the cached id holds for one
    // pair of server and name.
    if (meshServer_ != &server || meshIdName_ != mesh) {
        meshServer_ = &server;
        meshIdName_ = mesh;
        meshId_ = server.primitiveMesh(mesh);
    }
    return meshId_;
}

}  // namespace cc
