// Draws the pictures the photo levels show until the player picks one of their own, in English
// and in Russian, and writes them as PNG.
// Usage: cc-make-default-pictures OUTDIR
// Writes OUTDIR/default_picture.png and OUTDIR/default_picture_ru.png: a sunny sky over hills
// with a stack of red, green and blue boxes, and a caption in the picture's language. Drawn here
// from gradients and rectangles (the caption in DejaVu), so every build writes the same pixels.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int kWidth = 768;
constexpr int kHeight = 518;  // the crop's shape on the usual 1280x720 screen

struct Rgb {
    float r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

void put(SDL_Surface* s, int x, int y, Rgb c) {
    auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    row[x * 3] = byte(c.r), row[x * 3 + 1] = byte(c.g), row[x * 3 + 2] = byte(c.b);
}

// Sky, sun and two hills; `evening` tints the Russian picture warmer so the two tell apart at a glance.
Rgb scenery(int x, int y, bool evening) {
    const float u = static_cast<float>(x) / kWidth, v = static_cast<float>(y) / kHeight;
    const Rgb top = evening ? Rgb{0.55f, 0.35f, 0.6f} : Rgb{0.3f, 0.55f, 0.92f};
    const Rgb horizon = evening ? Rgb{1.0f, 0.72f, 0.45f} : Rgb{0.85f, 0.92f, 1.0f};
    Rgb c = mix(top, horizon, std::min(1.0f, v / 0.65f));
    const float sx = evening ? 0.22f : 0.78f, sy = evening ? 0.5f : 0.2f;
    const float d = std::hypot((u - sx) * kWidth, (v - sy) * kHeight);
    if (d < 46) c = evening ? Rgb{1.0f, 0.55f, 0.3f} : Rgb{1.0f, 0.93f, 0.55f};
    const float hill1 = 0.7f + 0.08f * std::sin(u * 5.0f + 0.5f), hill2 = 0.78f + 0.06f * std::sin(u * 7.0f + 2.0f);
    if (v > hill1) c = evening ? Rgb{0.3f, 0.42f, 0.3f} : Rgb{0.36f, 0.62f, 0.32f};
    if (v > hill2) c = evening ? Rgb{0.22f, 0.33f, 0.22f} : Rgb{0.28f, 0.52f, 0.25f};
    return c;
}

void fillBox(SDL_Surface* s, int x0, int y0, int size, Rgb c) {
    for (int y = y0; y < y0 + size; ++y)
        for (int x = x0; x < x0 + size; ++x) {
            const bool edge = x - x0 < 4 || y - y0 < 4 || x0 + size - x <= 4 || y0 + size - y <= 4;
            put(s, x, y, edge ? mix(c, Rgb{0, 0, 0}, 0.35f) : c);
        }
}

bool draw(const std::filesystem::path& file, const std::string& caption, bool evening, TTF_Font* font) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 24, SDL_PIXELFORMAT_RGB24);
    if (!s) return false;
    SDL_LockSurface(s);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) put(s, x, y, scenery(x, y, evening));
    const Rgb red{0.88f, 0.16f, 0.14f}, green{0.2f, 0.7f, 0.25f}, blue{0.18f, 0.35f, 0.9f};
    const int box = 70, base = 380, left = kWidth / 2 - box * 3 / 2;
    const Rgb rows[3][3] = {{red, green, blue}, {blue, red, green}, {green, blue, red}};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3 - row; ++col)
            fillBox(s, left + col * box + row * box / 2, base - row * box, box, rows[row][col]);
    SDL_UnlockSurface(s);
    if (font) {
        SDL_Surface* words = TTF_RenderUTF8_Blended(font, caption.c_str(), SDL_Color{255, 255, 255, 255});
        if (words) {
            SDL_Rect at{(kWidth - words->w) / 2, 24, words->w, words->h};
            SDL_Rect shadow = at;
            shadow.x += 2, shadow.y += 2;
            SDL_Surface* dark = TTF_RenderUTF8_Blended(font, caption.c_str(), SDL_Color{20, 20, 40, 255});
            if (dark) SDL_BlitSurface(dark, nullptr, s, &shadow), SDL_FreeSurface(dark);
            SDL_BlitSurface(words, nullptr, s, &at);
            SDL_FreeSurface(words);
        }
    }
    const bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
    if (!ok) std::fprintf(stderr, "cc-make-default-pictures: cannot write %s: %s\n", file.string().c_str(), IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: cc-make-default-pictures OUTDIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "cc-make-default-pictures: %s\n", TTF_GetError());
        return 1;
    }
    TTF_Font* font = TTF_OpenFont(CC_FONT_BOLD_PATH, 40);
    if (!font) std::fprintf(stderr, "cc-make-default-pictures: no font (%s); pictures without captions\n", TTF_GetError());
    const bool ok = draw(out / "default_picture.png", "Your picture here", false, font) &&
                    draw(out / "default_picture_ru.png", "Здесь будет ваша картинка", true, font);
    if (font) TTF_CloseFont(font);
    TTF_Quit();
    return ok ? 0 : 1;
}
