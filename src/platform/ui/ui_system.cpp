#include "platform/ui/ui_system.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/device/current_device.h"
#include "platform/device/device_info.h"
#include "platform/ui/canvas.h"
#include "platform/ui/fly_in.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace cc {
namespace {

// Created after the input and before anything that reads the layout; see DESIGN's frame order.
[[maybe_unused]] const bool kRegistered = [] {
    Engine::registerDefaultSystem(200, [] { return std::make_unique<UiSystem>(); });
    return true;
}();

bool canReceive(Component& c) {
    if (!c.gameObject().activeInHierarchy()) return false;
    if (c.isBehaviour()) return static_cast<Behaviour&>(c).enabled();
    return true;
}

// The first component, from `from` up to the top of its canvas tree, that takes events of
// kind H: events bubble up from the touched widget as in the usual UI toolkits.
template <class H>
Component* bubble(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent()) {
        for (auto& c : o->components())
            if (dynamic_cast<H*>(c.get()) && canReceive(*c)) return c.get();
        if (o->getComponent<Canvas>()) break;
    }
    return nullptr;
}

template <class H>
H* handlerOf(const Handle<Component>& h) {
    Component* c = h.get();
    if (!c || !canReceive(*c)) return nullptr;
    return dynamic_cast<H*>(c);
}

bool underAnotherCanvas(GameObject& o) {
    for (GameObject* p = o.parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return true;
    return false;
}

}  // namespace

UiSystem::UiSystem() : atlas_(fonts_) {}
UiSystem::~UiSystem() = default;

void UiSystem::setScreenSize(glm::vec2 pixels) {
    if (pixels.x > 0 && pixels.y > 0) {
        screen_ = pixels;
        screenFixed_ = true;
        layoutStale_ = true;
    }
}

void UiSystem::followDevice() {
    screenFixed_ = false;
    layoutStale_ = true;
}

void UiSystem::addCanvas(Canvas* canvas) {
    Handle<Canvas> h(canvas);
    if (std::find(canvases_.begin(), canvases_.end(), h) == canvases_.end()) canvases_.push_back(h);
    layoutStale_ = true;
}

void UiSystem::removeCanvas(Canvas* canvas) {
    std::erase_if(canvases_, [&](const Handle<Canvas>& h) { return !h || h.get() == canvas; });
    layoutStale_ = true;
}

void UiSystem::onSceneUnloaded() {
    // A scene loaded before the first frame replaces nothing the player saw.
    if (engine().time().frameCount > 0) fade_.sceneChanged(engine().time().realTime);
    std::erase_if(canvases_, [](const Handle<Canvas>& h) { return !h; });
    presses_.clear();
    flashes_.clear();
    drawList_.clear();
    nodes_.clear();
    layoutStale_ = true;
}

// Hit-testing happens when a touch lands or lifts, and a held widget reads its rect while dragged.
bool UiSystem::hitTestsThisFrame() const {
    if (!presses_.empty()) return true;
    for (const Touch& t : engine().input().touches())
        if (t.phase != TouchPhase::Moved && t.phase != TouchPhase::Stationary) return true;
    return false;
}

void UiSystem::afterInput() {
    // Last frame's render laid the UI out as the frame left it; code between frames (a test, the autoplayer)
    // may have changed it since, so touches that hit-test get a fresh layout.
    bool screenMoved = false;
    if (!screenFixed_)
        if (const DeviceInfo* d = currentDevice())
            screenMoved = d->screenWidth() != static_cast<int>(screen_.x) || d->screenHeight() != static_cast<int>(screen_.y);
    if (layoutStale_ || screenMoved || hitTestsThisFrame()) layoutNow();
    routeTouches();
}

void UiSystem::render() { layoutNow(); }

void UiSystem::flash(const UiRect& screenRect, glm::vec4 colour) {
    flashes_.push_back({screenRect, colour, engine().time().realTime});
}

std::vector<std::pair<UiSystem::Flash, float>> UiSystem::flashesNow() {
    const double now = engine().time().realTime;
    std::erase_if(flashes_, [&](const Flash& f) { return now - f.startedAt >= kFlashSeconds; });
    std::vector<std::pair<Flash, float>> out;
    for (const Flash& f : flashes_) out.emplace_back(f, static_cast<float>((now - f.startedAt) / kFlashSeconds));
    return out;
}

float UiSystem::sceneFadeAlpha() const { return fade_.alpha(engine().time().realTime); }

void UiSystem::setFocus(Selectable* widget) { focus_ = Handle<Component>(widget); }

Selectable* UiSystem::focus() const {
    Component* c = focus_.get();
    return c && c->gameObject().activeInHierarchy() ? static_cast<Selectable*>(c) : nullptr;
}

