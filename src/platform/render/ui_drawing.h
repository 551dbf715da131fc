#pragma once
// Turns what the UI and the effects modules lay out (canvas quads, particles, 3D texts) into
// the renderer's plain draws, and keeps the textures they name: the UI's glyph atlas,
// sprites from assets/sprites/NAME.png (or drawn at build time), pictures by file and
// textures handed out by id. The canvas's glyphs and sprites share one sheet texture (the
// atlas's coverage as white over a strip of sprites below it), so a whole canvas of text,
// panels and icons is one draw.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/render/picture.h"
#include "platform/render/render_types.h"

namespace cc {

class Camera;
class EffectsSystem;
class LooseEffects;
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
    // Where a sprite lies in the sheet's strip, in pixels; width 0 when it could not be read.
    struct SpriteSlot {
        int x = 0, y = 0, width = 0, height = 0;
    };
    void appendLooseEffects(const LooseEffects& loose, UiSystem* ui, const Camera& camera,
                            std::vector<ParticleDraw>& particles, std::vector<TextMeshDraw>& texts);
    TextureId atlasId(UiSystem& ui, const std::shared_ptr<RenderServer>& server);
    TextureId sheetId(UiSystem& ui, const std::shared_ptr<RenderServer>& server);
    const SpriteSlot& spriteSlot(const std::string& name, const std::string& assetDir, int stripWidth);
    static std::string spriteFile(const std::string& name, const std::string& assetDir);
    std::shared_ptr<Texture> sprite(const std::string& name, const std::string& assetDir);
    static constexpr int kStripGap = 2;
    std::shared_ptr<Texture> pictureFile(const std::string& path, const std::string& assetDir);

    std::shared_ptr<Texture> atlas_;
    std::uint64_t atlasVersion_ = 0;
    std::shared_ptr<Texture> sheet_;
    std::uint64_t sheetAtlasVersion_ = 0;
    bool stripChanged_ = true;
    Picture strip_;                       // RGBA, as wide as the atlas; grows downwards by shelves
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    std::map<std::string, SpriteSlot> slots_;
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
