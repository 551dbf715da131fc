#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "platform/ui/graphic.h"
#include "platform/ui/text_layout.h"

namespace cc {

class FontLibrary;

// A UI text: the game font at a size in canvas units, colour, alignment and wrapping.
// Its layout is remade only when the text, size or box changes, and fonts are shared, so
// a counter that changes every frame is cheap.
class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    std::string alignment = "UpperLeft";
    bool wrap = true;
    bool bold = false;
    bool title = false;  // set in the title face (headings), bold
    float lineSpacing = 1.0f;

    void setText(const std::string& t) { text = t; }
    const std::string& getText() const { return text; }

    // Lays the text out in a box of `boxPixels` at `pixelsPerUnit` (canvas scale times
    // object scale); cached between calls with the same inputs.
    const TextLayout& layout(FontLibrary& fonts, glm::vec2 boxPixels, float pixelsPerUnit);

private:
    TextLayout cached_;
    std::string cachedText_;
    int cachedPixels_ = -1;
    glm::vec2 cachedBox_{-1.0f};
    std::string cachedAlignment_;
    bool cachedWrap_ = true, cachedBold_ = false, cachedTitle_ = false;
    float cachedSpacing_ = 1.0f;
};

}  // namespace cc
