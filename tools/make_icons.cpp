// Draws the game's application icon at every hicolor size and writes them as PNG.
// Usage: cc-make-icons OUTDIR ICON_NAME
// Writes OUTDIR/<n>x<n>/apps/ICON_NAME.png. The picture is the game itself: the
// cannon on its wheel firing a red, a green and a blue ball. Everything is drawn
// here from circles and rounded boxes, so every build writes the same pixels.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Colour {
    float r = 0, g = 0, b = 0, a = 0;  // premultiplied by a
};

Colour opaque(float r, float g, float b) { return {r, g, b, 1.0f}; }

Colour scaled(Colour c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Porter-Duff "over" on premultiplied colours.
Colour over(Colour top, Colour below) {
    const float k = 1.0f - top.a;
    return {top.r + below.r * k, top.g + below.g * k, top.b + below.b * k, top.a + below.a * k};
}

Colour mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

struct Vec {
    float x, y;
};

Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
float dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
float length(Vec a) { return std::sqrt(dot(a, a)); }

// Light from the upper left and towards the viewer, as in the game's scenes.
constexpr float kLight[3] = {-0.48f, -0.6f, 0.64f};

// A lit sphere seen from the front: diffuse shade plus a small highlight, so
// the balls read as balls even at 32 px.
bool shadeBall(Vec p, Vec centre, float radius, Colour base, Colour& out) {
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
float roundedBox(Vec p, float hx, float hy, float radius) {
    const float qx = std::abs(p.x) - hx + radius;
    const float qy = std::abs(p.y) - hy + radius;
    const float outside = length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

const Colour kBackTop = opaque(0.23f, 0.33f, 0.55f);
const Colour kBackBottom = opaque(0.08f, 0.11f, 0.22f);
const Colour kBarrel = opaque(0.42f, 0.44f, 0.5f);  // the cannon's metal
const Colour kWheel = opaque(0.25f, 0.27f, 0.33f);  // the cannon's body
const Colour kRed = opaque(1.0f, 0.22f, 0.2f);
const Colour kGreen = opaque(0.2f, 0.85f, 0.3f);
const Colour kBlue = opaque(0.2f, 0.45f, 1.0f);

// The barrel points up and to the right from the wheel's hub.
constexpr float kAngle = 0.85f;  // radians above the horizontal
const Vec kHub = {0.29f, 0.72f};
const Vec kAxis = {std::cos(kAngle), -std::sin(kAngle)};
const Vec kSide = {std::sin(kAngle), std::cos(kAngle)};

// Colour of the icon at p in unit coordinates (y down).
Colour iconAt(Vec p) {
    Colour c{};
    // Backdrop: a rounded tile with a dusk gradient, so the icon holds on light and dark panels.
    if (roundedBox(p - Vec{0.5f, 0.5f}, 0.46f, 0.46f, 0.17f) <= 0.0f) c = mix(kBackTop, kBackBottom, p.y);

    // Barrel: a cylinder shaded across its width, with a wider muzzle ring.
    const Vec rel = p - kHub;
    const float along = dot(rel, kAxis), across = dot(rel, kSide);
    const float barrelLength = 0.32f, barrelHalf = 0.08f;
    const Vec mid = {along - barrelLength * 0.5f, across};
    const bool inBarrel = roundedBox(mid, barrelLength * 0.5f, barrelHalf, 0.02f) <= 0.0f;
    const bool inMuzzle = roundedBox({along - (barrelLength - 0.035f), across}, 0.035f, barrelHalf + 0.025f, 0.015f) <= 0.0f;
    if (inBarrel || inMuzzle) {
        const float half = inMuzzle ? barrelHalf + 0.025f : barrelHalf;
        const float t = std::clamp(across / half, -1.0f, 1.0f);
        // Brightest a little above the middle, where the light falls.
        const float shade = 0.55f + 0.6f * std::sqrt(1.0f - t * t) - 0.2f * t;
        c = over(scaled(inMuzzle ? kWheel : kBarrel, std::min(shade, 1.3f)), c);
    }

    // Wheel over the barrel's breech, with its hub.
    const float hubDistance = length(rel);
    if (hubDistance <= 0.15f) {
        const float rim = hubDistance > 0.115f ? 0.8f : 1.0f;
        c = over(scaled(kWheel, rim * (1.1f - 0.6f * (rel.y / 0.15f + 1.0f) * 0.5f)), c);
    }
    if (hubDistance <= 0.05f) c = over(kBarrel, c);

    // Three balls on their arc out of the muzzle, one of each colour, growing as they come near.
    struct Ball {
        Vec centre;
        float radius;
        Colour colour;
    };
    const Ball balls[] = {{{0.57f, 0.41f}, 0.075f, kRed}, {{0.69f, 0.26f}, 0.08f, kGreen}, {{0.83f, 0.19f}, 0.085f, kBlue}};
    for (const Ball& b : balls) {
        Colour ball;
        if (shadeBall(p, b.centre, b.radius, b.colour, ball)) c = over(ball, c);
    }
    return c;
}

// Renders one size with n x n samples per pixel, so edges are smooth at every size.
std::vector<uint8_t> render(int size) {
    const int n = size <= 64 ? 8 : 4;
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Colour sum{};
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    const Vec p = {(x + (sx + 0.5f) / n) / size, (y + (sy + 0.5f) / n) / size};
                    const Colour s = iconAt(p);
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

bool writePng(const std::vector<uint8_t>& rgba, int size, const std::filesystem::path& file) {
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: cc-make-icons OUTDIR ICON_NAME\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::string name = argv[2];
    // The sizes desktops look up in the hicolor theme.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string dimension = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path dir = out / dimension / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            std::fprintf(stderr, "cc-make-icons: %s: %s\n", dir.string().c_str(), ec.message().c_str());
            return 1;
        }
        if (!writePng(render(size), size, dir / (name + ".png"))) return 1;
    }
    return 0;
}
