#pragma once
// The renderer: owns every GL object and hands out ids. Needs a current GL 3.3 core
// (or GLES 3.0) context for its whole life; nothing outside src/platform/render sees GL.
//
// A frame: beginFrame() -> renderShadows() once -> renderView() per camera (render textures
// first, the screen last) -> renderParticles/renderTextMeshes inside a view -> finishScene() ->
// renderUi() -> readPixels() if a screenshot is wanted -> the window swaps.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/picture.h"
#include "platform/render/mesh_data.h"
#include "platform/render/render_types.h"

namespace cc {

class GlProgram;

class RenderServer {
public:
    RenderServer();
    ~RenderServer();
    RenderServer(const RenderServer&) = delete;
    RenderServer& operator=(const RenderServer&) = delete;

    // Builds the programs and built-in objects; false (logged) when the context cannot.
    bool initialise();
    bool initialised() const { return initialised_; }

    // Size of the window's drawable, in pixels.
    void setScreenSize(int width, int height);
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    // Meshes.
    MeshId createMesh(const MeshData& data);
    // The shared built-in mesh by primitive name ("cube", "sphere", ...); 0 for unknown names.
    MeshId primitiveMesh(const std::string& name);
    void destroyMesh(MeshId mesh);
    bool meshBounds(MeshId mesh, glm::vec3& min, glm::vec3& max) const;

    // Textures and render textures. A render texture is a texture that views can target.
    TextureId createTexture(const Picture& image, bool smooth = true, bool repeat = false);
    bool updateTexture(TextureId texture, const Picture& image);
    TextureId createRenderTexture(int width, int height, int depthBits = 16);
    void destroyTexture(TextureId texture);
    bool textureSize(TextureId texture, int& width, int& height) const;
    bool isRenderTexture(TextureId texture) const;
    TextureId whiteTexture() const { return whiteTexture_; }

    // Materials: a shader plus colour, named textures and named floats; shared by every
    // renderer that names the same id, so a change shows on all of them.
    MaterialId createMaterial(ShaderKind shader, const std::string& name = {});
    MaterialId cloneMaterial(MaterialId material);
    void destroyMaterial(MaterialId material);
    bool materialExists(MaterialId material) const;
    void setMaterialColor(MaterialId material, const glm::vec4& color);
    glm::vec4 materialColor(MaterialId material) const;
    void setMaterialTexture(MaterialId material, const std::string& property, TextureId texture);
    TextureId materialTexture(MaterialId material, const std::string& property) const;
    void setMaterialFloat(MaterialId material, const std::string& property, float value);
    float materialFloat(MaterialId material, const std::string& property) const;
    // True when the material's shader reads the property or it was set on the material.
    bool materialHasProperty(MaterialId material, const std::string& property) const;
    ShaderKind materialShader(MaterialId material) const;

    // Side of the square shadow map in texels (the shadow quality); 0 draws no shadows.
    void setShadowMapSize(int size);
    int shadowMapSize() const { return shadowSize_; }
    // What the lit and sky shaders add and whether the screen's 3D picture is anti-aliased.
    void setQuality(RenderQuality quality);
    RenderQuality quality() const { return quality_; }

    // Frame.
    // Starts a frame's statistics; waits while the GL still works on the frame before the last.
    void beginFrame();
    const RenderStats& stats() const { return stats_; }
    // Fits the light's shadow map around the casters among the items and draws it.
    void renderShadows(const std::vector<DrawItem>& items, const DirectionalLight& light);
    // Clears the view's target and draws the items its culling mask lets through.
    void renderView(const ViewSetup& view, const std::vector<DrawItem>& items, const DirectionalLight& light);
    // World-space extras, drawn into the last view's target with its matrices and depth.
    void renderParticles(const ViewSetup& view, const std::vector<ParticleDraw>& systems);
    void renderTextMeshes(const ViewSetup& view, const std::vector<TextMeshDraw>& texts);
    // Ends the frame's 3D picture of the screen: with anti-aliasing on, views of the screen were
    // drawn off screen and are filtered onto it here. Reading the screen does it too if missed.
    void finishScene();
    // The UI over whatever the target holds, in target pixels (origin bottom left).
    void renderUi(const std::vector<UiQuad>& quads, TextureId target = 0);

    // Pixels of a target (0: the screen's back buffer) as an image, rows top to bottom.
    // x, y is the lower-left corner in GL's bottom-up pixel coordinates.
    Picture readPixels(TextureId target, int x, int y, int width, int height, int channels = 3);
    Picture readScreen(int channels = 3) { return readPixels(0, 0, 0, screenWidth_, screenHeight_, channels); }
    // True (and logged) when the GL reported an error since the last check; every frame checks.
    bool checkGlErrors();
    // Waits until the GL has carried out everything submitted (for timing).
    void finish();

private:
    struct GpuMesh;
    struct GpuTexture;
    struct Material;
    struct Programs;

    void createShadowMap();
    GlProgram& program(ShaderKind shader);
    GlProgram& skyProgram();

    void waitForLastFrame();
    void uploadInstances(const std::vector<float>& data);
    // forScene: a 3D view, which goes to the off-screen picture while anti-aliasing is on.
    void bindTarget(TextureId target, const glm::vec4& rect, int& width, int& height, bool forScene = true);
    void drawSky(const ViewSetup& view, const DirectionalLight& light);
    bool isTextured(const UiQuad& quad) const;
    static float materialNumber(const Material& material, const char* property);
    int batchOf(Material& material);
    const Material* findMaterial(MaterialId id) const;
    Material* findMaterial(MaterialId id);
    void setViewUniforms(GlProgram& p, const ViewSetup& view, const DirectionalLight& light,
                         const glm::vec3& cameraPos);
    void bindMaterial(const Material& material, const ViewSetup& view, const DirectionalLight& light,
                      const glm::mat4& viewProj, const glm::vec3& cameraPos);

    bool initialised_ = false;
    int screenWidth_ = 1;
    int screenHeight_ = 1;
    std::uint32_t nextId_ = 1;
    std::unordered_map<MeshId, std::unique_ptr<GpuMesh>> meshes_;
    std::unordered_map<TextureId, std::unique_ptr<GpuTexture>> textures_;
    std::unordered_map<MaterialId, std::unique_ptr<Material>> materials_;
    std::map<std::vector<std::uint32_t>, int> batches_;
    std::map<std::string, MeshId> primitives_;
    std::unique_ptr<Programs> programs_;
    TextureId whiteTexture_ = 0;
    TextureId flatNormalTexture_ = 0;
    RenderStats stats_;

    RenderQuality quality_ = RenderQuality::High;
    std::uint64_t viewStamp_ = 0;  // counts views, so programs know when a new one began

    // The screen's 3D picture while anti-aliasing is on: drawn here, filtered onto the screen.
    TextureId sceneTarget_ = 0;
    bool scenePending_ = false;
    bool sceneTargetFor(int width, int height);

    // Shadow map.
    unsigned shadowFbo_ = 0;
    unsigned shadowTexture_ = 0;
    int shadowSize_ = 2048;
    bool shadowValid_ = false;
    glm::mat4 lightViewProj_{1.0f};


    // Streaming buffers.
    unsigned instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    unsigned emptyVao_ = 0;
    unsigned particleVao_ = 0, particleCorners_ = 0, particleBuffer_ = 0;
    unsigned uiVao_ = 0, uiBuffer_ = 0;
};

}  // namespace cc
