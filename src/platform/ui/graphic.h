#pragma once

#include <cstdint>
#include <string>

#include <glm/vec4.hpp>

#include "platform/core/component.h"

namespace cc {

// Something the UI draws: it has a colour and, as a raycast target, takes touches (and
// keeps them from what lies below).
class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    // Multiplied into the colour when drawn; buttons tint their graphic by state.
    glm::vec4 tint{1.0f};
    // Hidden graphics do not draw (a toggle's checkmark while off) but still take touches.
    bool hidden = false;

    glm::vec4 drawColor() const { return color * tint; }
    void setColor(const glm::vec4& c) { color = c; }
    void setAlpha(float a) { color.a = a; }
};

// A sprite (by name) or a plain rectangle of colour, optionally a rounded panel with a
// border and a drop shadow (sizes in canvas units; the renderer draws the shape itself, so
// one quad serves every size).
class Image : public Graphic {
public:
    std::string sprite;
    bool preserveAspect = false;
    float fillAmount = 1.0f;  // part of the width shown, from the left (timers, bars)
    float cornerRadius = 0.0f;
    float borderWidth = 0.0f;
    glm::vec4 borderColor{0.0f, 0.0f, 0.0f, 0.0f};
    float shadowSize = 0.0f;  // soft shadow below and around, this far out
};

// Any texture: a loaded picture (by file path) or a texture the renderer made (a render
// texture, a decoded photo), shown through a UV rect.
using UiTextureId = uint32_t;
class RawImage : public Graphic {
public:
    std::string texturePath;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height

    UiTextureId texture() const { return texture_; }
    void setTexture(UiTextureId id) { texture_ = id; }

private:
    UiTextureId texture_ = 0;
};

}  // namespace cc
