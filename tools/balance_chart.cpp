// Draws the balance report's bar chart: for each level, one bar per series
// (a skill's mean stars), on a 0-to-max scale with its grid, labels and legend.
// Usage: cc-balance-chart CHART.json OUT.png
// CHART.json: {"title": "...", "max": 5, "levels": ["1", ...],
//              "series": [{"name": "perfect", "colour": [r, g, b], "values": [4.7, ...]}, ...]}
// A value that is null draws no bar (the level was not played with that skill).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// Margins in pixels around the plot: the scale numbers go in the left one, the title and legend in
// the top one, the level names and axis caption in the bottom one.
constexpr int kLeft = 56, kRight = 24, kTop = 64, kBottom = 56;
constexpr int kBarWidth = 10, kBarGap = 2, kLevelGap = 8;
constexpr int kPlotHeight = 320;

// One bar colour across the chart. values runs parallel to Chart::levels, so index l in both means
// the same level, and nullopt leaves that bar out.
struct Series {
    std::string name;
    SDL_Color colour{};
    std::vector<std::optional<double>> values;
};

struct Chart {
    std::string title;
    double max = 5.0;
    std::vector<std::string> levels;
    std::vector<Series> series;
};

// Title and max fall back to defaults, while the other keys are required. A missing key, a wrong
// type or malformed JSON throws from nlohmann::json, and main reports it along with the errors
// thrown here.
Chart readChart(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    const nlohmann::json j = nlohmann::json::parse(in);
    Chart c;
    c.title = j.value("title", "");
    c.max = j.value("max", 5.0);
    c.levels = j.at("levels").get<std::vector<std::string>>();
    for (const auto& s : j.at("series")) {
        Series series;
        series.name = s.at("name").get<std::string>();
        const auto rgb = s.at("colour").get<std::vector<int>>();
        if (rgb.size() != 3) throw std::runtime_error(path + ": series \"" + series.name + "\": colour needs 3 numbers");
        series.colour = {static_cast<Uint8>(rgb[0]), static_cast<Uint8>(rgb[1]), static_cast<Uint8>(rgb[2]), 255};
        for (const auto& v : s.at("values"))
            series.values.push_back(v.is_null() ? std::nullopt : std::optional<double>(v.get<double>()));
        // draw indexes values by level without a bounds check, so the lengths must match exactly.
        if (series.values.size() != c.levels.size())
            throw std::runtime_error(path + ": series \"" + series.name + "\" has " + std::to_string(series.values.size()) +
                                     " values for " + std::to_string(c.levels.size()) + " levels");
        c.series.push_back(std::move(series));
    }
    // draw divides by max to scale both grid and bars.
    if (c.max <= 0.0) throw std::runtime_error(path + ": max must be above 0");
    return c;
}

void fill(SDL_Surface* s, int x, int y, int w, int h, SDL_Color c) {
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(s, &r, SDL_MapRGB(s->format, c.r, c.g, c.b));
}

// `align`: 0 left, 1 centred on x, 2 right-aligned at x.
void text(SDL_Surface* s, TTF_Font* font, const std::string& t, int x, int y, int align, SDL_Color c) {
    if (t.empty()) return;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, t.c_str(), c);
    if (!glyphs) return;
    SDL_Rect at{align == 0 ? x : align == 1 ? x - glyphs->w / 2 : x - glyphs->w, y, glyphs->w, glyphs->h};
    SDL_BlitSurface(glyphs, nullptr, s, &at);
    SDL_FreeSurface(glyphs);
}

