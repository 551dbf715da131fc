/*
 * Flattens the UI's draw list into coloured, textured quads in screen pixels. buildUiQuads walks
 * the items in order, and each appends its quads to one shared list: one per glyph for text, and
 * for an image the panel after its shadow if it has one. The press frame is then applied to just
 * the quads that item added. Flashes and the focus ring are appended last, after every item.
 */
#include "platform/ui/ui_quads.h"

#include <algorithm>

#include "platform/ui/graphic.h"
#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace cc {
namespace {

void addText(std::vector<UiQuadOut>& out, UiSystem& ui, const UiDrawItem& item) {
    auto* text = static_cast<Text*>(item.graphic);
    const UiRect& r = item.screenRect;
    const TextLayout& layout = text->layout(ui.fonts(), r.size(), item.pixelsPerUnit);
    GlyphAtlas& atlas = ui.glyphAtlas();
    const float size = static_cast<float>(atlas.size());
    // Rasterising may start the atlas over; then every glyph of this text is looked up again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const uint64_t generation = atlas.generation();
        const size_t first = out.size();
        for (const GlyphBox& g : layout.glyphs) {
            const AtlasGlyph* a = atlas.glyph(layout.fontPath, layout.pixelSize, g.codepoint);
            // Skipping a glyph leaves a gap but moves no other, since positions come from the
            // layout.
            if (!a) continue;
            UiQuadOut q;
            q.source = UiQuadOut::Source::GlyphAtlas;
            // Glyph boxes run down from the top and the screen rect runs up: with the rect's top
            // at 100, a glyph at y 10 and 12 high covers 78 to 90.
            q.min = {r.min.x + g.x, r.max.y - g.y - g.height};
            q.max = {r.min.x + g.x + g.width, r.max.y - g.y};
            q.uvTopLeft = {a->x / size, a->y / size};
            q.uvBottomRight = {(a->x + a->width) / size, (a->y + a->height) / size};
            q.color = item.color;
            out.push_back(q);
        }
        // An unchanged generation means the atlas places read in this pass still hold.
        if (atlas.generation() == generation) return;
        // Drops this text's quads before another pass; if the second pass also sees a restart, the
        // text adds none in this call.
        out.resize(first);
    }
}

// A panel's soft shadow: the panel's shape grown by the shadow's size and dropped a little.
UiQuadOut shadowOf(const UiQuadOut& panel, float size, float alpha) {
    UiQuadOut s;
    s.source = UiQuadOut::Source::Plain;
    // With size 10 the shadow reaches 6 above the panel and 14 below it.
    const glm::vec2 drop{0.0f, -0.4f * size};
    s.min = panel.min - glm::vec2(size) + drop;
    s.max = panel.max + glm::vec2(size) + drop;
    s.cornerRadius = panel.cornerRadius + size;
    s.softness = size;
    s.color = {0.0f, 0.0f, 0.0f, 0.45f * alpha};
    return s;
}

void addImage(std::vector<UiQuadOut>& out, const UiDrawItem& item) {
    auto* image = static_cast<Image*>(item.graphic);
    const UiRect& r = item.screenRect;
    const float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
    // An empty fill draws nothing at all, not even the border or shadow.
    if (fill <= 0.0f) return;
    UiQuadOut q;
    q.source = image->sprite.empty() ? UiQuadOut::Source::Plain : UiQuadOut::Source::Sprite;
    q.name = image->sprite;
    q.min = r.min;
    q.max = {r.min.x + (r.max.x - r.min.x) * fill, r.max.y};
    // The picture is cut, not squeezed: a fill of 0.25 on a rect 200 wide draws 50 pixels showing
    // the left quarter.
    q.uvBottomRight = {fill, 1.0f};
    q.color = item.color;
    // Canvas units to pixels; a radius past half the short side would make a blob.
    const float unit = item.pixelsPerUnit;
    const glm::vec2 size = q.max - q.min;
    q.cornerRadius = std::clamp(image->cornerRadius * unit, 0.0f, 0.5f * std::min(size.x, size.y));
    q.borderWidth = std::max(0.0f, image->borderWidth * unit);
    q.borderColor = image->borderColor;
    // With the image's own alpha at 0.5 and the item's at 0.25, the group's fade is 0.5, and the
    // border's alpha is halved. The small floor avoids dividing by zero.
    q.borderColor.a *= item.color.a / std::max(image->drawColor().a, 1e-6f);  // the group's fade, not the fill's
    // The shadow goes in first, so that drawing in list order puts it under its panel.
    if (image->shadowSize > 0.0f) out.push_back(shadowOf(q, image->shadowSize * unit, item.color.a));
    out.push_back(q);
}

