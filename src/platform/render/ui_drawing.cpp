/*
 * Turns the UI and the effects into plain draw lists for the renderer. Canvas glyphs and sprites
 * are packed into one sheet, glyph atlas on top and sprite strip below, so quads of both kinds
 * carry the same texture id; 3D texts use a separate coverage texture of the atlas. Laying out
 * text can add glyphs, so both textures are refreshed only after the quads exist, by comparing the
 * atlas version with the one last copied. Lookups of sprites and picture files are cached,
 * failures included, so a missing file is not searched or reported again for each frame.
 */
#include "platform/render/ui_drawing.h"

#include <spdlog/spdlog.h>

#include "platform/core/asset_location.h"
#include "platform/core/game_object.h"
#include <glm/gtc/matrix_transform.hpp>

#include "platform/effects/effects_system.h"
#include "platform/effects/loose_effects.h"
#include "platform/effects/particle_system.h"
#include "platform/effects/text_mesh.h"
#include "platform/render/camera.h"
#include "platform/render/picture.h"
#include "platform/render/render_server.h"
#include "platform/render/texture.h"
#include "platform/ui/ui_quads.h"
#include "platform/ui/ui_system.h"

namespace cc {

namespace {

// UI coordinates name rows from the picture's top; on the GL side v counts from the bottom.
GlyphQuad quadFrom(const UiQuadOut& q) {
    // Turning v round also swaps top and bottom: rows from 0.25 to 0.5 become v from 0.5 to 0.75,
    // the lower edge first.
    GlyphQuad g;
    g.min = q.min;
    g.max = q.max;
    g.uvMin = {q.uvTopLeft.x, 1.0f - q.uvBottomRight.y};
    g.uvMax = {q.uvBottomRight.x, 1.0f - q.uvTopLeft.y};
    return g;
}

// A 3D text's glyph boxes with their places in the glyph atlas.
std::vector<GlyphQuad> glyphQuads(const std::vector<TextMeshGlyph>& glyphs, GlyphAtlas& atlas) {
    std::vector<GlyphQuad> out;
    const float size = static_cast<float>(atlas.size());
    for (const TextMeshGlyph& g : glyphs) {
        const AtlasGlyph* a = atlas.glyph("", TextMesh::kRasterPixels, g.codepoint);
        // A glyph the atlas cannot supply is left out, so the result may be shorter than the input
        // or empty.
        if (!a) continue;
        GlyphQuad q;
        q.min = g.min;
        q.max = g.max;
        // In an atlas of 512, a glyph 32 high at row 0 gets v from 0.9375 to 1.
        q.uvMin = {a->x / size, 1.0f - (a->y + a->height) / size};
        q.uvMax = {(a->x + a->width) / size, 1.0f - a->y / size};
        out.push_back(q);
    }
    return out;
}

bool layerSeen(const Camera& camera, int layer) {
    // The range is tested first because shifting a 32-bit value by a negative amount or by 32 and
    // more is undefined.
    return layer >= 0 && layer <= 31 && (static_cast<std::uint32_t>(camera.cullingMask) & (1u << layer));
}

}  // namespace

// Gives a texture a number that quads can carry, the same one for as long as the texture lives.
// The map holds weak pointers, so it keeps no texture alive, and dead entries met during the
// search are dropped. New numbers come from a counter and not from freed entries, so an old number
// does not come to mean another texture.
std::uint32_t UiDrawing::idFor(const std::shared_ptr<Texture>& texture) {
    if (!texture) return 0;
    for (auto it = byId_.begin(); it != byId_.end();) {
        auto held = it->second.lock();
        if (!held) {
            it = byId_.erase(it);
            continue;
        }
        if (held == texture) return it->first;
        ++it;
    }
    const std::uint32_t id = nextId_++;
    byId_[id] = texture;
    return id;
}

std::shared_ptr<Texture> UiDrawing::textureFor(std::uint32_t id) const {
    auto it = byId_.find(id);
    // An unknown number and a texture that has since been freed both give null.
    return it == byId_.end() ? nullptr : it->second.lock();
}

TextureId UiDrawing::atlasId(UiSystem& ui, const std::shared_ptr<RenderServer>& server) {
    GlyphAtlas& atlas = ui.glyphAtlas();
    // Copying the whole atlas is costly, so it is done only for a new version; the Texture object
    // stays and just takes the new pixels.
    if (!atlas_ || atlas.version() != atlasVersion_) {
        Picture coverage(atlas.size(), atlas.size(), 1);
        coverage.pixels = atlas.pixels();
        if (!atlas_)
            atlas_ = std::make_shared<Texture>(std::move(coverage), true, false);
        else
            atlas_->setPicture(std::move(coverage));
        atlasVersion_ = atlas.version();
    }
    return atlas_->gpuId(server);
}

// Rebuilds the sheet when either half has changed. It is exactly as wide as the atlas, which is
// why glyph pixel i can go to sheet pixel i, and the strip must have that width too for its rows
// to be copied as one block. The atlas version is tracked apart from atlasId's, since the two
// textures are refreshed at different times.
TextureId UiDrawing::sheetId(UiSystem& ui, const std::shared_ptr<RenderServer>& server) {
    GlyphAtlas& atlas = ui.glyphAtlas();
    if (!sheet_ || atlas.version() != sheetAtlasVersion_ || stripChanged_) {
        const int size = atlas.size();
        const int stripTop = size + kStripGap;
        Picture sheet(size, stripTop + strip_.height, 4);
        const std::vector<uint8_t>& coverage = atlas.pixels();
        // Glyphs as white with their coverage for alpha: the quad's colour tints them as before.
        for (size_t i = 0; i < coverage.size(); ++i) {
            uint8_t* px = &sheet.pixels[i * 4];
            px[0] = px[1] = px[2] = 255;
            px[3] = coverage[i];
        }
        if (!strip_.empty())
            std::copy(strip_.pixels.begin(), strip_.pixels.end(), sheet.pixels.begin() + static_cast<long>(stripTop) * size * 4);
        if (!sheet_)
            sheet_ = std::make_shared<Texture>(std::move(sheet), true, false);
        else
            sheet_->setPicture(std::move(sheet));
        sheetAtlasVersion_ = atlas.version();
        stripChanged_ = false;
    }
    return sheet_->gpuId(server);
}

// Packs sprites into the strip from left to right on shelves, each as high as its tallest sprite.
// The slot is remembered by name, so a file is read once; a sprite that is missing or too wide
// gets a slot of width 0, which sends the caller to sprite().
const UiDrawing::SpriteSlot& UiDrawing::spriteSlot(const std::string& name, const std::string& assetDir,
                                                   int stripWidth) {
    // Slots are positions in a strip of one width, so another width makes them all void and
    // packing starts again.
    if (strip_.width != stripWidth) {
        strip_ = Picture(stripWidth, 0, 4);
        shelfX_ = shelfY_ = shelfHeight_ = 0;
        slots_.clear();
        stripChanged_ = true;
    }
    if (auto it = slots_.find(name); it != slots_.end()) return it->second;
    SpriteSlot slot;
    Picture picture;
    const std::string file = spriteFile(name, assetDir);
    // A sprite wider than the strip keeps a texture of its own (sprite()).
    if (!file.empty() && loadPictureFile(file, picture) && picture.width + kStripGap <= stripWidth) {
        // In a strip 512 wide with shelfX_ at 400, a sprite of 120 would end at 520, so it opens a
        // new shelf at x 0.
        if (shelfX_ + picture.width > stripWidth) {
            shelfY_ += shelfHeight_;
            shelfX_ = shelfHeight_ = 0;
        }
        // The strip grows only downwards: as its width is fixed, the resize leaves earlier rows
        // where they are and fills the new ones with clear pixels.
        const int rows = std::max(strip_.height, shelfY_ + picture.height + kStripGap);
        strip_.pixels.resize(static_cast<size_t>(rows) * stripWidth * 4, 0);
        strip_.height = rows;
        for (int y = 0; y < picture.height; ++y)
            std::copy(picture.at(0, y), picture.at(0, y) + picture.width * 4, strip_.at(shelfX_, shelfY_ + y));
        slot = {shelfX_, shelfY_, picture.width, picture.height};
        // A gap round each sprite, so smooth sampling at its edge takes nothing of its neighbour.
        shelfX_ += picture.width + kStripGap;
        shelfHeight_ = std::max(shelfHeight_, picture.height + kStripGap);
        stripChanged_ = true;
    }
    return slots_[name] = slot;
}

std::string UiDrawing::spriteFile(const std::string& name, const std::string& assetDir) {
    // A name with two dots in a row counts as not found, so it cannot lead out of the sprite
    // folders.
    if (name.find("..") != std::string::npos) return {};
    // The asset folder's own sprites first, then those drawn at build time.
    for (const std::string& dir : {assetDir + "/sprites", generatedSpriteDir()})
        if (std::filesystem::exists(dir + "/" + name + ".png")) return dir + "/" + name + ".png";
    return {};
}

std::shared_ptr<Texture> UiDrawing::sprite(const std::string& name, const std::string& assetDir) {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second;
    std::shared_ptr<Texture> texture;
    if (const std::string file = spriteFile(name, assetDir); !file.empty()) texture = Texture::load(file);
    if (!texture)
        spdlog::warn("Render: no sprite '{}' (assets/sprites/ nor {}); drawn as plain colour", name,
                     generatedSpriteDir());
    // Null is stored as well, which keeps the warning to one per name.
    sprites_[name] = texture;
    return texture;
}

// Picture files may change while the program runs, so the write time is checked on each call. A
// file that vanishes after it was loaded keeps its last picture; one that was never there gives
// null and a single warning per path.
std::shared_ptr<Texture> UiDrawing::pictureFile(const std::string& path, const std::string& assetDir) {
    const std::filesystem::path file = std::filesystem::path(path).is_absolute() ? path : assetDir + "/" + path;
    std::error_code error;
    const auto written = std::filesystem::last_write_time(file, error);
    auto it = files_.find(path);
    // A picture file written again (a new photo) is read again.
    if (it != files_.end() && (error || it->second.written == written)) return it->second.texture;
    if (error) {
        if (missing_.insert(path).second) spdlog::warn("Render: raw image picture {} does not exist", file.string());
        return nullptr;
    }
    auto texture = Texture::load(file.string());
    // A file that fails to load is stored as null with its time, so it is tried again only once it
    // has been rewritten.
    files_[path] = {texture, written};
    return texture;
}

// Works in two passes over the quads: the first packs the sprites, the second maps coordinates,
// because positions on the sheet depend on its final height. The quads keep their order, since
// later ones lie over earlier ones.
void UiDrawing::appendCanvas(UiSystem& ui, const std::shared_ptr<RenderServer>& server, const std::string& assetDir,
                             std::vector<UiQuad>& out) {
    std::vector<UiQuadOut> quads = buildUiQuads(ui);
    const int atlasSize = ui.glyphAtlas().size();
    for (const UiQuadOut& q : quads)
        if (q.source == UiQuadOut::Source::Sprite) spriteSlot(q.name, assetDir, atlasSize);
    // The sheet is uploaded after the quads are built: building may draw new glyphs into the atlas.
    const TextureId white = server->whiteTexture();
    // Must come before the next line, which reads the height of sheet_; this call creates or
    // enlarges it.
    const TextureId sheet = sheetId(ui, server);
    const glm::vec2 sheetSize{static_cast<float>(atlasSize), static_cast<float>(sheet_->height())};
    // Rows of the atlas or of a sprite to rows of the sheet (both from the top).
    auto onSheet = [&](UiQuadOut& q, glm::vec2 origin, glm::vec2 size) {
        q.uvTopLeft = (origin + q.uvTopLeft * size) / sheetSize;
        q.uvBottomRight = (origin + q.uvBottomRight * size) / sheetSize;
    };
    for (UiQuadOut& q : quads) {
        UiQuad u;
        u.color = q.color;
        u.shape = {q.cornerRadius, q.borderWidth, q.softness, q.borderColor};
        u.texture = white;
        switch (q.source) {
            case UiQuadOut::Source::Plain:
                break;
            case UiQuadOut::Source::GlyphAtlas:
                // With an atlas of 512 and a sheet 800 high, v 0.5 is row 256 and becomes 0.32.
                onSheet(q, {0.0f, 0.0f}, glm::vec2(static_cast<float>(atlasSize)));
                u.texture = sheet;
                break;
            case UiQuadOut::Source::Sprite:
                // The first pass has already made this entry, so the lookup adds nothing.
                if (const SpriteSlot& slot = slots_[q.name]; slot.width > 0) {
                    const float top = static_cast<float>(atlasSize + kStripGap + slot.y);
                    onSheet(q, {static_cast<float>(slot.x), top},
                            {static_cast<float>(slot.width), static_cast<float>(slot.height)});
                    u.texture = sheet;
                } else if (auto t = sprite(q.name, assetDir)) {
                    u.texture = t->gpuId(server);
                }
                break;
            case UiQuadOut::Source::Texture: {
                std::shared_ptr<Texture> t = q.texture ? textureFor(q.texture) : pictureFile(q.name, assetDir);
                if (t) u.texture = t->gpuId(server);
                break;
            }
        }
        // An id of 0, as an empty picture gives, falls back to white, so the quad still shows in
        // its plain colour.
        if (!u.texture) u.texture = white;
        u.rect = quadFrom(q);
        out.push_back(u);
    }
    // The fade goes in last so that it covers the whole canvas, with its strength as alpha.
    if (const float veil = ui.sceneFadeAlpha(); veil > 0.0f) {
        UiQuad u;
        u.rect.max = ui.screenSize();
        u.color = {0.02f, 0.02f, 0.04f, veil};
        u.texture = white;
        out.push_back(u);
    }
}

// Sparks and trail dots in one draw (in the default layer every game camera sees), and each
// rising number turned to face the camera.
void UiDrawing::appendLooseEffects(const LooseEffects& loose, UiSystem* ui, const Camera& camera,
                                   std::vector<ParticleDraw>& particles, std::vector<TextMeshDraw>& texts) {
    if (!layerSeen(camera, 0)) return;
    if (!loose.sparks().empty()) {
        ParticleDraw draw;
        draw.particles.reserve(loose.sparks().size());
        for (const LooseEffects::Spark& s : loose.sparks()) {
            Particle d;
            d.position = s.position;
            d.size = s.size;
            d.color = s.color;
            draw.particles.push_back(d);
        }
        particles.push_back(std::move(draw));
    }
    // Numbers need the UI's fonts and atlas; sparks do not, so they are added before this test.
    if (!ui || loose.pops().empty()) return;
    const glm::mat4 cameraToWorld = glm::inverse(camera.worldToCameraMatrix());
    glm::mat4 facing(1.0f);
    // The camera's axes are brought to length 1, so a scaled camera does not resize the numbers.
    // The fourth column stays as it was, leaving the position to the translation below.
    for (int i = 0; i < 3; ++i) facing[i] = glm::vec4(glm::normalize(glm::vec3(cameraToWorld[i])), 0.0f);
    GlyphAtlas& atlas = ui->glyphAtlas();
    // One scratch layout serves all the numbers; only its text changes from one to the next.
    TextMesh layout;
    layout.characterSize = 0.35f;
    layout.fontSize = 20;
    for (const LooseEffects::PopText& p : loose.pops()) {
        layout.text = p.text;
        TextMeshDraw draw;
        // Read from the right: the text is scaled about its own origin, turned to the camera, then
        // moved into place.
        draw.model = glm::translate(glm::mat4(1.0f), p.position()) * facing * glm::scale(glm::mat4(1.0f), glm::vec3(p.scale()));
        draw.color = {p.color.r, p.color.g, p.color.b, p.color.a * p.alpha()};
        draw.quads = glyphQuads(layout.glyphs(ui->fonts()), atlas);
        if (!draw.quads.empty()) texts.push_back(std::move(draw));
    }
}

void UiDrawing::appendEffects(EffectsSystem& effects, UiSystem* ui, const std::shared_ptr<RenderServer>& server,
                              const Camera& camera, std::vector<ParticleDraw>& particles,
                              std::vector<TextMeshDraw>& texts) {
    for (ParticleSystem* p : effects.activeParticles()) {
        const int layer = p->gameObject().layer();
        if (!layerSeen(camera, layer) || p->particles().empty()) continue;
        ParticleDraw draw;
        draw.additive = p->additive;
        draw.layer = layer;
        // Particles in world space already have their final position; the others move with their
        // emitter. Only the position is transformed, so the emitter's scale does not change the
        // particle size.
        const glm::mat4 toWorld = p->worldSpace ? glm::mat4(1.0f) : p->transform().localToWorld();
        draw.particles.reserve(p->particles().size());
        for (const ParticleSystem::Particle& s : p->particles()) {
            Particle d;
            d.position = glm::vec3(toWorld * glm::vec4(s.position, 1.0f));
            d.size = s.currentSize;
            d.color = s.currentColor;
            draw.particles.push_back(d);
        }
        particles.push_back(std::move(draw));
    }
    // The list may already hold texts from elsewhere; from this index on they are ours and still
    // lack an atlas id.
    const size_t first = texts.size();
    appendLooseEffects(effects.loose(), ui, camera, particles, texts);
    if (!ui) return;
    for (TextMesh* t : effects.activeTextMeshes()) {
        const int layer = t->gameObject().layer();
        if (!layerSeen(camera, layer) || t->text.empty()) continue;
        TextMeshDraw draw;
        draw.model = t->transform().localToWorld();
        draw.color = t->color;
        draw.layer = layer;
        GlyphAtlas& atlas = ui->glyphAtlas();
        draw.quads = glyphQuads(t->glyphs(ui->fonts()), atlas);
        if (!draw.quads.empty()) texts.push_back(std::move(draw));
    }
    // The id is set once all glyphs have been asked for, because each may have changed the atlas,
    // and an earlier upload would miss the newest ones.
    if (texts.size() > first) {
        const TextureId atlas = atlasId(*ui, server);
        for (size_t i = first; i < texts.size(); ++i) texts[i].atlas = atlas;
    }
}

}  // namespace cc
