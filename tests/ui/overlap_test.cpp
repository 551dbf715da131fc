// Every window of every scene at the common window and phone sizes: no visible text overlaps
// another visible text or button it does not belong to, and none runs out of its box.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/services/house_ads.h"
#include "platform/ui/graphic.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "support/scene_windows.h"

namespace cc::test {
namespace {

constexpr float kSlack = 1.0f;  // pixels of rounding

bool within(const GameObject* o, const GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

bool overlap(const UiRect& a, const UiRect& b) {
    return a.min.x < b.max.x - kSlack && b.min.x < a.max.x - kSlack && a.min.y < b.max.y - kSlack &&
           b.min.y < a.max.y - kSlack;
}

std::string pathOf(const GameObject& o) { return o.parent() ? pathOf(*o.parent()) + "/" + o.name() : o.name(); }

struct Shown {
    size_t index;  // in the draw list
    const GameObject* object;
    const GameObject* widget;  // the button or toggle it is part of, if any
    UiRect box;                // the laid-out rect
    UiRect ink;                // texts: where the glyphs are; images: the rect
    bool text;
    bool linesOverflow = false;  // texts: broken into more lines than the box is tall for
};

const GameObject* widgetOf(const GameObject* o) {
    for (; o; o = o->parent())
        if (o->getComponent<Selectable>()) return o;
    return nullptr;
}

// Images drawn nearly opaque: what lies under them does not show.
struct Backdrop {
    size_t index;
    const GameObject* object;
    UiRect rect;
};

std::vector<Backdrop> backdrops(UiSystem& ui) {
    std::vector<Backdrop> out;
    const auto& items = ui.drawList();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].kind == UiDrawItem::Kind::Image && !items[i].graphic->hidden && items[i].color.a >= 0.8f)
            out.push_back({i, items[i].object, items[i].screenRect});
    return out;
}

bool contains(const UiRect& outer, const UiRect& inner) {
    return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.max.x >= inner.max.x &&
           outer.max.y >= inner.max.y;
}

bool inScrolledList(const GameObject* o) {
    for (; o; o = o->parent())
        if (o->getComponent<ScrollRect>()) return true;
    return false;
}

// A list scrolls under its header by design: where the earlier-drawn of the two is part of a
// scrolled list and a backdrop the later one stands on covers it, it does not show.
bool hiddenWhereTheyMeet(const Shown& a, const Shown& b, const std::vector<Backdrop>& under) {
    const Shown& early = a.index < b.index ? a : b;
    const Shown& late = a.index < b.index ? b : a;
    if (!inScrolledList(early.object)) return false;
    const UiRect meet{glm::max(a.ink.min, b.ink.min), glm::min(a.ink.max, b.ink.max)};
    for (const Backdrop& d : under)
        if (d.index > early.index && d.index <= late.index && within(late.object, d.object) && contains(d.rect, meet))
            return true;
    return false;
}

// The texts and buttons drawn from `root`'s first item on, as the player sees them.
std::vector<Shown> shownItems(UiSystem& ui, const GameObject& root) {
    std::vector<Shown> out;
    bool started = false;
    const auto& list = ui.drawList();
    for (size_t index = 0; index < list.size(); ++index) {
        const UiDrawItem& item = list[index];
        started = started || within(item.object, &root);
        if (!started || item.graphic->hidden || item.color.a <= 0.05f) continue;
        if (item.kind == UiDrawItem::Kind::Text) {
            auto* text = static_cast<Text*>(item.graphic);
            if (text->text.empty()) continue;
            const TextLayout& layout = text->layout(ui.fonts(), item.screenRect.size(), item.pixelsPerUnit);
            if (layout.glyphs.empty()) continue;
            UiRect ink{{1e9f, 1e9f}, {-1e9f, -1e9f}};
            for (const GlyphBox& g : layout.glyphs) {
                const glm::vec2 lo{item.screenRect.min.x + g.x, item.screenRect.max.y - g.y - g.height};
                ink.min = glm::min(ink.min, lo);
                ink.max = glm::max(ink.max, lo + glm::vec2(g.width, g.height));
            }
            const bool overflow = layout.lineCount > 1 && layout.textHeight > item.screenRect.size().y + kSlack;
            out.push_back({index, item.object, widgetOf(item.object), item.screenRect, ink, true, overflow});
        } else if (item.object->getComponent<Selectable>() && item.raycastable) {
            out.push_back({index, item.object, item.object, item.screenRect, item.screenRect, false});
        }
    }
    return out;
}

std::vector<std::string> problems(UiSystem& ui, const GameObject& root) {
    std::vector<std::string> out;
    const std::vector<Shown> items = shownItems(ui, root);
    const std::vector<Backdrop> under = backdrops(ui);
    for (const Shown& a : items) {
        if (!a.text) continue;
        const UiRect& in = a.box;
        if (a.ink.min.x < in.min.x - kSlack || a.ink.max.x > in.max.x + kSlack || a.ink.min.y < in.min.y - kSlack ||
            a.ink.max.y > in.max.y + kSlack)
            out.push_back(pathOf(*a.object) + " runs out of its box");
        // Such as a price read as "150 / coins": the glyphs may still fit, the words do not belong apart.
        if (a.linesOverflow) out.push_back(pathOf(*a.object) + " breaks into more lines than its box holds");
        for (const Shown& b : items) {
            if (&a == &b || (b.text && &b < &a)) continue;
            // A text belongs to the button it is on, and to the texts of the same button.
            if (a.widget && a.widget == b.widget) continue;
            if (within(a.object, b.object) || within(b.object, a.object)) continue;
            if (overlap(a.ink, b.ink) && !hiddenWhereTheyMeet(a, b, under))
                out.push_back(pathOf(*a.object) + " overlaps " + pathOf(*b.object));
        }
    }
    return out;
}

std::string problemsAfter(Harness& h, const GameObject& root);

// The level menu with many levels open: the list scrolls under its header.
TEST(Overlap, TheLevelMenuWithElevenOrFiftyLevelsOpen) {
    const ScreenSize sizes[] = {{800, 600}, {1280, 720}, {1920, 1080}, {720, 1280}};
    for (const ScreenSize size : sizes)
        for (int levels : {11, 50}) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + ", " +
                         std::to_string(levels) + " levels");
            Harness h(gameAssets());
            h.device().setScreenSize(size);
            h.prefs().setInt("CountLevelsUnlock", levels);
            h.load("StandartLevels");
            h.step(2);
            EXPECT_EQ(problemsAfter(h, h.obj("Canvas")), "");
        }
}

