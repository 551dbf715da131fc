#pragma once
// Plain data the renderer takes: handles, the view of a camera, the things to draw, the light.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace cc {

// Handles into the render server; 0 is "none". Ids are never reused, so a stale id is detected.
using MeshId = std::uint32_t;
using TextureId = std::uint32_t;
using MaterialId = std::uint32_t;

enum class ShaderKind {
    Lit,          // directional light with shadows, ambient, Blinn-Phong, bevel-like edges
    Unlit,        // colour times main texture
    Floor,        // lit, plus a screen-projected reflection texture blended in
    Transparent,  // unlit with alpha blending, drawn after opaque things
};

enum class ClearMode { Sky, SolidColor, DepthOnly, Nothing };

// The Display settings' quality levels, each adding to the one below: Low draws as the plain
// renderer always did; Medium adds normal maps, linear light with tone mapping, soft shadow edges,
// clouds and hills; High the darkening at the foot of things and anti-aliasing (FXAA); Ultra a
// wider shadow filter (nine taps instead of four).
enum class RenderQuality { Low = 0, Medium = 1, High = 2, Ultra = 3 };

struct SkyLook {
    glm::vec3 top{0.36f, 0.58f, 0.92f};
    glm::vec3 horizon{0.86f, 0.91f, 0.98f};
    glm::vec3 bottom{0.78f, 0.82f, 0.88f};
    // The distant scenery, from Medium up: a band of clouds (0 none, 1 overcast) and two ranges
    // of hills around the horizon (their height in radians above it; 0 none).
    float cloudCover = 0.0f;
    glm::vec3 cloudColor{1.0f};
    glm::vec3 hills{0.36f, 0.5f, 0.34f};
    float hillHeight = 0.0f;
    TextureId clouds = 0;
};

// Everything one camera needs to draw.
struct ViewSetup {
    glm::mat4 worldToCamera{1.0f};
    glm::mat4 projection{1.0f};
    ClearMode clear = ClearMode::Sky;
    glm::vec4 background{0.19f, 0.30f, 0.47f, 1.0f};
    SkyLook sky;
    std::uint32_t cullingMask = 0xffffffffu;
    TextureId target = 0;                // a render texture, or 0 for the screen
    glm::vec4 viewportRect{0, 0, 1, 1};  // x, y, width, height as fractions of the target
    bool invertCulling = false;          // mirrored views flip the winding of front faces
    bool pixelLights = true;             // false: no shadows and no highlights (cheap reflections)
    bool orthographic = false;
    float fogDensity = 0.008f;  // haze towards the sky's horizon colour per world unit
};

struct DrawItem {
    MeshId mesh = 0;
    MaterialId material = 0;
    glm::mat4 model{1.0f};
    glm::vec4 tint{1.0f};
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // texture offset (x, y) and size (z, w)
    int layer = 0;
    bool castShadows = true;
};

struct DirectionalLight {
    glm::vec3 direction = glm::normalize(glm::vec3(0.45f, -1.0f, -0.55f));  // the way the light travels
    glm::vec3 color{0.88f, 0.85f, 0.80f};
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.65f;
    glm::vec3 ambientSky{0.42f, 0.46f, 0.56f};
    glm::vec3 ambientGround{0.30f, 0.28f, 0.28f};
    bool enabled = true;
};

struct Particle {
    glm::vec3 position{0.0f};
    float size = 0.1f;
    glm::vec4 color{1.0f};
    float rotation = 0.0f;  // radians around the view axis
};

struct ParticleDraw {
    TextureId texture = 0;  // 0 draws soft round dots
    bool additive = false;
    int layer = 0;
    std::vector<Particle> particles;
};

// A quad of text or picture: min/max corners and texture coordinates.
struct GlyphQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};
};

// Text placed in the world: quads in the object's local XY plane (units), drawn from a glyph atlas.
struct TextMeshDraw {
    TextureId atlas = 0;
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    int layer = 0;
    std::vector<GlyphQuad> quads;
};

// A rounded rectangle the UI shader draws inside its quad, in pixels; all 0 is the plain quad.
struct UiShape {
    float cornerRadius = 0.0f;
    float borderWidth = 0.0f;
    float softness = 0.0f;  // edge blur (shadows); 0 is a crisp anti-aliased edge
    glm::vec4 borderColor{0.0f};
};

// One quad of the UI, in target pixels with the origin at the bottom left.
struct UiQuad {
    GlyphQuad rect;
    TextureId texture = 0;  // 0: plain colour
    glm::vec4 color{1.0f};
    UiShape shape;
};

struct RenderStats {
    int drawCalls = 0;  // shadows aside
    int uiDrawCalls = 0;  // of drawCalls, the UI's quads
    int shadowDrawCalls = 0;
    int postDrawCalls = 0;  // full-screen passes over the finished 3D picture (anti-aliasing)
    int instances = 0;
    int culled = 0;  // items outside their view's frustum
    int views = 0;
};

}  // namespace cc
