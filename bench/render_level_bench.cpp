// What submitting a frame of level 10 costs the main thread, against the least any renderer could
// do with our shaders for the same meshes. Offscreen, on whatever GL the machine has (llvmpipe here,
// where vertex shading and binning run in the submitting thread, so both sides pay for them).
//   BM_RawGlBoxes           the level's renderers as raw GL at the default quality: one instance upload,
//                           then per mesh one instanced draw into the shadow map, per mesh and
//                           pictures (a draw cannot change textures) one into an off-screen picture
//                           after the sky, then the anti-aliasing pass onto the screen; every uniform
//                           set once before timing. ms_per_frame, draw_calls, instances.
//   BM_RenderLevel10Submit  the engine's render step (UI layout, then the renderer) for the same level,
//                           with the raw frame timed in turn in the same run: ratio_to_raw, the UI
//                           layout's share (ms_ui_layout), and the renderer's draw calls, shadow draw
//                           calls, instances and culled items.
// Both time the thread's CPU, and wait for the GL untimed after every frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "headless_level.h"
#include "offscreen_gl.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/gl_program.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitive_meshes.h"
#include "platform/render/render_system.h"
#include "platform/render/shader_sources.h"
#include "platform/render/texture.h"
#include "platform/ui/ui_system.h"

namespace cc::bench {
namespace {

// Step in seconds for the warm-up frames, so kWarmFrames at this step is 450 * 0.01 = 4.5 seconds
// of level time before anything is timed.
constexpr double kFrame = 0.01;
constexpr int kWarmFrames = 450;  // past the look over the level: the boxes settle and the stream starts
// Floats per instance in the shared buffer: 16 for the model matrix, 4 for the colour, 1 for the
// mark and 3 zeros of padding, 24 in all, which fill six vec4 attributes. The constructor's
// packing and addMesh()'s stride must both agree with it.
constexpr int kInstanceFloats = 24;

// Level 10 loaded in this process and drawn into the offscreen window, as the game's window run has it.
struct Level10 : HeadlessLevel {
    // Both systems are borrowed from the engine in the base, so neither pointer may be used once
    // that engine is gone.
    RenderSystem* renderer = nullptr;
    UiSystem* ui = nullptr;

    // The screen size goes to the device before the scene loads and to the renderer before it gets
    // the server. The server is attached before the warm-up, and the closing finish() waits for
    // the GL, so that work left from warming up does not run into the first timed frame.
    Level10() {
        OffscreenGl& gl = offscreenGl();
        device.setScreenSize({gl.window.drawableWidth(), gl.window.drawableHeight()});
        engine->loadSceneNow("10");
        renderer = engine->system<RenderSystem>();
        ui = engine->system<UiSystem>();
        renderer->setScreenSize(gl.window.drawableWidth(), gl.window.drawableHeight());
        renderer->attachServer(gl.server);
        engine->runFrames(kWarmFrames, kFrame);
        gl.server->finish();
    }
    // Runs before the base's members are destroyed, so the engine is still there to let go of the
    // server, which offscreenGl() shares with the other benchmarks.
    ~Level10() { renderer->attachServer(nullptr); }
};

// One renderer's state copied out at construction time. The two texture pointers do not own
// anything: they serve for grouping and for upload() while the RawGlFrame is built, and are not
// followed after that.
struct RawItem {
    std::string mesh;
    glm::mat4 model;
    glm::vec4 color;
    float mark;
    bool castShadows;
    const Texture* picture;
    const Texture* normals;

