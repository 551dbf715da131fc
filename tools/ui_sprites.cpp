// The UI's sprites: an icon for every bonus button, the HUD's lightning and box counters,
// and the win window's coin and star. Each is drawn on a transparent ground with a dark
// outline, so it reads on any button colour.
#include <cmath>
#include <string>
#include <vector>

#include "icon_paint.h"

namespace icons {
namespace {

constexpr int kSpriteSize = 128;
constexpr float kPi = 3.14159265f;
constexpr float kOutline = 0.045f;
const Colour kInk = {0.09f, 0.08f, 0.12f, 1.0f};

// Fill inside the shape, the dark outline round it, nothing beyond.
bool inked(float d, Colour fill, Colour& out, float outline = kOutline) {
    if (d <= 0.0f) {
        out = over(fill, out);
        return true;
    }
    if (d <= outline) out = over(kInk, out);
    return false;
}

Colour vertical(Colour top, Colour bottom, float y) { return mix(top, bottom, std::clamp(y, 0.0f, 1.0f)); }

// A ball with the outline round it: lit as the game's balls are.
void ball(Colour& c, Vec p, Vec centre, float radius, Colour base) {
    Colour lit;
    if (length(p - centre) <= radius + kOutline && !shadeBall(p, centre, radius, base, lit)) c = over(kInk, c);
    if (shadeBall(p, centre, radius, base, lit)) c = over(lit, c);
}

// A five-pointed star centred on `centre`, point up.
float starShape(Vec p, Vec centre, float outer, float inner) {
    std::vector<Vec> v;
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2 + i * kPi / 5;
        const float r = i % 2 ? inner : outer;
        v.push_back(centre + Vec{std::cos(a), std::sin(a)} * r);
    }
    return polygon(p, v);
}

float boltShape(Vec p) {
    return polygon(p, {{0.60f, 0.04f}, {0.20f, 0.56f}, {0.45f, 0.56f}, {0.34f, 0.96f}, {0.80f, 0.40f},
                       {0.55f, 0.40f}, {0.68f, 0.04f}});
}

Colour lightning(Vec p) {
    Colour c{};
    if (inked(boltShape(p), vertical(opaque(1.0f, 0.97f, 0.45f), opaque(1.0f, 0.62f, 0.08f), p.y), c)) {
        // A lighter streak along the bolt's upper edge.
        if (boltShape(p + Vec{0.035f, 0.03f}) > 0.0f) c = mix(c, opaque(1, 1, 0.9f), 0.6f);
    }
    return c;
}

Colour bomb(Vec p) {
    Colour c{};
    // Fuse first, so the body covers its root; then the spark at its tip.
    inked(capsule(p, {0.62f, 0.30f}, {0.76f, 0.14f}, 0.028f), opaque(0.62f, 0.48f, 0.3f), c, 0.03f);
    const Vec cap = rotated(p - Vec{0.62f, 0.33f}, -0.7f);
    inked(roundedBox(cap, 0.09f, 0.06f, 0.02f), opaque(0.35f, 0.37f, 0.42f), c);
    ball(c, p, {0.44f, 0.60f}, 0.32f, opaque(0.2f, 0.21f, 0.27f));
    inked(starShape(p, {0.80f, 0.11f}, 0.11f, 0.045f), opaque(1.0f, 0.78f, 0.2f), c, 0.03f);
    if (length(p - Vec{0.80f, 0.11f}) < 0.035f) c = opaque(1, 1, 0.85f);
    return c;
}

Colour oneColour(Vec p) {
    Colour c{};
    const Vec centre{0.5f, 0.5f};
    const Vec d = p - centre;
    // Eight rays burst from the ball: it clears every box of one colour.
    const float angle = std::atan2(d.y, d.x);
    const float sector = std::round(angle / (kPi / 4)) * (kPi / 4);
    const Vec dir{std::cos(sector), std::sin(sector)};
    inked(capsule(p, centre + dir * 0.34f, centre + dir * 0.44f, 0.03f), opaque(1.0f, 0.95f, 0.7f), c, 0.03f);
    ball(c, p, centre, 0.27f, opaque(0.72f, 0.3f, 0.95f));
    return c;
}

Colour smashAll(Vec p) {
    Colour c{};
    // Speed lines behind the striped special ball.
    for (int i = 0; i < 3; ++i) {
        const float y = 0.42f + 0.13f * i;
        inked(capsule(p, {0.06f + 0.05f * (i % 2), y + 0.1f}, {0.30f, y}, 0.025f), opaque(1, 1, 1), c, 0.03f);
    }
    const Vec centre{0.6f, 0.48f};
    Colour lit;
    if (length(p - centre) <= 0.34f + kOutline) c = over(kInk, c);
    const Vec q = rotated(p - centre, 0.6f);
    const bool stripe = std::fmod(std::abs(q.x) + 0.05f, 0.2f) < 0.1f;
    if (shadeBall(p, centre, 0.34f, stripe ? opaque(1, 1, 1) : opaque(1.0f, 0.55f, 0.1f), lit)) c = over(lit, c);
    return c;
}

Colour laser(Vec p) {
    Colour c{};
    const Vec from{0.26f, 0.74f}, to{0.92f, 0.08f};
    // Glow, beam, white core.
    const float beam = capsule(p, from, to, 0.0f);
    if (beam < 0.13f) c = over(Colour{0.5f * (1 - beam / 0.13f), 0.05f, 0.1f, 0.5f * (1 - beam / 0.13f)}, c);
    inked(beam - 0.055f, opaque(1.0f, 0.2f, 0.3f), c, 0.025f);
    if (beam < 0.022f) c = opaque(1, 0.92f, 0.92f);
    // The emitter: a short metal barrel along the beam.
    const Vec axis = (to - from) * (1.0f / length(to - from));
    const Vec rel = p - Vec{0.2f, 0.8f};
    const Vec local{dot(rel, axis), dot(rel, {-axis.y, axis.x})};
    if (inked(roundedBox(local, 0.17f, 0.1f, 0.04f), opaque(0.55f, 0.58f, 0.66f), c))
        c = scaled(c, 0.8f + 0.4f * (0.1f - std::abs(local.y + 0.03f)) / 0.1f);
    return c;
}

Colour freeze(Vec p) {
    Colour c{};
    const Vec centre{0.5f, 0.5f};
    float d = 1.0f;
    for (int i = 0; i < 6; ++i) {
        const Vec dir = rotated({0.0f, -1.0f}, i * kPi / 3);
        d = std::min(d, capsule(p, centre, centre + dir * 0.4f, 0.045f));
        const Vec fork = centre + dir * 0.25f;
        for (float side : {-1.0f, 1.0f})
            d = std::min(d, capsule(p, fork, fork + rotated(dir, side * kPi / 4) * 0.13f, 0.035f));
    }
    d = std::min(d, length(p - centre) - 0.09f);
    inked(d, vertical(opaque(0.95f, 1.0f, 1.0f), opaque(0.6f, 0.85f, 1.0f), p.y), c);
    return c;
}

Colour walker(Vec p) {
    Colour c{};
    const Colour metal = opaque(0.5f, 0.53f, 0.6f), dark = opaque(0.28f, 0.3f, 0.36f);
    // Barrel up and to the right from the body, then the body, then its two wheels.
    inked(capsule(p, {0.46f, 0.5f}, {0.8f, 0.2f}, 0.075f), metal, c);
    inked(roundedBox(p - Vec{0.48f, 0.56f}, 0.32f, 0.12f, 0.06f), vertical(metal, dark, (p.y - 0.44f) / 0.24f), c);
    for (float x : {0.27f, 0.69f}) {
        const Vec hub{x, 0.76f};
        inked(length(p - hub) - 0.15f, dark, c);
        if (length(p - hub) < 0.06f) c = metal;
    }
    return c;
}

// A box face for the HUD's counters: the colour with a bevelled frame, as a painted crate.
Painter counter(Colour base, bool stone) {
    return [=](Vec p) {
        Colour c{};
        const Vec q = p - Vec{0.5f, 0.5f};
        const float d = roundedBox(q, 0.44f, 0.44f, 0.12f);
        if (d > 0.0f) return c;
        c = vertical(scaled(base, 1.15f), scaled(base, 0.8f), p.y);
        if (stone) {
            // Speckles from a fixed hash of the position.
            const float n = std::sin(std::floor(p.x * 24) * 12.9898f + std::floor(p.y * 24) * 78.233f) * 43758.5f;
            c = scaled(c, 0.9f + 0.2f * (n - std::floor(n)));
        }
        if (d > -0.06f) c = scaled(c, q.x + q.y < 0.0f ? 1.35f : 0.7f);    // the bevel
        else if (d > -0.09f) c = scaled(c, 0.85f);                           // the frame's inner line
        c.r = std::min(c.r, 1.0f), c.g = std::min(c.g, 1.0f), c.b = std::min(c.b, 1.0f);
        return c;
    };
}

Colour coin(Vec p) {
    Colour c{};
    const Vec q = p - Vec{0.5f, 0.5f};
    const float r = length(q);
    if (!inked(r - 0.42f, opaque(0.95f, 0.68f, 0.12f), c)) return c;
    if (r < 0.32f) c = vertical(opaque(1.0f, 0.9f, 0.4f), opaque(0.95f, 0.7f, 0.15f), p.y);  // the raised face
    if (r > 0.30f && r < 0.33f) c = opaque(0.75f, 0.5f, 0.08f);
    if (starShape(p, {0.5f, 0.52f}, 0.19f, 0.08f) <= 0.0f) c = opaque(0.85f, 0.58f, 0.1f);
    return c;
}

Colour star(Vec p) {
    Colour c{};
    const float d = starShape(p, {0.5f, 0.54f}, 0.48f, 0.2f);
    if (inked(d, vertical(opaque(1.0f, 0.95f, 0.45f), opaque(1.0f, 0.62f, 0.1f), p.y), c) && d > -0.05f)
        c = scaled(c, 0.85f);
    return c;
}

}  // namespace

int writeSprites(const std::filesystem::path& outDir) {
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "cc-make-icons: %s: %s\n", outDir.string().c_str(), ec.message().c_str());
        return 1;
    }
    const std::vector<std::pair<std::string, Painter>> sprites = {
        {"bonus_bomb", bomb},
        {"bonus_one_colour", oneColour},
        {"bonus_smash_all", smashAll},
        {"lightning", lightning},  // fast fire's button and the HUD's fast-fire mark
        {"bonus_laser", laser},
        {"bonus_freeze", freeze},
        {"bonus_walker", walker},
        {"counter_red", counter(opaque(0.9f, 0.18f, 0.16f), false)},
        {"counter_green", counter(opaque(0.2f, 0.78f, 0.26f), false)},
        {"counter_blue", counter(opaque(0.2f, 0.42f, 0.95f), false)},
        {"counter_stone", counter(opaque(0.58f, 0.58f, 0.62f), true)},
        {"coin", coin},
        {"star", star},
    };
    for (const auto& [name, paint] : sprites)
        if (!writePng(render(kSpriteSize, paint), kSpriteSize, outDir / (name + ".png"))) return 1;
    return 0;
}

}  // namespace icons
