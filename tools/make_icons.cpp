// Draws the game's application icon at every hicolor size and the UI's sprites, as PNG.
// Usage: cc-make-icons OUTDIR ICON_NAME   writes OUTDIR/<n>x<n>/apps/ICON_NAME.png
//        cc-make-icons --sprites OUTDIR   writes OUTDIR/NAME.png for every UI sprite
//        (tools/ui_sprites.cpp).
// The application icon is the game itself: the cannon on its wheel firing a red, a green
// and a blue ball. Everything is drawn from circles and rounded boxes (tools/icon_paint.h),
// so every build writes the same pixels.
#include <cstdio>
#include <filesystem>
#include <string>

#include "icon_paint.h"

namespace {

using namespace icons;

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

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--sprites") return icons::writeSprites(argv[2]);
    if (argc != 3) {
        std::fprintf(stderr, "usage: cc-make-icons OUTDIR ICON_NAME | cc-make-icons --sprites OUTDIR\n");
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
        if (!writePng(render(size, iconAt), size, dir / (name + ".png"))) return 1;
    }
    return 0;
}
