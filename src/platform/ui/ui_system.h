#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/engine_system.h"
#include "platform/core/handle.h"
#include "platform/ui/font_library.h"
#include "platform/ui/glyph_atlas.h"
#include "platform/ui/scene_fade.h"
#include "platform/ui/ui_geometry.h"

namespace cc {

class Canvas;
class CanvasGroup;
class FlyIn;
class Component;
class GameObject;
class Graphic;
class RectTransform;
class Selectable;
class Slider;
class Toggle;

// One widget to draw, in draw order (later ones on top), as laid out this frame.
struct UiDrawItem {
    enum class Kind { Image, RawImage, Text };
    Kind kind = Kind::Image;
    Graphic* graphic = nullptr;
    GameObject* object = nullptr;
    UiRect screenRect;          // pixels, origin at the bottom left
    glm::vec4 color{1.0f};      // colour times tint
    float pixelsPerUnit = 1.0f;  // canvas scale times the widget's scale (text pixel size)
    bool raycastable = true;     // a raycast target not let through by a canvas group
    UiFrame press;               // drawing only: a pressed button's bounce, from screenRect to where it is drawn
};

// The UI of the screen-space canvases: layout of rect transforms, hit-testing, and the
// routing of touches to widgets and pointer handlers. It works headless; the renderer
// draws drawList(). Touches stay in the input's touch list for the aiming behaviours; a
// touch that lands on a raycast target is marked as over the UI and its clicks go to the UI.
class UiSystem : public EngineSystem {
public:
    UiSystem();
    ~UiSystem() override;

    void afterInput() override;
    void render() override;
    void onSceneUnloaded() override;

    // The screen in pixels: the current device's screen, unless fixed here (tests, tools).
    void setScreenSize(glm::vec2 pixels);
    void followDevice();
    glm::vec2 screenSize() const { return screen_; }
    // The UI's size in drawable pixels per unit (the player's choice or the display's density)
    // and the display's density itself (drawable pixels per window unit: 2 on HiDPI screens).
    void setUiScale(float uiScale, float density) {
        uiScale_ = uiScale > 0.0f ? uiScale : 1.0f;
        density_ = density > 0.0f ? density : 1.0f;
    }
    float uiScale() const { return uiScale_; }
    // Pixels a touch must move before a drag starts.
    float dragThreshold = 5.0f;

    // Lays out every active canvas now (rects, scales, draw list). The system does it once a frame, at render;
    // again after input only when touches land or lift on a layout that may be stale.
    void layoutNow();
    const std::vector<UiDrawItem>& drawList() const { return drawList_; }
    // Shown objects whose place a layout worked out again, their inputs having changed, so far (for tests).
    std::uint64_t placements() const { return placements_; }
    // The topmost active raycast target under a screen point, or null.
    GameObject* raycast(glm::vec2 screenPoint) const;
    // Centre of an object's laid-out rect in screen pixels (for pressing it in tests).
    glm::vec2 screenPointOf(GameObject& object);
    // Presses and releases at the centre of an object at once, as a finger would: down, up
    // and click go where a real touch's would. False, with nothing sent, when the object is
    // inactive, has no rect, or something else covers its centre (an open window's panel).
    bool tap(GameObject& object);

    // The widget the keyboard and the pad work on, drawn with a ring; none when the player
    // has not moved the focus since the scene or the topmost window changed.
    void setFocus(Selectable* widget);
    Selectable* focus() const;

    // How dark the veil over the whole screen is now, as a new scene fades in (drawn last).
    float sceneFadeAlpha() const;

    // A brief glow over a screen rect (a HUD counter whose colour was just cleared), drawn
    // over the canvases for kFlashSeconds of real time; it outlasts the widget it marks.
    struct Flash {
        UiRect rect;
        glm::vec4 color{1.0f};
        double startedAt = 0.0;
    };
    static constexpr double kFlashSeconds = 0.6;
    void flash(const UiRect& screenRect, glm::vec4 colour = glm::vec4(1.0f));
    // The flashes still showing, with how far along each is (0 to 1).
    std::vector<std::pair<Flash, float>> flashesNow();

    FontLibrary& fonts() { return fonts_; }
    GlyphAtlas& glyphAtlas() { return atlas_; }

    void addCanvas(Canvas* canvas);
    void removeCanvas(Canvas* canvas);

private:
    struct Press {
        int touchId = 0;
        Handle<GameObject> hit;
        Handle<Component> down, click, drag;
        glm::vec2 pressPosition{0.0f};
        bool dragging = false;
        bool eligibleForClick = true;
    };
    void layoutCanvas(Canvas& canvas);
    struct GroupState {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
        UiFrame press;  // the bounce of pressed buttons above, passed down to what they hold
    };
    void layoutObject(GameObject& o, const UiRect& parentRect, glm::vec2 parentPivot, const UiFrame& parentFrame,
                      GroupState group, bool isCanvasRoot);
    void placeObject(GameObject& o, RectTransform* rt, const UiRect& parentRect, glm::vec2 parentPivot, UiRect& rect,
                     glm::vec2& pivot);
    void placeHidden(GameObject& o, const UiRect& parentRect, glm::vec2 parentPivot);
    void routeTouches();
    Press* findPress(int touchId);
    bool hitTestsThisFrame() const;

    // What layout needs of one object, looked up once and kept while the object keeps the same components.
    // Entries follow the layout's walk order; a changed tree only re-reads the entries that moved.
    struct Node {
        std::uint32_t lifeIndex = 0, lifeGeneration = 0;
        std::uint64_t componentsVersion = 0;
        RectTransform* rect = nullptr;
        CanvasGroup* group = nullptr;
        struct Widget {
            Slider* slider = nullptr;
            Toggle* toggle = nullptr;
            Selectable* selectable = nullptr;
        };
        std::vector<Widget> widgets;  // in component order
        FlyIn* flyIn = nullptr;
        std::vector<std::pair<Graphic*, int>> graphics;  // with their UiDrawItem::Kind
        // A shown object's last place and what it came from: the same inputs give the same place, so a frame
        // in which nothing moved does not work it out again.
        struct Placed {
            bool valid = false;
            UiRect parentRect;
            glm::vec2 parentPivot{0.0f};
            UiFrame parentFrame;
            RectPlacement placement;
            std::uint64_t version = 0;
            UiRect rect;
            glm::vec2 pivot{0.0f};
            UiFrame frame;
            UiRect screenRect;
        } placed;
        // A hidden branch placed with these inputs, `hiddenNodes` entries long; unchanged inputs skip it.
        struct Hidden {
            bool placed = false;
            UiRect parentRect;
            glm::vec2 parentPivot{0.0f};
            RectPlacement placement;
            std::uint64_t version = 0;
            std::size_t childCount = 0;
            std::size_t nodes = 0;
        } hidden;
    };
    Node& nodeFor(GameObject& o);

    glm::vec2 screen_{1280.0f, 720.0f};
    bool screenFixed_ = false;
    float uiScale_ = 1.0f;
    float density_ = 1.0f;
    FontLibrary fonts_;
    GlyphAtlas atlas_;
    std::vector<Handle<Canvas>> canvases_;
    std::vector<UiDrawItem> drawList_;
    std::vector<Press> presses_;
    std::vector<Node> nodes_;
    std::size_t nextNode_ = 0;
    std::uint64_t placements_ = 0;
    bool layoutStale_ = true;  // canvases or the screen changed since the last layout
    Handle<Component> focus_;
    SceneFade fade_;
    std::vector<Flash> flashes_;
};

}  // namespace cc
