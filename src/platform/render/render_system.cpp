/*
 * Turns the scene's registered cameras, renderers, lights and painters into calls on the render
 * server. Once a frame, render() sends the cameras by depth through renderCamera(), lays canvases
 * and overlays on top, then answers the pending captures. A pre-render hook may call
 * renderCamera() again from inside it, so the current camera, the nesting depth and the mask of
 * the shadow map are members rather than locals. The lists hold plain pointers they do not own, so
 * a component must be removed before it dies. Without a server both drawing methods return early,
 * while the lists and sizes keep working.
 */
#include "platform/render/render_system.h"

#include "platform/ui/font_library.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <unordered_map>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/scene_library.h"
#include "platform/device/current_device.h"
#include "platform/device/device_info.h"
#include "platform/render/camera.h"
#include "platform/render/glyph_cache.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/painters.h"
#include "platform/render/render_server.h"
#include "platform/render/texture.h"
#include "platform/render/ui_drawing.h"
#include "platform/effects/effects_system.h"
#include "platform/ui/ui_system.h"

namespace cc {

namespace {

// Drawn after everything that steps the world, as the frame order asks.
[[maybe_unused]] const bool kRegistered = [] {
    Engine::registerDefaultSystem(900, [] { return std::make_unique<RenderSystem>(); });
    return true;
}();

// The band of clouds around every sky that has some (tools/make_textures.py draws it).
constexpr const char* kCloudPicture = "textures/clouds.png";

// A mirror seen in a mirror is guarded by the mirror itself; this only stops runaway recursion.
constexpr int kMaxNestedRenders = 4;

template <class T>
void removeFrom(std::vector<T*>& list, T* item) {
    // std::remove moves the kept pointers forward in their old order and erase cuts off the tail.
    // Every copy of the item goes; an item that is not listed changes nothing.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

glm::vec3 rgb(const glm::vec4& c) {
    return glm::vec3(c);
}

}  // namespace

// The painters' view of the renderer. It asks the owning system on every call, so a server
// attached later or a new screen size shows up without building a new context. The plain reference
// holds because the system owns the context.
class RenderSystem::Context : public PaintContext {
public:
    explicit Context(RenderSystem& system) : system_(system) {}
    TextureId texture(Texture& texture) override { return texture.gpuId(system_.server_); }
    GlyphCache& glyphs() override { return system_.glyphs(); }
    TextureId glyphAtlas() override { return system_.server_ ? system_.glyphs().atlasTexture(*system_.server_) : 0; }
    int screenWidth() const override { return system_.screenWidth(); }
    int screenHeight() const override { return system_.screenHeight(); }

private:
    RenderSystem& system_;
};

// The context receives a system that is still under construction, which works because its
// constructor only stores the reference.
RenderSystem::RenderSystem() : context_(std::make_unique<Context>(*this)), uiDrawing_(std::make_unique<UiDrawing>()) {}

std::uint32_t RenderSystem::uiTextureId(const std::shared_ptr<Texture>& texture) {
    return uiDrawing_->idFor(texture);
}

std::shared_ptr<Texture> RenderSystem::uiTexture(std::uint32_t id) const {
    return uiDrawing_->textureFor(id);
}

// Defined here, where the types behind the unique_ptr members are complete; the header only
// forward-declares several of them.
RenderSystem::~RenderSystem() = default;

// The new server is told the stored size at once, so a size set before attaching is not lost.
void RenderSystem::attachServer(std::shared_ptr<RenderServer> server) {
    server_ = std::move(server);
    if (server_) server_->setScreenSize(screenWidth_, screenHeight_);
}

void RenderSystem::setScreenSize(int width, int height) {
    // A window reported as 0 by 0 is stored as 1 by 1, so neither side kept here is ever zero or
    // negative.
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
    if (server_) server_->setScreenSize(screenWidth_, screenHeight_);
}

int RenderSystem::screenWidth() const {
    // Without a server the current device decides, even if setScreenSize() was called; the stored
    // width is then only the fallback when there is no device either.
    if (!server_)
        if (const DeviceInfo* d = currentDevice()) return d->screenWidth();
    return screenWidth_;
}

int RenderSystem::screenHeight() const {
    if (!server_)
        if (const DeviceInfo* d = currentDevice()) return d->screenHeight();
    return screenHeight_;
}

MaterialLibrary& RenderSystem::materials() {
    // Built on first use, since the constructor does not touch the engine. The asset directory is
    // read at that moment and not again.
    if (!materials_) materials_ = std::make_unique<MaterialLibrary>(engine().scenes().assetDir());
    return *materials_;
}

TextureId RenderSystem::cloudTexture() {
    if (!clouds_) {
        const std::string file = engine().scenes().assetDir() + "/" + kCloudPicture;
        clouds_ = Texture::load(file, true);
        // Without the picture the sky is drawn clear; say so once.
        if (!clouds_) {
            spdlog::warn("Render: no cloud picture {}; skies are clear", file);
            // An empty texture marks the failed try: clouds_ is no longer null, so later calls
            // neither load nor warn again, and the return below answers 0.
            clouds_ = std::make_shared<Texture>(Picture());
        }
    }
    return clouds_->picture().empty() ? 0 : clouds_->gpuId(server_);
}

GlyphCache& RenderSystem::glyphs() {
    if (!glyphs_) glyphs_ = std::make_unique<GlyphCache>(FontLibrary::defaultFontPath());
    return *glyphs_;
}

// When several cameras carry the tag, the one registered first wins; null when none does.
Camera* RenderSystem::mainCamera() const {
    for (Camera* c : cameras_)
        if (c->gameObject().compareTag("MainCamera")) return c;
    return nullptr;
}

void RenderSystem::addCamera(Camera& camera) {
    cameras_.push_back(&camera);
}
void RenderSystem::removeCamera(Camera& camera) {
    removeFrom(cameras_, &camera);
    // A camera can leave while it is being drawn, and currentCamera() would otherwise go on
    // returning it.
    if (current_ == &camera) current_ = nullptr;
}
void RenderSystem::addRenderer(MeshRenderer& renderer) {
    renderers_.push_back(&renderer);
}
void RenderSystem::removeRenderer(MeshRenderer& renderer) {
    removeFrom(renderers_, &renderer);
}
void RenderSystem::addLight(Light& light) {
    lights_.push_back(&light);
}
void RenderSystem::removeLight(Light& light) {
    removeFrom(lights_, &light);
}
// The newest settings win, as readers take settings_.back(). Removing them brings back the ones
// registered before.
void RenderSystem::addSettings(RenderSettings& settings) {
    settings_.push_back(&settings);
}
void RenderSystem::removeSettings(RenderSettings& settings) {
    removeFrom(settings_, &settings);
}
void RenderSystem::addOverlayPainter(OverlayPainter& painter) {
    overlays_.push_back(&painter);
}
void RenderSystem::removeOverlayPainter(OverlayPainter& painter) {
    removeFrom(overlays_, &painter);
}
void RenderSystem::addWorldPainter(WorldPainter& painter) {
    worldPainters_.push_back(&painter);
}
void RenderSystem::removeWorldPainter(WorldPainter& painter) {
    removeFrom(worldPainters_, &painter);
}

// Starts from the defaults of DirectionalLight, takes the ambient colours from the newest
// settings, then the rest from the first enabled light in order of registration. Further enabled
// lights are ignored. With none enabled, the default direction, colour and intensity stay, so the
// scene is still lit.
DirectionalLight RenderSystem::currentLight() const {
    DirectionalLight light;
    if (!settings_.empty()) {
        light.ambientSky = rgb(settings_.back()->ambientSky);
        light.ambientGround = rgb(settings_.back()->ambientGround);
    }
    for (Light* l : lights_) {
        if (!l->enabled()) continue;
        light.direction = glm::normalize(l->transform().forward());
        light.color = rgb(l->color);
        light.intensity = l->intensity;
        light.shadows = l->shadows;
        light.shadowStrength = l->shadowStrength;
        break;
    }
    return light;
}

// One filter serves two uses. With visible given, it lists the matching renderers and leaves out
// untouched; with null, it builds draw items. The second use dereferences server_, so the caller
// must have checked it.
void RenderSystem::collectItems(Camera& camera, std::vector<DrawItem>& out, std::vector<MeshRenderer*>* visible) {
    const auto mask = static_cast<std::uint32_t>(camera.cullingMask);
    // Renderers that share a material ask for its id once per call. The map ends with the call, so
    // the next camera asks afresh.
    std::unordered_map<Material*, MaterialId> ids;
    for (MeshRenderer* r : renderers_) {
        const std::shared_ptr<Material>& material = r->sharedMaterial();
        if (!r->enabled() || !material) continue;
        const int layer = r->gameObject().layer();
        // A layer is a bit position in the 32-bit mask. The range is tested first because a shift
        // by a negative number or by 32 and more is undefined. Layer 5 tests 1 << 5 = 32, so a
        // mask of 33 shows layers 0 and 5.
        if (layer < 0 || layer > 31 || !(mask & (1u << layer))) continue;
        if (visible) {
            visible->push_back(r);
            continue;
        }
        auto it = ids.find(material.get());
        if (it == ids.end()) it = ids.emplace(material.get(), material->gpuId(server_)).first;
        DrawItem item;
        item.mesh = r->meshId(*server_);
        item.material = it->second;
        item.model = r->transform().localToWorld();
        item.layer = layer;
        item.castShadows = r->castShadows;
        item.uvRect = r->uvRect;
        // Id 0 means none, so a renderer lacking a mesh or material id drops out here and never
        // reaches the server.
        if (item.mesh && item.material) out.push_back(item);
    }
}

// Works in two passes, because a hook may add or remove renderers and that would upset a walk over
// renderers_ itself. A hook may also draw another camera, which leads back into this method.
void RenderSystem::callPreRender(Camera& camera) {
    std::vector<MeshRenderer*> visible;
    std::vector<DrawItem> unused;
    collectItems(camera, unused, &visible);
    // Hooks may switch objects off or make new ones; hold the objects by handle and ask again.
    std::vector<Handle<GameObject>> objects;
    objects.reserve(visible.size());
    for (MeshRenderer* r : visible) {
        GameObject& o = r->gameObject();
        bool hasBehaviour = false;
        for (const auto& c : o.components()) hasBehaviour = hasBehaviour || c->isBehaviour();
        if (hasBehaviour) objects.emplace_back(&o);
    }
    Handle<Camera> alive(&camera);
    for (Handle<GameObject>& h : objects) {
        // Everything is asked again at each step: a hook may destroy the object or the camera, or
        // change the component list. An index with a fresh size survives that, where an iterator
        // would be left dangling by a growing vector.
        for (size_t i = 0; h && alive && i < h->components().size(); ++i) {
            Component* c = h->components()[i].get();
            if (!c->isBehaviour() || !h->activeInHierarchy()) continue;
            auto* b = static_cast<Behaviour*>(c);
            if (b->engineState().live) b->onPreRender(camera);
        }
    }
}

void RenderSystem::renderCamera(Camera& camera) {
    // The depth is 0 outside any camera, so four calls may be nested and a fifth returns before it
    // changes any state.
    if (!server_ || renderDepth_ >= kMaxNestedRenders) return;
    // Put back at the end, so that after a nested camera currentCamera() names the outer one
    // again.
    Camera* previous = current_;
    current_ = &camera;
    ++renderDepth_;
    // Comes before the view is filled in, so what hooks change on the camera, the settings, the
    // culling flip or the pixel light count already counts for this picture.
    callPreRender(camera);

    ViewSetup view;
    view.worldToCamera = camera.worldToCameraMatrix();
    view.projection = camera.projectionMatrix();
    view.orthographic = camera.orthographic;
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
            view.clear = ClearMode::Sky;
            break;
        case CameraClearFlags::SolidColor:
            view.clear = ClearMode::SolidColor;
            break;
        case CameraClearFlags::Depth:
            view.clear = ClearMode::DepthOnly;
            break;
        case CameraClearFlags::Nothing:
            view.clear = ClearMode::Nothing;
            break;
    }
    view.background = camera.backgroundColor;
    if (!settings_.empty()) {
        const RenderSettings& s = *settings_.back();
        view.sky.top = rgb(s.skyTop);
        view.sky.horizon = rgb(s.skyHorizon);
        view.sky.bottom = rgb(s.skyBottom);
        view.sky.cloudCover = s.cloudCover;
        view.sky.cloudColor = rgb(s.cloudColor);
        view.sky.hills = rgb(s.hillColor);
        view.sky.hillHeight = s.hillHeight;
        if (s.cloudCover > 0.0f) view.sky.clouds = cloudTexture();
        view.fogDensity = s.fogDensity;
    }
    // A camera's own sky is a plain gradient.
    if (const Skybox* sky = camera.gameObject().getComponent<Skybox>(); sky && sky->enabled)
        view.sky = {rgb(sky->top), rgb(sky->horizon), rgb(sky->bottom)};
    view.cullingMask = static_cast<std::uint32_t>(camera.cullingMask);
    view.target = camera.targetTexture ? camera.targetTexture->gpuId(server_) : 0;
    view.viewportRect = camera.rect;
    view.invertCulling = invertCulling_;
    // Only zero or not matters here: counts of 1 and 4 give the same view.
    view.pixelLights = pixelLightCount_ > 0;