// Moves a finished quad by the press frame. With scale 0.9 and offset 10, a point at 100 stays put
// and one at 200 goes to 190. Lengths take the scale without the offset.
void pressed(UiQuadOut& q, const UiFrame& press) {
    q.min = press.apply(q.min);
    q.max = press.apply(q.max);
    q.cornerRadius *= press.scale.y;
    q.borderWidth *= press.scale.y;
    q.softness *= press.scale.y;
}

}  // namespace

// Each flash swells a little past its rect as it fades, soft-edged like a glow.
void addFlashes(std::vector<UiQuadOut>& out, UiSystem& ui) {
    const float unit = ui.uiScale();
    for (const auto& [flash, t] : ui.flashesNow()) {
        UiQuadOut q;
        // At t = 0.5 the rect has grown by 6 units a side and the alpha factor is 0.9 * 0.25 =
        // 0.225; at t = 1 it is 0.
        const glm::vec2 grow(12.0f * unit * t);
        q.min = flash.rect.min - grow;
        q.max = flash.rect.max + grow;
        q.cornerRadius = 12.0f * unit;
        q.softness = 8.0f * unit;
        q.color = flash.color;
        q.color.a *= 0.9f * (1.0f - t) * (1.0f - t);
        out.push_back(q);
    }
}

// A white ring inside a black one round the focused widget: it stands out by brightness on any
// colour, so it needs no colour vision.
void addFocusRing(std::vector<UiQuadOut>& out, UiSystem& ui) {
    const Selectable* focus = ui.focus();
    const auto* rt = focus ? focus->gameObject().getComponent<RectTransform>() : nullptr;
    if (!rt) return;
    // Never thinner than 2 pixels: a scale of 1 gives 3, and 0.5 would give 1.5.
    const float w = std::max(2.0f, 3.0f * ui.uiScale());
    auto frame = [&](UiRect r, float width, glm::vec4 colour) {
        // Bottom and top take the full width; left and right stop short of them, so no corner is
        // covered twice.
        const UiRect sides[] = {{r.min, {r.max.x, r.min.y + width}},
                                {{r.min.x, r.max.y - width}, r.max},
                                {{r.min.x, r.min.y + width}, {r.min.x + width, r.max.y - width}},
                                {{r.max.x - width, r.min.y + width}, {r.max.x, r.max.y - width}}};
        for (const UiRect& side : sides) {
            UiQuadOut q;
            q.source = UiQuadOut::Source::Plain;
            q.min = side.min;
            q.max = side.max;
            q.color = colour;
            out.push_back(q);
        }
    };
    const UiRect r = rt->screenRect();
    // The black ring spans 2w to w outside the widget and the white one w to 0, so they touch
    // without overlapping each other or the widget.
    frame({r.min - glm::vec2(2.0f * w), r.max + glm::vec2(2.0f * w)}, w, {0.0f, 0.0f, 0.0f, 1.0f});
    frame({r.min - glm::vec2(w), r.max + glm::vec2(w)}, w, {1.0f, 1.0f, 1.0f, 1.0f});
}

std::vector<UiQuadOut> buildUiQuads(UiSystem& ui) {
    std::vector<UiQuadOut> out;
    for (const UiDrawItem& item : ui.drawList()) {
        if (item.graphic->hidden || item.color.a <= 0.0f) continue;
        const UiRect& r = item.screenRect;
        // An item can add several quads, so its start is kept to let the press frame reach all of
        // them.
        const size_t first = out.size();
        switch (item.kind) {
            case UiDrawItem::Kind::Text: addText(out, ui, item); break;
            case UiDrawItem::Kind::Image: addImage(out, item); break;
            case UiDrawItem::Kind::RawImage: {
                auto* raw = static_cast<RawImage*>(item.graphic);
                UiQuadOut q;
                q.source = UiQuadOut::Source::Texture;
                q.texture = raw->texture();
                q.name = raw->texturePath;
                // With neither a texture nor a name, the rect is drawn in plain colour.
                if (!q.texture && q.name.empty()) q.source = UiQuadOut::Source::Plain;
                q.min = r.min;
                q.max = r.max;
                // uvRect is x, y, width, height with y up from the picture's bottom.
                const glm::vec4 uv = raw->uvRect;
                // Flips v: a uvRect of 0, 0, 1, 0.25, the bottom quarter, becomes 0.75 to 1
                // counted from the top.
                q.uvTopLeft = {uv.x, 1.0f - (uv.y + uv.w)};
                q.uvBottomRight = {uv.x + uv.z, 1.0f - uv.y};
                q.color = item.color;
                out.push_back(q);
                break;
            }
        }
        if (item.press.scale != glm::vec2(1.0f) || item.press.offset != glm::vec2(0.0f))
            for (size_t i = first; i < out.size(); ++i) pressed(out[i], item.press);
    }
    addFlashes(out, ui);
    addFocusRing(out, ui);
    return out;
}

}  // namespace cc
