#pragma once
// The engine's renderer: keeps the cameras, renderers and lights of the scene and, last in
// every frame, draws each enabled camera in order of depth, then the overlay (UI). Without a
// render server attached (headless runs) it keeps its lists but draws nothing and needs no GL.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/render/picture.h"
#include "platform/render/material_library.h"
#include "platform/render/render_types.h"

namespace cc {

class Camera;
class GameObject;
class GlyphCache;
class Light;
class MeshRenderer;
class OverlayPainter;
class RenderServer;
class RenderSettings;
class Texture;
class UiDrawing;
class WorldPainter;

class RenderSystem : public EngineSystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    // GL side, given by the windowed run (or a test); null detaches.
    void attachServer(std::shared_ptr<RenderServer> server);
    RenderServer* server() const { return server_.get(); }
    bool drawing() const { return server_ != nullptr; }

    // The size pictures are drawn at: the window's drawable once one is attached, else the
    // device's screen (headless runs, with the --screen override).
    void setScreenSize(int width, int height);
    int screenWidth() const;
    int screenHeight() const;

    // Per-pixel lights allowed: 0 draws without shadows and highlights (cheap reflections).
    void setPixelLightCount(int count) { pixelLightCount_ = count; }
    int pixelLightCount() const { return pixelLightCount_; }
    // Flips which winding counts as front-facing, for views through a mirror.
    void setInvertCulling(bool on) { invertCulling_ = on; }
    bool invertCulling() const { return invertCulling_; }

    // The UI's raw images name textures by id: ids for textures made in code (a decoded photo,
    // a render texture), valid while the texture lives.
    std::uint32_t uiTextureId(const std::shared_ptr<Texture>& texture);
    std::shared_ptr<Texture> uiTexture(std::uint32_t id) const;

    Camera* currentCamera() const { return current_; }
    Camera* mainCamera() const;
    MaterialLibrary& materials();
    GlyphCache& glyphs();
    // What the last frame cost (all cameras and the overlay).
    const RenderStats& lastFrameStats() const { return lastStats_; }

    // Reads a rectangle of the finished frame (UI included) right after this frame is drawn and
    // hands it over, rows top down; x, y is the lower-left corner in screen pixels. Headless runs
    // have no picture: the callback gets an empty image at the end of the frame.
    using ScreenCapture = std::function<void(const Picture&)>;
    void captureScreen(int x, int y, int width, int height, ScreenCapture done);

    // Draws one camera now; the frame's shadow map is reused when it was drawn for the same mask.
    void renderCamera(Camera& camera);

    // Registration by the components.
    void addCamera(Camera& camera);
    void removeCamera(Camera& camera);
    void addRenderer(MeshRenderer& renderer);
    void removeRenderer(MeshRenderer& renderer);
    void addLight(Light& light);
    void removeLight(Light& light);
    void addSettings(RenderSettings& settings);
    void removeSettings(RenderSettings& settings);
    void addOverlayPainter(OverlayPainter& painter);
    void removeOverlayPainter(OverlayPainter& painter);
    void addWorldPainter(WorldPainter& painter);
    void removeWorldPainter(WorldPainter& painter);

    void render() override;

private:
    class Context;
    DirectionalLight currentLight() const;
    void collectItems(Camera& camera, std::vector<DrawItem>& out, std::vector<MeshRenderer*>* visible);

    void callPreRender(Camera& camera);
    TextureId cloudTexture();

    std::shared_ptr<RenderServer> server_;
    std::unique_ptr<MaterialLibrary> materials_;
    std::shared_ptr<Texture> clouds_;
    std::unique_ptr<GlyphCache> glyphs_;
    std::unique_ptr<Context> context_;
    std::unique_ptr<UiDrawing> uiDrawing_;
    int screenWidth_ = 1280;
    int screenHeight_ = 720;
    int pixelLightCount_ = 4;
    bool invertCulling_ = false;
    Camera* current_ = nullptr;
    int renderDepth_ = 0;
    std::vector<Camera*> cameras_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<Light*> lights_;
    std::vector<RenderSettings*> settings_;
    std::vector<OverlayPainter*> overlays_;
    std::vector<WorldPainter*> worldPainters_;
    RenderStats lastStats_;
    std::optional<std::uint32_t> shadowMask_;
    struct PendingCapture {
        int x, y, width, height;
        ScreenCapture done;
    };
    std::vector<PendingCapture> captures_;  // mask the shadow map was drawn with this frame
};

}  // namespace cc
