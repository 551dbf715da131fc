#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace cc {

class UiSystem;

// One textured rectangle of the UI for the renderer, in screen pixels with the origin at
// the bottom left. uvTopLeft samples the quad's top-left corner in image-row order (row 0
// is the image's top), uvBottomRight its bottom-right corner.
struct UiQuadOut {
    enum class Source {
        Plain,       // colour only
        GlyphAtlas,  // UiSystem::glyphAtlas(): alpha coverage times colour
        Sprite,      // the named sprite
        Texture,     // a raw image's texture id or picture file
    };
    Source source = Source::Plain;
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvTopLeft{0.0f, 0.0f};
    glm::vec2 uvBottomRight{1.0f, 1.0f};
    glm::vec4 color{1.0f};
    uint32_t texture = 0;  // Texture: the raw image's texture id, 0 when it names a file
    std::string name;      // Sprite: sprite name; Texture: picture path
    // A rounded shape drawn inside the quad, in pixels: corner radius, border and how soft its
    // edge is (a shadow's blur); all 0 draws the plain rectangle.
    float cornerRadius = 0.0f;
    float borderWidth = 0.0f;
    float softness = 0.0f;
    glm::vec4 borderColor{0.0f};
};

// Turns the current draw list into quads in draw order: images and raw images one quad
// each (a shadowed panel one more, under it), texts one quad per glyph from the glyph atlas,
// each where its button's bounce puts it. Hidden and fully transparent widgets give nothing.
std::vector<UiQuadOut> buildUiQuads(UiSystem& ui);

}  // namespace cc
