#pragma once
// Drawing by distance functions for the build-time picture tools (cc-make-icons): premultiplied
// colours, shapes as signed distances in unit coordinates (y down), supersampled rendering
// and PNG output.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

namespace icons {

struct Colour {
    float r = 0, g = 0, b = 0, a = 0;  // premultiplied by a
};

inline Colour opaque(float r, float g, float b) { return {r, g, b, 1.0f}; }

inline Colour scaled(Colour c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Porter-Duff "over" on premultiplied colours.
inline Colour over(Colour top, Colour below) {
    const float k = 1.0f - top.a;
    return {top.r + below.r * k, top.g + below.g * k, top.b + below.b * k, top.a + below.a * k};
}

inline Colour mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

struct Vec {
    float x, y;
};

inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator*(Vec a, float k) { return {a.x * k, a.y * k}; }
inline float dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
inline float length(Vec a) { return std::sqrt(dot(a, a)); }
// `p` turned by `radians` about the origin.
inline Vec rotated(Vec p, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// Distance to the segment a-b minus `radius`: a capsule.
inline float capsule(Vec p, Vec a, Vec b, float radius) {
    const Vec pa = p - a, ba = b - a;
    const float h = std::clamp(dot(pa, ba) / dot(ba, ba), 0.0f, 1.0f);
    return length(pa - ba * h) - radius;
}

// Signed distance to a simple polygon (negative inside), by the even-odd rule.
inline float polygon(Vec p, const std::vector<Vec>& v) {
    float d = dot(p - v[0], p - v[0]);
    float sign = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const Vec e = v[j] - v[i], w = p - v[i];
        const Vec b = w - e * std::clamp(dot(w, e) / dot(e, e), 0.0f, 1.0f);
        d = std::min(d, dot(b, b));
        const bool up = p.y >= v[i].y, down = p.y < v[j].y, left = e.x * w.y > e.y * w.x;
        if ((up && down && left) || (!up && !down && !left)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

// Light from the upper left and towards the viewer, as in the game's scenes.
constexpr float kLight[3] = {-0.48f, -0.6f, 0.64f};

// A lit sphere seen from the front: diffuse shade plus a small highlight, so
// the balls read as balls even at 32 px.
inline bool shadeBall(Vec p, Vec centre, float radius, Colour base, Colour& out) {
    const Vec d = p - centre;
    const float r2 = dot(d, d) / (radius * radius);
    if (r2 > 1.0f) return false;
    const float nx = d.x / radius, ny = d.y / radius, nz = std::sqrt(1.0f - r2);
    const float diffuse = std::max(0.0f, nx * kLight[0] + ny * kLight[1] + nz * kLight[2]);
    // Half vector of the light and the viewer (0, 0, 1).
    float hx = kLight[0], hy = kLight[1], hz = kLight[2] + 1.0f;
    const float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    hx /= hl, hy /= hl, hz /= hl;
    const float spec = std::pow(std::max(0.0f, nx * hx + ny * hy + nz * hz), 40.0f);
    Colour c = scaled(base, 0.3f + 0.8f * diffuse);
    c = mix(c, opaque(1, 1, 1), 0.7f * spec);
    c.a = 1.0f;
    out = c;
    return true;
}

// Signed distance to a box of half sizes (hx, hy) with rounded corners.
inline float roundedBox(Vec p, float hx, float hy, float radius) {
    const float qx = std::abs(p.x) - hx + radius;
    const float qy = std::abs(p.y) - hy + radius;
    const float outside = length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

using Painter = std::function<Colour(Vec)>;

// Renders one size with n x n samples per pixel, so edges are smooth at every size.
inline std::vector<uint8_t> render(int size, const Painter& paint) {
    const int n = size <= 64 ? 8 : 4;
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Colour sum{};
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    const Vec p = {(x + (sx + 0.5f) / n) / size, (y + (sy + 0.5f) / n) / size};
                    const Colour s = paint(p);
                    sum = {sum.r + s.r, sum.g + s.g, sum.b + s.b, sum.a + s.a};
                }
            const float k = 1.0f / (n * n);
            const float a = sum.a * k;
            auto channel = [&](float premultiplied) {
                const float straight = a > 0.0f ? premultiplied * k / a : 0.0f;
                return static_cast<uint8_t>(std::lround(std::clamp(straight, 0.0f, 1.0f) * 255.0f));
            };
            uint8_t* px = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            px[0] = channel(sum.r);
            px[1] = channel(sum.g);
            px[2] = channel(sum.b);
            px[3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
        }
    }
    return rgba;
}

inline bool writePng(const std::vector<uint8_t>& rgba, int size, const std::filesystem::path& file) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), size, size, 32, size * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        std::fprintf(stderr, "cc-make-icons: %s\n", SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!ok) std::fprintf(stderr, "cc-make-icons: %s: %s\n", file.string().c_str(), IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

// Writes every UI sprite as OUTDIR/NAME.png (tools/ui_sprites.cpp); 0 on success.
int writeSprites(const std::filesystem::path& outDir);

}  // namespace icons