    // Items equal here can share one instanced draw. It compares the same three fields as
    // operator<, so sorting puts such items side by side and a single forward scan finds each
    // group.
    bool sameDraw(const RawItem& o) const { return mesh == o.mesh && picture == o.picture && normals == o.normals; }
    bool operator<(const RawItem& o) const {
        return std::tie(mesh, picture, normals) < std::tie(o.mesh, o.picture, o.normals);
    }
};

void collectRenderers(GameObject& o, std::uint32_t mask, std::vector<RawItem>& out) {
    if (!o.activeInHierarchy()) return;
    if (auto* r = o.getComponent<MeshRenderer>(); r && r->enabled() && r->sharedMaterial() && o.layer() >= 0 &&
                                                  o.layer() <= 31 && (mask & (1u << o.layer()))) {
        const Material& m = *r->sharedMaterial();
        // The mark is asked for on Lit materials alone; other shaders get 0, so the instance
        // layout stays the same for all.
        const float mark = m.shader() == ShaderKind::Lit ? m.getFloat("_MarkShape") : 0.0f;
        out.push_back({r->mesh, o.transform().localToWorld(), m.color(), mark, r->castShadows,
                       m.texture("_MainTex").get(), m.texture("_BumpMap").get()});
    }
    for (size_t i = 0; i < o.childCount(); ++i) collectRenderers(*o.child(i), mask, out);
}

// The same meshes as the level's renderers, drawn by hand: one vertex array per mesh with its
// instances' attributes bound once, one buffer of every instance, our programs with fixed uniforms.
class RawGlFrame {
public:
    // Takes a still picture of the level: matrices, colours and camera are read once here, and
    // submit() replays them. The level must therefore be warmed up already, and later movement in
    // it would not show in the raw frame.
    explicit RawGlFrame(const Level10& level) {
        Camera* camera = level.renderer->mainCamera();
        std::vector<RawItem> items;
        for (const auto& root : level.engine->roots())
            collectRenderers(*root, static_cast<std::uint32_t>(camera->cullingMask), items);
        // The sort makes one instance buffer serve both passes. The mesh name leads the key, so
        // all instances of a mesh are contiguous for the shadow pass, and within them those with
        // the same pictures are contiguous for the lit pass.
        std::stable_sort(items.begin(), items.end());
        // The server's own quality picks the shader prelude and whether the anti-aliasing pass
        // runs, so the baseline does the same kind of work as the renderer it is compared with.
        const RenderQuality wanted = offscreenGl().server->quality();
        antiAliased_ = wanted >= RenderQuality::High;
        const std::string quality = shaders::qualityPrelude(static_cast<int>(wanted));
        lit_.build("raw lit", shaders::kMeshVertex, shaders::kLitFragment, quality);
        shadow_.build("raw shadow", shaders::kShadowVertex, shaders::kShadowFragment);
        sky_.build("raw sky", shaders::kSkyVertex, shaders::kSkyFragment, quality);
        fxaa_.build("raw fxaa", shaders::kSkyVertex, shaders::kFxaaFragment);

        glGenBuffers(1, &instances_);
        for (const RawItem& item : items) {
            const float* m = glm::value_ptr(item.model);
            data_.insert(data_.end(), m, m + 16);
            data_.insert(data_.end(), {item.color.r, item.color.g, item.color.b, item.color.a, item.mark, 0, 0, 0});
        }
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        // Only reserves the storage; submit() fills it each frame so that the upload is part of
        // the measured cost. The buffer must exist before addMesh() runs, since every vertex array
        // made there records it as the source of its instance attributes.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data_.size() * sizeof(float)), nullptr, GL_STREAM_DRAW);
        // Shadow draws ignore pictures, so they are grouped by mesh alone. With sorted items A/p,
        // A/p, A/q, B/p this loop makes two ranges, 0 to 2 and 3, while the next loop makes three:
        // 0 to 1, 2, and 3. The frame then has two shadow draws and three lit ones.
        for (size_t start = 0; start < items.size();) {
            size_t end = start;
            while (end < items.size() && items[end].mesh == items[start].mesh) ++end;
            shadowMeshes_.push_back(addMesh(items[start].mesh, start, end - start));
            start = end;
        }
        for (size_t start = 0; start < items.size();) {
            size_t end = start;
            while (end < items.size() && items[end].sameDraw(items[start])) ++end;
            Mesh m = addMesh(items[start].mesh, start, end - start);
            m.picture = upload(items[start].picture);
            m.normals = upload(items[start].normals);
            meshes_.push_back(m);
            start = end;
        }
        instanceCount_ = static_cast<int>(items.size());

        // Light-space bounds come from each item's origin widened by 2 units each way, not from
        // its real extent. The view looks down negative z, so the signs flip for the near and far
        // planes: a lone item at z = -10 gives lo.z = -12 and hi.z = -8, hence near 8 and far 12 +
        // 50 = 62.
        const glm::vec3 lightDir = glm::normalize(glm::vec3(0.45f, -1.0f, -0.55f));
        const glm::mat4 lightView = glm::lookAt(glm::vec3(0.0f), lightDir, glm::vec3(0, 1, 0));
        glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (const RawItem& item : items) {
            const glm::vec3 p = glm::vec3(lightView * item.model[3]);
            lo = glm::min(lo, p - 2.0f);
            hi = glm::max(hi, p + 2.0f);
        }
        const glm::mat4 lightViewProj = glm::ortho(lo.x, hi.x, lo.y, hi.y, -hi.z, -lo.z + 50.0f) * lightView;
        // At least 1, so that the texture has a valid size and u_shadowTexel below does not divide
        // by zero.
        shadowSize_ = std::max(1, offscreenGl().server->shadowMapSize());
        glGenTextures(1, &shadowMap_);
        glBindTexture(GL_TEXTURE_2D, shadowMap_);
        // The renderer's own shadow format, so that the two draw into alike targets.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_SHORT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Compare mode makes a lookup return the result of the depth test instead of the stored
        // depth, which is what a shadow sampler needs.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
        // This framebuffer has depth and no colour attachment, so colour output is turned off. The
        // setting belongs to the bound framebuffer and has to be made before 0 is bound again.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        Picture white(2, 2, 4);
        std::fill(white.pixels.begin(), white.pixels.end(), 255);
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.pixels.data());
        // The default minifying filter expects mipmaps. This texture has a single level, so
        // without a plain filter it would be incomplete and would not sample as white.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        // Has to come before u_texel is set below, because it is what gives width_ and height_
        // their real values. The targets are made even when anti-aliasing is off, which lets the
        // destructor delete them unconditionally.
        makeScenePicture();
        glGenVertexArrays(1, &emptyVao_);

