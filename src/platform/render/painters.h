#pragma once
// How other modules (the UI canvas, particles, 3D text) hand their drawing to the renderer
// without touching GL: they register a painter with the RenderSystem and fill plain lists.
#include <vector>

#include "platform/render/render_types.h"

namespace cc {

class Camera;
class GlyphCache;
class Texture;

class PaintContext {
public:
    virtual ~PaintContext() = default;
    // The renderer's id for a texture (uploaded on first use).
    virtual TextureId texture(Texture& texture) = 0;
    // The game font's glyph atlas, already uploaded for this frame's drawing.
    virtual GlyphCache& glyphs() = 0;
    virtual TextureId glyphAtlas() = 0;
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
};

// Draws over the finished 3D picture, in screen pixels (origin bottom left). Painters run in
// ascending order; quads keep the order they are added in.
class OverlayPainter {
public:
    virtual ~OverlayPainter() = default;
    virtual int overlayOrder() const { return 0; }
    virtual void paintOverlay(PaintContext& context, std::vector<UiQuad>& out) = 0;
};

// Adds see-through things in the world (particles, 3D text) to each camera's picture; the
// camera's culling mask applies to the layers they carry.
class WorldPainter {
public:
    virtual ~WorldPainter() = default;
    virtual void paintWorld(PaintContext& context, const Camera& camera, std::vector<ParticleDraw>& particles,
                            std::vector<TextMeshDraw>& texts) = 0;
};

}  // namespace cc