    std::vector<DrawItem> items;
    items.reserve(renderers_.size());
    collectItems(camera, items, nullptr);
    const DirectionalLight light = currentLight();
    // What a camera leaves out casts no shadow in its picture; cameras with the same mask
    // (and views without pixel lights) reuse the map.
    if (view.pixelLights && shadowMask_ != view.cullingMask) {
        std::vector<DrawItem> casters;
        for (const DrawItem& item : items)
            if (item.castShadows) casters.push_back(item);
        server_->renderShadows(casters, light);
        // Only the latest mask is remembered: cameras with masks 1, 1, 2, 1 draw the map three
        // times. Nested cameras run inside callPreRender(), before the test above, so a map they
        // replaced is noticed and drawn again.
        shadowMask_ = view.cullingMask;
    }
    server_->renderView(view, items, light);

    // See-through things last, over the opaque picture and against its depth.
    std::vector<ParticleDraw> particles;
    std::vector<TextMeshDraw> texts;
    if (EffectsSystem* effects = engine().system<EffectsSystem>())
        uiDrawing_->appendEffects(*effects, engine().system<UiSystem>(), server_, camera, particles, texts);
    if (!worldPainters_.empty()) {
        // Walks a copy, since a painter that adds or removes painters would invalidate iterators
        // into the list itself. One added here first paints in the next renderCamera() call.
        for (WorldPainter* p : std::vector<WorldPainter*>(worldPainters_))
            p->paintWorld(*context_, camera, particles, texts);
        glyphs().atlasTexture(*server_);  // glyphs laid out just now must be on the GL side
    }
    server_->renderParticles(view, particles);
    server_->renderTextMeshes(view, texts);
    --renderDepth_;
    current_ = previous;
}

void RenderSystem::captureScreen(int x, int y, int width, int height, ScreenCapture done) {
    // An empty callback is dropped, because calling an empty std::function throws; render() can
    // then call each stored one unchecked.
    if (done) captures_.push_back({x, y, width, height, std::move(done)});
}

void RenderSystem::render() {
    // Captures asked for during this frame are answered once it is drawn (or at once, headless).
    std::vector<PendingCapture> captures;
    // The swap leaves captures_ empty, so a request made by a hook or callback during render()
    // waits for the next frame instead of growing the vector being walked.
    captures.swap(captures_);
    if (!server_) {
        for (PendingCapture& c : captures) c.done(Picture());
        return;
    }
    server_->beginFrame();
    server_->setScreenSize(screenWidth_, screenHeight_);

    // Things may have moved since the last frame. An empty optional differs from every mask, so
    // the first view with pixel lights draws a new map.
    shadowMask_.reset();

    // Sorts a copy, as mainCamera() depends on the registration order of cameras_. The stable sort
    // keeps that order among equals: depths 1, 0, 1 draw as second, first, third.
    std::vector<Camera*> order(cameras_);
    std::stable_sort(order.begin(), order.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // With no camera the screen is still cleared, to black, so the canvases get a fresh
    // background.
    if (order.empty()) {
        ViewSetup blank;
        blank.clear = ClearMode::SolidColor;
        blank.background = {0, 0, 0, 1};
        server_->renderView(blank, {}, DirectionalLight{});
    }
    for (Camera* camera : order) {
        // A camera switched off by an earlier camera's hooks is skipped.
        if (std::find(cameras_.begin(), cameras_.end(), camera) != cameras_.end()) renderCamera(*camera);
    }
    server_->finishScene();

    std::vector<OverlayPainter*> painters(overlays_);
    std::stable_sort(painters.begin(), painters.end(),
                     [](OverlayPainter* a, OverlayPainter* b) { return a->overlayOrder() < b->overlayOrder(); });
    // The canvases over the finished 3D picture, then any other overlay.
    std::vector<UiQuad> quads;
    if (UiSystem* ui = engine().system<UiSystem>())
        uiDrawing_->appendCanvas(*ui, server_, engine().scenes().assetDir(), quads);
    for (OverlayPainter* p : painters) p->paintOverlay(*context_, quads);
    // The painters may have laid out new glyphs just above, and the atlas has to hold them before
    // renderUi() draws the quads.
    if (!painters.empty()) glyphs().atlasTexture(*server_);
    server_->renderUi(quads);
    lastStats_ = server_->stats();
    // Runs after the UI so the picture includes it, and after lastStats_ is stored, so a callback
    // reading the stats gets this frame's.
    for (PendingCapture& c : captures) c.done(server_->readPixels(0, c.x, c.y, c.width, c.height, 3));
}

}  // namespace cc