std::string problemsAfter(Harness& h, const GameObject& root) {
    h.step(2);
    UiSystem& ui = *h.engine().system<UiSystem>();
    ui.layoutNow();
    std::ostringstream all;
    for (const std::string& p : problems(ui, root)) all << "\n  " << p;
    return all.str();
}

// What shows only in play: fast fire's timer and banner, and the advertising banner at the top.
TEST(Overlap, NothingOverlapsWhileFastFireRunsOrTheBannerShows) {
    const ScreenSize sizes[] = {{800, 600}, {1280, 720}, {1920, 1080}, {720, 1280}};
    for (const ScreenSize size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        {
            Harness h(gameAssets());
            h.device().setScreenSize(size);
            h.loadString(rigLevel(20), "1");
            h.step(2);
            h.tap(std::string("StandardLevel/Canvas/ButtonsPanel/#2/Panel/ButtonFrequencyBalls"));
            h.stepSeconds(1.0);
            EXPECT_EQ(problemsAfter(h, h.obj("StandardLevel/Canvas")), "") << "fast fire";
        }
        for (const char* scene : {"MainMenu", "StandartLevels"}) {
            Harness h(gameAssets());
            HouseAds ads;
            setCurrentAds(&ads);
            h.device().setScreenSize(size);
            h.load(scene);
            ads.initialise("test-game", false);
            h.stepSeconds(3.0);
            EXPECT_TRUE(ads.isBannerShown()) << scene;
            EXPECT_EQ(problemsAfter(h, h.obj("Canvas")), "") << scene << " with the banner";
            setCurrentAds(nullptr);
        }
    }
}

// The player aims at the boxes: the "Bonus time!" line that stays up while fast fire runs
// covers none of them, from the cannon, on a level with its boxes in the middle and one with a tall stack.
TEST(Overlap, TheBonusTimeLineLeavesEveryBoxInSight) {
    const ScreenSize sizes[] = {{800, 600}, {1280, 720}, {1920, 1080}, {720, 1280}};
    for (const ScreenSize size : sizes)
        for (const char* level : {"3", "16"}) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + ", level " + level);
            Harness h(gameAssets());
            h.device().setScreenSize(size);
            h.load(level);
            h.stepSeconds(6.0);  // past the view of the boxes, back at the cannon
            h.tap(std::string("StandardLevel/Canvas/ButtonsPanel/#2/Panel/ButtonFrequencyBalls"));
            h.stepSeconds(1.0);
            UiSystem& ui = *h.engine().system<UiSystem>();
            ui.layoutNow();
            const GameObject* line = h.engine().find("StandardLevel/Canvas/HudImages/FastFireBanner");
            ASSERT_NE(line, nullptr) << "fast fire shows its line";
            std::optional<UiRect> at;
            for (const UiDrawItem& item : ui.drawList())
                if (item.object == line) at = item.screenRect;
            ASSERT_TRUE(at.has_value());
            const Camera& eye = *Camera::main();
            int seen = 0;
            for (const char* tag : {"redBoxes", "greenBoxes", "blueBoxes"})
                for (GameObject* box : h.engine().findAllWithTag(tag)) {
                    const glm::vec3 p = eye.worldToScreenPoint(box->transform().position());
                    if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x > size.width || p.y > size.height) continue;
                    ++seen;
                    EXPECT_FALSE(p.x >= at->min.x && p.x <= at->max.x && p.y >= at->min.y && p.y <= at->max.y)
                        << box->name() << " at " << p.x << ", " << p.y << " is under the line";
                }
            EXPECT_GT(seen, 5) << "the boxes are in view";
        }
}

TEST(Overlap, NoTextOverlapsOrRunsOutOfItsBoxInAnyWindowAtAnySize) {
    const ScreenSize sizes[] = {{800, 600}, {1280, 720}, {1920, 1080}, {720, 1280}};
    for (const ScreenSize size : sizes) {
        for (const SceneWindow& w : sceneWindows()) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " " + w.scene + ": " + w.what);
            Harness h(gameAssets());
            h.device().setScreenSize(size);
            GameObject& root = openSceneWindow(h, w);
            h.step(2);
            UiSystem& ui = *h.engine().system<UiSystem>();
            ui.layoutNow();
            std::ostringstream all;
            for (const std::string& p : problems(ui, root)) all << "\n  " << p;
            EXPECT_EQ(all.str(), "");
        }
    }
}

}  // namespace
}  // namespace cc::test