// Paints back to front: background, grid, bars, axis, then title and legend. Returns the process
// exit code, 0 once the PNG is written and 1 otherwise.
int draw(const Chart& c, const std::string& out) {
    // The last bar has no gap after it, hence the subtraction. Three series give 3 * 12 - 2 + 8 =
    // 42 pixels per level.
    const int groupWidth = static_cast<int>(c.series.size()) * (kBarWidth + kBarGap) - kBarGap + kLevelGap;
    // Counting at least one level keeps some plot width when the list is empty.
    const int width = kLeft + kRight + std::max(1, static_cast<int>(c.levels.size())) * groupWidth;
    const int height = kTop + kPlotHeight + kBottom;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    TTF_Font* font = TTF_OpenFont(CC_FONT_PATH, 12);
    TTF_Font* bold = TTF_OpenFont(CC_FONT_BOLD_PATH, 16);
    if (!s || !font || !bold) {
        std::fprintf(stderr, "cc-balance-chart: cannot draw (%s)\n", SDL_GetError());
        return 1;
    }
    const SDL_Color ink{40, 40, 48, 255}, grid{220, 222, 228, 255};
    fill(s, 0, 0, width, height, {255, 255, 255, 255});
    const int baseline = kTop + kPlotHeight;
    for (int step = 0; step <= static_cast<int>(std::floor(c.max)); ++step) {
        const int y = baseline - static_cast<int>(std::lround(step / c.max * kPlotHeight));
        fill(s, kLeft, y, width - kLeft - kRight, 1, grid);
        text(s, font, std::to_string(step), kLeft - 8, y - 8, 2, ink);
    }
    for (size_t l = 0; l < c.levels.size(); ++l) {
        // Half the level gap goes before each group and half after it. With three series the
        // groups start at x 60, 102, 144.
        const int x0 = kLeft + kLevelGap / 2 + static_cast<int>(l) * groupWidth;
        for (size_t k = 0; k < c.series.size(); ++k) {
            const auto& v = c.series[k].values[l];
            if (!v) continue;
            // Values outside the scale are clamped so a bar can't leave the plot. With max 5, 4.7
            // gives 300.8, rounded to 301 pixels, and the bar's top is at y 83.
            const int h = static_cast<int>(std::lround(std::clamp(*v, 0.0, c.max) / c.max * kPlotHeight));
            fill(s, x0 + static_cast<int>(k) * (kBarWidth + kBarGap), baseline - h, kBarWidth, h, c.series[k].colour);
        }
        text(s, font, c.levels[l], x0 + (groupWidth - kLevelGap) / 2, baseline + 6, 1, ink);
    }
    fill(s, kLeft, baseline, width - kLeft - kRight, 1, ink);
    text(s, bold, c.title, kLeft, 16, 0, ink);
    // The legend, right-aligned above the plot.
    int x = width - kRight;
    // Entries are placed from the right edge leftwards, so walking the series backwards makes the
    // legend read in the same order as the bars. Each entry takes its name's width, 18 pixels for
    // the swatch and its gap, and 16 before the next entry.
    for (auto it = c.series.rbegin(); it != c.series.rend(); ++it) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, it->name.c_str(), &w, &h);
        x -= w;
        text(s, font, it->name, x, 40, 0, ink);
        x -= 18;
        fill(s, x, 42, 12, 12, it->colour);
        x -= 16;
    }
    text(s, font, "level", width / 2, baseline + 26, 1, ink);
    const bool ok = IMG_SavePNG(s, out.c_str()) == 0;
    if (!ok) std::fprintf(stderr, "cc-balance-chart: cannot write %s (%s)\n", out.c_str(), SDL_GetError());
    TTF_CloseFont(font);
    TTF_CloseFont(bold);
    SDL_FreeSurface(s);
    return ok ? 0 : 1;
}

}  // namespace

// Exits with 2 for wrong arguments or an exception such as an unreadable chart, and 1 when SDL_ttf
// can't start or the picture can't be drawn or saved.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: cc-balance-chart CHART.json OUT.png\n");
        return 2;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "cc-balance-chart: %s\n", TTF_GetError());
        return 1;
    }
    int code = 1;
    try {
        // The chart is read in full before draw opens its fonts and surface, so a bad file throws
        // with none of them open.
        code = draw(readChart(argv[1]), argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cc-balance-chart: %s\n", e.what());
        code = 2;
    }
    TTF_Quit();
    return code;
}