void UiSystem::layoutNow() {
    // The device facts know the window's size (and a test's or the command line's override).
    if (!screenFixed_)
        if (const DeviceInfo* d = currentDevice(); d && d->screenWidth() > 0 && d->screenHeight() > 0)
            screen_ = {static_cast<float>(d->screenWidth()), static_cast<float>(d->screenHeight())};
    layoutStale_ = false;
    nextNode_ = 0;
    drawList_.clear();
    std::erase_if(canvases_, [](const Handle<Canvas>& h) { return !h; });
    std::vector<Canvas*> order;
    for (auto& h : canvases_)
        if (h->gameObject().activeInHierarchy() && !underAnotherCanvas(h->gameObject())) order.push_back(h.get());
    std::stable_sort(order.begin(), order.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (Canvas* c : order) layoutCanvas(*c);
}

void UiSystem::layoutCanvas(Canvas& canvas) {
    GameObject& root = canvas.gameObject();
    const auto* scaler = root.getComponent<CanvasScaler>();
    // A canvas that scales with the screen already follows the density; only the player's share is added.
    const bool followsScreen =
        scaler && scaler->uiScaleMode == static_cast<int>(CanvasScaler::Mode::ScaleWithScreenSize);
    const float scale = (scaler ? scaler->factorFor(screen_) : 1.0f) * (followsScreen ? uiScale_ / density_ : uiScale_);
    const glm::vec2 size = screen_ / scale;
    canvas.setLayout(scale, size);
    UiFrame frame;
    frame.scale = glm::vec2(scale);
    const UiRect whole{{0, 0}, size};
    layoutObject(root, whole, whole.center(), frame, GroupState{}, true);
}

UiSystem::Node& UiSystem::nodeFor(GameObject& o) {
    if (nextNode_ == nodes_.size()) nodes_.emplace_back();
    Node& n = nodes_[nextNode_++];
    // The same object holding the same components: what it holds is as found before.
    if (n.lifeIndex == o.lifeIndex() && n.lifeGeneration == o.lifeGeneration() &&
        n.componentsVersion == o.componentsVersion())
        return n;
    n = Node{};
    n.lifeIndex = o.lifeIndex();
    n.lifeGeneration = o.lifeGeneration();
    n.componentsVersion = o.componentsVersion();
    for (auto& c : o.components()) {
        Component* p = c.get();
        if (!n.rect) n.rect = dynamic_cast<RectTransform*>(p);
        if (!n.group) n.group = dynamic_cast<CanvasGroup*>(p);
        if (!n.flyIn) n.flyIn = dynamic_cast<FlyIn*>(p);
        Node::Widget w{dynamic_cast<Slider*>(p), dynamic_cast<Toggle*>(p), dynamic_cast<Selectable*>(p)};
        if (w.slider || w.toggle || w.selectable) n.widgets.push_back(w);
        if (auto* g = dynamic_cast<Graphic*>(p)) {
            const auto kind = dynamic_cast<Text*>(g) ? UiDrawItem::Kind::Text
                              : dynamic_cast<RawImage*>(g) ? UiDrawItem::Kind::RawImage
                                                            : UiDrawItem::Kind::Image;
            n.graphics.emplace_back(g, static_cast<int>(kind));
        }
    }
    return n;
}

void UiSystem::layoutObject(GameObject& o, const UiRect& parentRect, glm::vec2 parentPivot, const UiFrame& parentFrame,
                            GroupState group, bool isCanvasRoot) {
    Node& node = nodeFor(o);
    node.hidden.placed = false;
    if (const auto* g = node.group) {
        if (g->ignoreParentGroups) group = GroupState{};
        group.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        group.interactable = group.interactable && g->interactable;
        group.blocksRaycasts = group.blocksRaycasts && g->blocksRaycasts;
    }
    auto* rt = node.rect;
    Node::Placed& last = node.placed;
    const bool samePlace = last.valid && last.parentRect == parentRect && last.parentPivot == parentPivot &&
                           last.parentFrame.scale == parentFrame.scale && last.parentFrame.offset == parentFrame.offset &&
                           last.version == o.transform().version() && (!rt || last.placement == rt->placement());
    if (!samePlace) {
        ++placements_;
        UiRect rect = parentRect;
        glm::vec2 pivot = parentPivot;
        if (!isCanvasRoot) placeObject(o, rt, parentRect, parentPivot, rect, pivot);
        const glm::vec2 localScale = isCanvasRoot ? glm::vec2(1.0f) : glm::vec2(o.transform().localScale());
        last.valid = true;
        last.parentRect = parentRect;
        last.parentPivot = parentPivot;
        last.parentFrame = parentFrame;
        if (rt) last.placement = rt->placement();
        last.version = o.transform().version();
        last.rect = rect;
        last.pivot = pivot;
        last.frame = parentFrame.scaledAbout(pivot, localScale);
        last.screenRect = last.frame.apply(rect);
    }
    const UiRect rect = last.rect;
    const glm::vec2 pivot = last.pivot;
    const UiFrame frame = last.frame;
    const UiRect screenRect = last.screenRect;
    if (rt) rt->setLayout(rect, screenRect);

    for (const Node::Widget& w : node.widgets) {
        if (w.slider) w.slider->updateVisuals();
        if (w.toggle) w.toggle->updateVisuals();
        if (w.selectable) {
            w.selectable->setGroupAllows(group.interactable);
            w.selectable->updateTint();
            // Real time: buttons bounce in the pause menu too.
            if (const float s = w.selectable->pressScale(engine().time().realTime); s != 1.0f)
                group.press = group.press.scaledAbout(screenRect.center(), glm::vec2(s));
        }
    }
    if (const FlyIn* fly = node.flyIn; fly && fly->progress(engine().time().realTime) < 1.0f) {
        const double now = engine().time().realTime;
        const UiFrame f = fly->frame(now, screenRect.center(), frame.scale.y);
        group.press = {group.press.scale * f.scale, group.press.apply(f.offset)};
        group.alpha *= fly->alpha(now);
    }
    for (const auto& [g, kind] : node.graphics) {
        UiDrawItem item;
        item.kind = static_cast<UiDrawItem::Kind>(kind);
        item.graphic = g;
        item.object = &o;
        item.screenRect = screenRect;
        item.color = g->drawColor();
        item.color.a *= group.alpha;
        item.pixelsPerUnit = frame.scale.y;
        item.raycastable = g->raycastTarget && group.blocksRaycasts;
        item.press = group.press;
        drawList_.push_back(item);
    }
    for (size_t i = 0; i < o.childCount(); ++i) {
        GameObject* child = o.child(i);
        if (child->activeInHierarchy())
            layoutObject(*child, rect, pivot, frame, group, false);
        else
            placeHidden(*child, rect, pivot);
    }
}

void UiSystem::placeObject(GameObject& o, RectTransform* rt, const UiRect& parentRect, glm::vec2 parentPivot,
                           UiRect& rect, glm::vec2& pivot) {
    // An object without a rect sits at its parent's pivot.
    rect = parentRect;
    pivot = parentPivot;
    if (!rt) return;
    Transform& t = o.transform();
    rt->takeTransformMove(glm::vec2(t.localPosition()));
    const RectPlacement p = rt->placement();
    rect = placeRect(parentRect, p);
    pivot = pivotPoint(rect, p);
    const glm::vec2 local = pivot - parentPivot;
    if (glm::vec2(t.localPosition()) != local) t.setLocalPosition(glm::vec3(local, t.localPosition().z));
    rt->setSyncedLocal(local);
}

// Hidden widgets keep their transforms where they would be drawn, so that a
// position copied onto them before they show means the same as on a shown one.
// A hidden branch whose place in its parent and whose own placement have not
// changed since it was placed stays as it is: what code changes inside it is
// taken up when it shows, as on a shown widget.
void UiSystem::placeHidden(GameObject& o, const UiRect& parentRect, glm::vec2 parentPivot) {
    const std::size_t first = nextNode_;
    {
        const Node& n = nodeFor(o);
        const Node::Hidden& h = n.hidden;
        if (h.placed && h.parentRect == parentRect && h.parentPivot == parentPivot &&
            h.version == o.transform().version() && h.childCount == o.childCount() &&
            (!n.rect || h.placement == n.rect->placement()) && first + h.nodes <= nodes_.size()) {
            nextNode_ = first + h.nodes;
            return;
        }
    }
    UiRect rect;
    glm::vec2 pivot;
    placeObject(o, nodes_[first].rect, parentRect, parentPivot, rect, pivot);
    for (size_t i = 0; i < o.childCount(); ++i) placeHidden(*o.child(i), rect, pivot);
    Node& n = nodes_[first];  // the walk below may have moved the entries
    n.hidden.placed = true;
    n.hidden.parentRect = parentRect;
    n.hidden.parentPivot = parentPivot;
    if (n.rect) n.hidden.placement = n.rect->placement();
    n.hidden.version = o.transform().version();
    n.hidden.childCount = o.childCount();
    n.hidden.nodes = nextNode_ - first;
}

GameObject* UiSystem::raycast(glm::vec2 p) const {
    for (auto it = drawList_.rbegin(); it != drawList_.rend(); ++it) {
        if (!it->raycastable || !it->object->activeInHierarchy()) continue;
        if (it->screenRect.contains(p)) return it->object;
    }
    return nullptr;
}

glm::vec2 UiSystem::screenPointOf(GameObject& object) {
    layoutNow();
    if (auto* rt = object.getComponent<RectTransform>()) return rt->screenRect().center();
    return screen_ * 0.5f;
}

bool UiSystem::tap(GameObject& object) {
    layoutNow();
    auto* rt = object.getComponent<RectTransform>();
    if (!rt || !object.activeInHierarchy()) return false;
    const glm::vec2 p = rt->screenRect().center();
    GameObject* hit = raycast(p);
    // Only what a finger could reach: the object itself or something on it, not a cover.
    bool reachable = false;
    for (GameObject* o = hit; o && !reachable; o = o->parent()) reachable = o == &object;
    if (!reachable) return false;
    PointerEventData e;
    e.touchId = -1;
    e.position = e.pressPosition = p;
    e.hitObject = hit;
    Handle<Component> down(bubble<PointerDownHandler>(hit)), click(bubble<PointerClickHandler>(hit));
    if (auto* h = handlerOf<PointerDownHandler>(down)) h->onPointerDown(e);
    if (auto* h = handlerOf<PointerUpHandler>(down)) h->onPointerUp(e);
    if (auto* h = handlerOf<PointerClickHandler>(click)) h->onPointerClick(e);
    return true;
}

UiSystem::Press* UiSystem::findPress(int touchId) {
    for (auto& p : presses_)
        if (p.touchId == touchId) return &p;
    return nullptr;
}

void UiSystem::routeTouches() {
    Input& in = engine().input();
    // Presses whose touch is gone (a scene load cleared the list) end quietly.
    std::erase_if(presses_, [&](const Press& p) { return !in.findTouch(p.touchId); });
    // Copied: a handler may load a scene or change the touch list's owner state.
    const std::vector<Touch> touches = in.touches();
    for (const Touch& t : touches) {
        PointerEventData e;
        e.touchId = t.id;
        e.position = t.position;
        e.delta = t.deltaPosition;

        if (t.phase == TouchPhase::Began) {
            GameObject* hit = raycast(t.position);
            if (!hit) continue;
            Press p;
            p.touchId = t.id;
            p.hit.reset(hit);
            p.pressPosition = t.position;
            p.down.reset(bubble<PointerDownHandler>(hit));
            p.click.reset(bubble<PointerClickHandler>(hit));
            p.drag.reset(bubble<DragHandler>(hit));
            presses_.push_back(p);
            in.setPointerOverUI(t.id, true);
            e.pressPosition = t.position;
            e.hitObject = hit;
            if (auto* h = handlerOf<PointerDownHandler>(p.down)) h->onPointerDown(e);
            // Movement within the first frame counts towards a drag too.
        }
        Press* p = findPress(t.id);
        if (!p) continue;
        in.setPointerOverUI(t.id, true);
        e.pressPosition = p->pressPosition;
        e.hitObject = p->hit.get();

        // Handlers may end presses (a scene load), so the press is looked up again after each.
        if (!p->dragging && p->drag && glm::length(t.position - p->pressPosition) >= dragThreshold) {
            p->dragging = true;
            // A drag that another object takes is no longer a click.
            if (p->drag.get() != p->click.get()) p->eligibleForClick = false;
            if (auto* h = handlerOf<DragHandler>(p->drag)) h->onBeginDrag(e);
            if (!(p = findPress(t.id))) continue;
        }
        if (p->dragging && (t.deltaPosition.x != 0.0f || t.deltaPosition.y != 0.0f)) {
            if (auto* h = handlerOf<DragHandler>(p->drag)) h->onDrag(e);
            if (!(p = findPress(t.id))) continue;
        }

        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            Press done = *p;
            std::erase_if(presses_, [&](const Press& q) { return q.touchId == t.id; });
            if (done.dragging)
                if (auto* h = handlerOf<DragHandler>(done.drag)) h->onEndDrag(e);
            if (auto* h = handlerOf<PointerUpHandler>(done.down)) h->onPointerUp(e);
            if (t.phase == TouchPhase::Ended && done.eligibleForClick && done.click) {
                GameObject* over = raycast(t.position);
                Component* clickNow = over ? bubble<PointerClickHandler>(over) : nullptr;
                if (clickNow && clickNow == done.click.get())
                    if (auto* h = handlerOf<PointerClickHandler>(done.click)) h->onPointerClick(e);
            }
        }
    }
}

}  // namespace cc
