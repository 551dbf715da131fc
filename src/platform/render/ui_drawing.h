#pragma once
// Turns what the UI and the effects modules lay out (canvas quads, particles, 3D texts) into
// the renderer's plain draws, and keeps the textures they name: the UI's glyph atlas,
// sprites from assets/sprites/NAME.png, pictures by file and textures handed out by id.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/render/render_types.h"

namespace cc {

class Camera;
class EffectsSystem;
class RenderServer;
class Texture;
class UiSystem;

class UiDrawing {
public:
    UiDrawing() = default;

    // The UI names textures by plain id; this hands out ids for textures made in code
    // (a decoded photo, a render texture). The id stays while the texture lives.
    std::uint32_t idFor(const std::shared_ptr<Texture>& texture);
    std::shared_ptr<Texture> textureFor(std::uint32_t id) const;

    // The screen-space canvases, in draw order.
    void appendCanvas(UiSystem& ui, const std::shared_ptr<RenderServer>& server, const std::string& assetDir,
                      std::vector<UiQuad>& out);
    // Particle objects and 3D texts that the camera's culling mask lets through.
    void appendEffects(EffectsSystem& effects, UiSystem* ui, const std::shared_ptr<RenderServer>& server,
                       const Camera& camera, std::vector<ParticleDraw>& particles, std::vector<TextMeshDraw>& texts);

private:
    TextureId atlasId(UiSystem& ui, const std::shared_ptr<RenderServer>& server);
    std::shared_ptr<Texture> sprite(const std::string& name, const std::string& assetDir);
    std::shared_ptr<Texture> pictureFile(const std::string& path, const std::string& assetDir);

    std::shared_ptr<Texture> atlas_;
    std::uint64_t atlasVersion_ = 0;
    std::map<std::uint32_t, std::weak_ptr<Texture>> byId_;
    std::uint32_t nextId_ = 1;
    std::map<std::string, std::shared_ptr<Texture>> sprites_;
    struct FilePicture {
        std::shared_ptr<Texture> texture;
        std::filesystem::file_time_type written;
    };
    std::map<std::string, FilePicture> files_;
    std::set<std::string> missing_;
};

}  // namespace cc