        // Uniform values stay with their program, so everything constant is set here once and
        // submit() only switches programs. Each program is made current before its own values are
        // set.
        const glm::mat4 viewProj = camera->projectionMatrix() * camera->worldToCameraMatrix();
        shadow_.use();
        shadow_.set("u_lightViewProj", lightViewProj);
        lit_.use();
        lit_.set("u_viewProj", viewProj);
        lit_.set("u_lightViewProj", lightViewProj);
        lit_.set("u_lightDir", lightDir);
        lit_.set("u_lightColor", glm::vec3(0.88f, 0.85f, 0.80f));
        lit_.set("u_ambientSky", glm::vec3(0.42f, 0.46f, 0.56f));
        lit_.set("u_ambientGround", glm::vec3(0.30f, 0.28f, 0.28f));
        lit_.set("u_shadowStrength", 0.65f);
        lit_.set("u_useShadows", 1);
        lit_.set("u_pixelLights", 1);
        lit_.set("u_shadowTexel", glm::vec2(1.0f / static_cast<float>(shadowSize_)));
        // The fourth column of the inverted view matrix is the camera's position in the world.
        lit_.set("u_cameraPos", glm::vec3(glm::inverse(camera->worldToCameraMatrix())[3]));
        lit_.set("u_lightSky", glm::vec3(0.36f, 0.58f, 0.92f));
        lit_.set("u_lightHorizon", glm::vec3(0.86f, 0.91f, 0.98f));
        lit_.set("u_skyHorizon", glm::vec3(0.86f, 0.91f, 0.98f));
        lit_.set("u_fogDensity", 0.008f);
        lit_.set("u_gloss", 0.35f);
        lit_.set("u_specular", 0.35f);
        lit_.set("u_edgeDarken", 0.38f);
        lit_.set("u_edgeWidth", 0.085f);
        lit_.set("u_markTiles", glm::vec2(1.0f));
        lit_.set("u_paintMask", 0.0f);
        lit_.set("u_worldTiling", 0.0f);
        lit_.set("u_bumpScale", 1.0f);
        lit_.set("u_mainTex", 0);
        lit_.set("u_shadowMap", 1);
        lit_.set("u_bumpMap", 0);
        sky_.use();
        sky_.set("u_invViewProj", glm::inverse(viewProj));
        sky_.set("u_cameraPos", glm::vec3(glm::inverse(camera->worldToCameraMatrix())[3]));
        sky_.set("u_top", glm::vec3(0.32f, 0.55f, 0.92f));
        sky_.set("u_horizon", glm::vec3(0.82f, 0.9f, 0.98f));
        sky_.set("u_bottom", glm::vec3(0.7f, 0.75f, 0.8f));
        sky_.set("u_orthographic", 0);
        sky_.set("u_clouds", 0);
        sky_.set("u_cloudCover", 0.5f);
        sky_.set("u_cloudColor", glm::vec3(1.0f));
        sky_.set("u_hills", glm::vec3(0.36f, 0.5f, 0.34f));
        sky_.set("u_hillHeight", 0.05f);
        sky_.set("u_sunDir", lightDir);
        fxaa_.use();
        fxaa_.set("u_scene", 0);
        fxaa_.set("u_texel", glm::vec2(1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_)));
    }
    // Needs the GL context still current. Zero names, as left by a mesh that could not be made,
    // are ignored by the delete calls.
    ~RawGlFrame() {
        for (const std::vector<Mesh>* list : {&meshes_, &shadowMeshes_})
            for (const Mesh& m : *list) {
                glDeleteVertexArrays(1, &m.vao);
                glDeleteBuffers(1, &m.vbo);
                glDeleteBuffers(1, &m.ibo);
            }
        for (const auto& [texture, id] : pictures_) glDeleteTextures(1, &id);
        glDeleteBuffers(1, &instances_);
        glDeleteFramebuffers(1, &shadowFbo_);
        glDeleteTextures(1, &shadowMap_);
        glDeleteTextures(1, &white_);
        glDeleteFramebuffers(1, &sceneFbo_);
        glDeleteTextures(1, &sceneColor_);
        glDeleteRenderbuffers(1, &sceneDepth_);
        glDeleteVertexArrays(1, &emptyVao_);
    }

    // Replays one whole frame: upload, shadow map, sky, lit meshes, then anti-aliasing if wanted.
    // It sets the GL state it relies on at the start, because the engine's renderer draws in the
    // same context between calls and may leave other settings behind.
    void submit() {
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(data_.size() * sizeof(float)), data_.data());
        // Scissoring and the depth mask also limit glClear, so both must be reset before the
        // shadow map is cleared, or old depths could survive.
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);

        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glViewport(0, 0, shadowSize_, shadowSize_);
        glClear(GL_DEPTH_BUFFER_BIT);
        shadow_.use();
        for (const Mesh& m : shadowMeshes_) draw(m);

        glBindFramebuffer(GL_FRAMEBUFFER, antiAliased_ ? sceneFbo_ : 0);
        glViewport(0, 0, width_, height_);
        // Only depth is cleared: the sky that follows covers every pixel with the depth test off,
        // so clearing colour would be wasted work.
        glClear(GL_DEPTH_BUFFER_BIT);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, white_);
        fullScreen(sky_);
        glEnable(GL_CULL_FACE);
        lit_.use();
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowMap_);
        for (const Mesh& m : meshes_) {
            glActiveTexture(GL_TEXTURE3);
            glBindTexture(GL_TEXTURE_2D, m.normals ? m.normals : white_);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, m.picture ? m.picture : white_);
            draw(m);
        }

        if (antiAliased_) {
            // The target changes to the screen before sceneColor_ is bound for reading, since
            // sampling a texture that is also being drawn into gives undefined results.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDisable(GL_CULL_FACE);
            glBindTexture(GL_TEXTURE_2D, sceneColor_);
            fullScreen(fxaa_);
        }
        glBindVertexArray(0);
    }
    // The 2 is the sky and the anti-aliasing pass; without the latter only the sky is added. Two
    // shadow ranges and three lit ones with anti-aliasing on give 5 + 2 = 7.
    int drawCalls() const {
        return static_cast<int>(shadowMeshes_.size() + meshes_.size()) + (antiAliased_ ? 2 : 1);
    }
    int instances() const { return instanceCount_; }

private:
    // Here indices is the number of indices in the mesh and count the number of instances drawn.
    // The picture names are shared through pictures_, so they are freed from there and not per
    // Mesh.
    struct Mesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indices = 0, count = 0;
        GLuint picture = 0, normals = 0;
    };

    // A material's picture on the GL, once per picture; 0 for none (drawn white).
    GLuint upload(const Texture* texture) {
        if (!texture) return 0;
        // The map entry is made first with 0 and then filled in through the iterator, so a picture
        // used by several groups is converted and uploaded once.
        auto [it, added] = pictures_.emplace(texture, 0);
        if (!added) return it->second;
        const Picture rgba = convertPictureChannels(texture->picture(), 4);
        glGenTextures(1, &it->second);
        glBindTexture(GL_TEXTURE_2D, it->second);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba.width, rgba.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        // The minifying filter above reads mipmaps, so the texture is unusable until the whole
        // chain exists.
        glGenerateMipmap(GL_TEXTURE_2D);
        return it->second;
    }

    // Builds a vertex array for the instances from first to first + count - 1 of the shared
    // buffer. Since the range is baked into the attribute offsets, a mesh appearing in both lists
    // gets its own vertex array and its own copy of the geometry for each.
    Mesh addMesh(const std::string& name, size_t first, size_t count) {
        MeshData data;
        Mesh m;
        // An unknown mesh name yields a Mesh of zeros, with no indices and no instances to draw.
        if (!makePrimitiveMesh(name, data)) return m;
        m.indices = static_cast<GLsizei>(data.indices.size());
        m.count = static_cast<GLsizei>(count);
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        const GLsizei stride = sizeof(MeshVertex);
        const size_t offsets[] = {offsetof(MeshVertex, position), offsetof(MeshVertex, normal),
                                  offsetof(MeshVertex, uv), offsetof(MeshVertex, edge)};
        const GLint sizes[] = {3, 3, 2, 2};
        for (GLuint a = 0; a < 4; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsets[a]));
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        // An attribute pointer remembers the array buffer bound when it is set, so attributes 0 to
        // 3 keep reading the mesh and 4 to 9 read the instances.
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        const GLsizei istride = kInstanceFloats * sizeof(float);
        for (GLuint i = 0; i < 6; ++i) {
            glEnableVertexAttribArray(4 + i);
            // The range's start goes into the offset, so no base instance is needed when drawing.
            // With a stride of 96 bytes, first = 10 and i = 4 (the colour) give 960 + 64 = 1024.
            glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, istride,
                                  reinterpret_cast<const void*>(first * istride + i * 4 * sizeof(float)));
            // Divisor 1 advances these attributes once per instance rather than once per vertex.
            glVertexAttribDivisor(4 + i, 1);
        }
        glBindVertexArray(0);
        return m;
    }
    // The off-screen picture the scene is drawn into before anti-aliasing, as the renderer has it.
    void makeScenePicture() {
        width_ = offscreenGl().window.drawableWidth();
        height_ = offscreenGl().window.drawableHeight();
        glGenTextures(1, &sceneColor_);
        glBindTexture(GL_TEXTURE_2D, sceneColor_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glGenRenderbuffers(1, &sceneDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
        glGenFramebuffers(1, &sceneFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // Draws one triangle with no vertex attributes, so the program's vertex shader must work out
    // the corners itself. Depth is neither tested nor written, and both settings are put back on
    // afterwards for the draws and clears that follow.
    void fullScreen(const GlProgram& program) const {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        program.use();
        // A core profile refuses to draw without a vertex array bound, even when no attribute is
        // read.
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
    }
    static void draw(const Mesh& m) {
        glBindVertexArray(m.vao);
        glDrawElementsInstanced(GL_TRIANGLES, m.indices, GL_UNSIGNED_INT, nullptr, m.count);
    }

    GlProgram lit_, shadow_, sky_, fxaa_;
    std::vector<Mesh> meshes_, shadowMeshes_;
    std::map<const Texture*, GLuint> pictures_;
    // Kept after construction because submit() uploads it again every frame.
    std::vector<float> data_;
    GLuint instances_ = 0, shadowFbo_ = 0, shadowMap_ = 0, white_ = 0;
    GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0, emptyVao_ = 0;
    int shadowSize_ = 1;
    int width_ = 1, height_ = 1;
    bool antiAliased_ = false;
    int instanceCount_ = 0;
};

// Seconds of this thread's CPU for one submission; the GL finishes untimed.
template <class Submit>
double timeSubmission(Submit&& submit) {
    const double start = threadSeconds();
    submit();
    const double seconds = threadSeconds() - start;
    // Waiting here keeps queued work from piling up and slowing the next timed submission.
    offscreenGl().server->finish();
    return seconds;
}

void BM_RawGlBoxes(benchmark::State& state) {
    if (!haveGl(state)) return;
    Level10 level;
    // Declared after the level it reads, so its GL objects are deleted before the level is torn
    // down.
    RawGlFrame raw(level);
    double seconds = 0.0;
    for (auto _ : state) {
        const double s = timeSubmission([&] { raw.submit(); });
        seconds += s;
        // Manual time leaves the wait inside timeSubmission() out of the reported figure.
        state.SetIterationTime(s);
    }
    state.counters["ms_per_frame"] = 1e3 * seconds / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = raw.drawCalls();
    state.counters["instances"] = raw.instances();
}
BENCHMARK(BM_RawGlBoxes)->UseManualTime()->Unit(benchmark::kMillisecond);

// Times the engine's render step and the raw frame alternately, so that changes in the machine's
// speed during the run fall on both. The engine is not stepped inside the loop, so the two keep
// drawing the same still scene.
void BM_RenderLevel10Submit(benchmark::State& state) {
    if (!haveGl(state)) return;
    Level10 level;
    RawGlFrame raw(level);
    double ours = 0.0, baseline = 0.0, layout = 0.0;
    for (auto _ : state) {
        double s = threadSeconds();
        level.ui->render();
        const double laidOut = threadSeconds();
        level.renderer->render();
        const double end = threadSeconds();
        offscreenGl().server->finish();
        layout += laidOut - s;
        // From here s is a duration and no longer the start time, so the layout share has to be
        // taken first. With s = 10.000, laidOut = 10.001 and end = 10.004, layout gains 1 ms and
        // the frame counts as 4 ms, layout included.
        s = end - s;
        ours += s;
        state.SetIterationTime(s);
        // The raw frame is added to its own sum only; the iteration time already set covers just
        // the engine's side.
        baseline += timeSubmission([&] { raw.submit(); });
    }
    const double frames = static_cast<double>(state.iterations());
    const RenderStats stats = level.renderer->lastFrameStats();
    state.counters["ms_per_frame"] = 1e3 * ours / frames;
    state.counters["ms_ui_layout"] = 1e3 * layout / frames;
    state.counters["ms_per_frame_raw"] = 1e3 * baseline / frames;
    // A ratio of the summed times, not a mean of per-frame ratios, so one odd frame weighs no more
    // than its own length.
    state.counters["ratio_to_raw"] = ours / baseline;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
    state.counters["post_draw_calls"] = stats.postDrawCalls;
    state.counters["instances"] = stats.instances;
    state.counters["culled"] = stats.culled;
}
BENCHMARK(BM_RenderLevel10Submit)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cc::bench
