/*
 * Keeps the GL objects behind mesh, texture and material ids and draws lists of items to the
 * screen or to render textures, merging like neighbours into instanced draws. A frame starts with
 * beginFrame; renderShadows then fills the shadow map and leaves lightViewProj_ and shadowValid_
 * for the views drawn after it, and particles, world text and UI follow. From High quality up, 3D
 * passes meant for the screen land in an off-screen texture, and finishScene brings it to the
 * screen before UI or a pixel read touches the screen. Drawing does nothing until initialise has
 * succeeded, and the GL calls need a current context.
 */
#include "platform/render/render_server.h"

#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/frustum.h"
#include "platform/render/gl_program.h"
#include "platform/render/primitive_meshes.h"
#include "platform/render/shader_properties.h"
#include "platform/render/shader_sources.h"

namespace cc {

// The bounds are in the mesh's own space and taken once at upload; culling and the shadow fit rely
// on them, so code that changes the vertex buffer must renew them too.
struct RenderServer::GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    glm::vec3 min{0.0f}, max{0.0f};
};

// A nonzero fbo is what marks a render texture: bindTarget and readPixels accept nothing else as a
// target, and updateTexture refuses it. `smooth` is remembered so that updateTexture can filter
// the new picture as the first one was.
struct RenderServer::GpuTexture {
    GLuint texture = 0;
    int width = 0, height = 0;
    GLuint fbo = 0, depth = 0;
    bool smooth = true;
};

// Only properties that were set are in the maps; a number not found falls back to the shader's
// default and a texture not found to a built-in one. Texture ids are kept as given and looked up
// at each bind, so a texture may be destroyed while a material still names it.
struct RenderServer::Material {
    ShaderKind shader = ShaderKind::Lit;
    std::string name;
    glm::vec4 color{1.0f};
    std::map<std::string, TextureId> textures;
    std::map<std::string, float> floats;
    // Materials alike in all but colour and colour mark share a batch and so a draw; known
    // until a texture or number changes.
    int batch = 0;
};

// Lit, floor and sky come in one build per quality level, made when first drawn with.
struct RenderServer::Programs {
    // levelOf indexes these arrays with the RenderQuality value, so the values must stay below 4;
    // a further level needs a larger count here.
    static constexpr int kLevels = 4;
    GlProgram lit[kLevels], floor[kLevels], sky[kLevels];
    GlProgram unlit, shadow, particle, ui, fxaa;
};

namespace {

// 16 + 4 + 1 + 3 + 4 = 28 floats, which is seven vec4 attributes. appendInstance writes this
// layout and setInstanceAttributes describes it to GL, so the three change together, along with
// the vertex shaders.
constexpr int kInstanceFloats = 28;  // model matrix, colour, colour mark and three spare, texture rectangle
// appendQuad writes these 21 floats for each vertex and initialise sets up the matching
// attributes; a change here must reach both.
constexpr int kUiFloats = 21;  // position 3, uv 2, colour 4, textured 1, shape: local 2, half size 2, radius,
                               // border, softness 3, border colour 4

float defaultFloat(ShaderKind shader, const std::string& property) {
    return shaderDefaultFloat(shader, property);
}

// The value serves as an array index, and elsewhere levels are compared with >=, so the enum has
// to run upwards from the plainest level.
int levelOf(RenderQuality quality) {
    return static_cast<int>(quality);
}

// Lit and floor are built from the same two sources; the FLOOR define alone tells them apart. Its
// line break is needed, since the level's own prelude follows directly.
std::string qualityDefines(RenderQuality quality, bool floor = false) {
    return std::string(floor ? "#define FLOOR 1\n" : "") + shaders::qualityPrelude(levelOf(quality));
}

// Points attributes 4 to 10 of the bound vertex array at the instance data, starting with instance
// `firstInstance`. The mesh's vertex array must be bound before the call, because it is what
// records the pointers. It is repeated before each draw, as the start moves on with every run.
void setInstanceAttributes(GLuint buffer, size_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLsizei stride = kInstanceFloats * sizeof(float);
    // The offset does the work of a base instance: a run starting at instance 3 begins at byte 3 *
    // 28 * 4 = 336, and the draw itself still counts from 0.
    const size_t base = firstInstance * stride;
    for (int i = 0; i < 7; ++i) {
        glEnableVertexAttribArray(4 + i);
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + static_cast<size_t>(i) * 4 * sizeof(float)));
        // A divisor of 1 moves the attribute on once per instance; with 0 it would step per vertex
        // like the mesh's own attributes.
        glVertexAttribDivisor(4 + i, 1);
    }
}

// Adds one instance in the order setInstanceAttributes expects. glm stores matrices column by
// column, so the 16 floats arrive as four column vectors. The item's tint multiplies the
// material's colour, which is how items of different colours can share one draw; the shadow pass
// leaves colour and mark at their defaults.
void appendInstance(std::vector<float>& out, const DrawItem& item, const glm::vec4& color = glm::vec4(1.0f),
                    float mark = 0.0f) {
    const float* m = glm::value_ptr(item.model);
    out.insert(out.end(), m, m + 16);
    const glm::vec4 c = item.tint * color;
    out.insert(out.end(), {c.r, c.g, c.b, c.a, mark, 0.0f, 0.0f, 0.0f});
    out.insert(out.end(), {item.uvRect.x, item.uvRect.y, item.uvRect.z, item.uvRect.w});
}

}  // namespace

RenderServer::RenderServer() = default;

// Without a successful initialise there are no GL objects to delete, and perhaps no context
// either. Otherwise the context must still be current here. The shadow names may be 0, which GL's
// delete calls ignore.
RenderServer::~RenderServer() {
    if (!initialised_) return;
    for (auto& [id, mesh] : meshes_) {
        glDeleteVertexArrays(1, &mesh->vao);
        glDeleteBuffers(1, &mesh->vbo);
        glDeleteBuffers(1, &mesh->ibo);
    }
    for (auto& [id, texture] : textures_) {
        if (texture->fbo) glDeleteFramebuffers(1, &texture->fbo);
        if (texture->depth) glDeleteRenderbuffers(1, &texture->depth);
        glDeleteTextures(1, &texture->texture);
    }
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTexture_);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(1, &particleCorners_);
    glDeleteBuffers(1, &particleBuffer_);
    glDeleteBuffers(1, &uiBuffer_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteVertexArrays(1, &uiVao_);
}

// Builds the programs that must exist, then the built-in textures, buffers and vertex arrays. A
// second call after success returns at once. If a program fails, initialised_ stays false, and the
// drawing methods and the mesh and texture creators then return early.
bool RenderServer::initialise() {
    if (initialised_) return true;
    programs_ = std::make_unique<Programs>();
    // The plain level is always there, as the fallback of a level this GL cannot build.
    const int low = levelOf(RenderQuality::Low);
    // From the second program on, build() stands to the left of `&& ok`, so each one is still
    // built after an earlier failure and one run covers the whole set.
    bool ok = programs_->lit[low].build("lit", shaders::kMeshVertex, shaders::kLitFragment,
                                        qualityDefines(RenderQuality::Low));
    ok = programs_->floor[low].build("floor", shaders::kMeshVertex, shaders::kLitFragment,
                                     qualityDefines(RenderQuality::Low, true)) &&
         ok;
    ok = programs_->sky[low].build("sky", shaders::kSkyVertex, shaders::kSkyFragment,
                                   qualityDefines(RenderQuality::Low)) &&
         ok;
    ok = programs_->unlit.build("unlit", shaders::kMeshVertex, shaders::kUnlitFragment) && ok;
    ok = programs_->shadow.build("shadow", shaders::kShadowVertex, shaders::kShadowFragment) && ok;
    ok = programs_->fxaa.build("fxaa", shaders::kSkyVertex, shaders::kFxaaFragment) && ok;
    ok = programs_->particle.build("particle", shaders::kParticleVertex, shaders::kParticleFragment) && ok;
    ok = programs_->ui.build("ui", shaders::kUiVertex, shaders::kUiFragment) && ok;
    if (!ok) {
        spdlog::error("Render: shader programs failed; nothing will be drawn");
        return false;
    }
    // Set before the built-in textures are made, because createTexture returns 0 while this is
    // false.
    initialised_ = true;

    Picture white(2, 2, 4);
    std::fill(white.pixels.begin(), white.pixels.end(), 255);
    // White multiplies to no change, so this texture is bound wherever a draw has no picture of
    // its own. Those places fetch it with at(), which is why destroyTexture leaves it alone.
    whiteTexture_ = createTexture(white, false, true);
    // Materials without a normal map read this one: straight up everywhere.
    Picture flat(2, 2, 4);
    for (size_t i = 0; i < flat.pixels.size(); i += 4) {
        // In the usual normal map encoding, value * 2 - 1, 128 comes to 128 / 255 * 2 - 1, about
        // 0.004, and 255 to 1: x and y almost zero, z full.
        flat.pixels[i] = 128;
        flat.pixels[i + 1] = 128;
        flat.pixels[i + 2] = 255;
        flat.pixels[i + 3] = 255;
    }
    flatNormalTexture_ = createTexture(flat, false, true);

    glGenBuffers(1, &instanceBuffer_);
    // The sky and the anti-aliasing pass draw three vertices that have no attributes, yet a core
    // profile still demands a bound vertex array.
    glGenVertexArrays(1, &emptyVao_);

    createShadowMap();

    // Particles: a unit quad of corners plus per-particle data.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleCorners_);
    glGenBuffers(1, &particleBuffer_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleCorners_);
    // The corners run bottom left, bottom right, top left, top right, the order a triangle strip
    // needs to cover the quad with four vertices. Their attribute keeps divisor 0, so every
    // particle walks through all four.
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    // Nine floats a particle: position and size, then colour, then rotation. renderParticles fills
    // the buffer in this order and divides by 9 to count the particles.
    const GLsizei pstride = 9 * sizeof(float);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, pstride, nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, pstride, reinterpret_cast<const void*>(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, pstride, reinterpret_cast<const void*>(8 * sizeof(float)));
    glVertexAttribDivisor(3, 1);

    // UI and world text: triangles of position, uv and colour.
    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiBuffer_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
    const GLsizei ustride = kUiFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ustride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, ustride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, ustride, reinterpret_cast<const void*>(5 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, ustride, reinterpret_cast<const void*>(9 * sizeof(float)));
    // The UI's rounded shapes (UiShape): where in the quad, its half size, radius, border, softness; border colour.
    const int shapeParts[] = {4, 3, 4};
    // The comma expression adds the size of the part just set before i moves on, so `at` goes 10,
    // 14, 17, and the last part ends at 17 + 4 = 21, which is kUiFloats.
    for (int i = 0, at = 10; i < 3; at += shapeParts[i], ++i) {
        glEnableVertexAttribArray(4 + i);
        glVertexAttribPointer(4 + i, shapeParts[i], GL_FLOAT, GL_FALSE, ustride,
                              reinterpret_cast<const void*>(static_cast<size_t>(at) * sizeof(float)));
    }
    glBindVertexArray(0);
    return true;
}

// A minimised window may report 0; holding both sides at 1 or more keeps the off-screen target
// creatable and the texel size finite. The off-screen picture is not touched here: sceneTargetFor
// sees the new size at the next 3D pass to the screen.
void RenderServer::setScreenSize(int width, int height) {
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

// ---- meshes

MeshId RenderServer::createMesh(const MeshData& data) {
    // Refused before any GL object is made, so a result of 0 leaves nothing to destroy.
    if (!initialised_ || data.vertices.empty() || data.indices.empty()) return 0;
    auto mesh = std::make_unique<GpuMesh>();
    glGenVertexArrays(1, &mesh->vao);
    glGenBuffers(1, &mesh->vbo);
    glGenBuffers(1, &mesh->ibo);
    glBindVertexArray(mesh->vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, edge)));
    // The index buffer binding is stored in the vertex array, so it has to happen while mesh->vao
    // is bound; the draws then bind the vertex array alone. The indices stay 32 bits wide to match
    // GL_UNSIGNED_INT there.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    mesh->indexCount = static_cast<GLsizei>(data.indices.size());
    mesh->min = data.boundsMin();
    mesh->max = data.boundsMax();
    // Meshes, textures and materials take their ids from the same counter, so an id of one kind
    // does not turn up as another kind's, and a destroyed id is not handed out again.
    const MeshId id = nextId_++;
    meshes_.emplace(id, std::move(mesh));
    return id;
}

// The first call for a name uploads the mesh and later calls share its id, so destroying that id
// takes it from every user of the primitive. An id of 0 is not remembered, which lets a call made
// before initialise be repeated with success afterwards.
MeshId RenderServer::primitiveMesh(const std::string& name) {
    auto it = primitives_.find(name);
    if (it != primitives_.end()) return it->second;
    MeshData data;
    if (!makePrimitiveMesh(name, data)) {
        spdlog::warn("Render: unknown primitive mesh '{}'", name);
        return 0;
    }
    const MeshId id = createMesh(data);
    if (id) primitives_.emplace(name, id);
    return id;
}

void RenderServer::destroyMesh(MeshId id) {
    auto it = meshes_.find(id);
    if (it == meshes_.end()) return;
    // The name must be forgotten along with the mesh, or primitiveMesh would go on returning a
    // dead id; the next request builds the mesh anew. A cached id comes fresh from createMesh and
    // is stored under one name, so the search may stop at the first match.
    for (auto p = primitives_.begin(); p != primitives_.end(); ++p) {
        if (p->second == id) {
            primitives_.erase(p);
            break;
        }
    }
    glDeleteVertexArrays(1, &it->second->vao);
    glDeleteBuffers(1, &it->second->vbo);
    glDeleteBuffers(1, &it->second->ibo);
    meshes_.erase(it);
}

// The bounds are in model space. On false, `min` and `max` keep what the caller put in them.
bool RenderServer::meshBounds(MeshId id, glm::vec3& min, glm::vec3& max) const {
    auto it = meshes_.find(id);
    if (it == meshes_.end()) return false;
    min = it->second->min;
    max = it->second->max;
    return true;
}

// ---- textures

namespace {

// Fills the texture bound to GL_TEXTURE_2D and sets its sampling. Level 0 is specified anew, so
// size and channel count may differ from an earlier upload. The unpack alignment of 1 matters for
// one-byte pictures: rows 5 bytes long are packed without gaps, while GL's default of 4 would
// expect each to start 8 bytes after the last.
void uploadImage(const Picture& image, bool smooth, bool repeat) {
    // Rows go in bottom first so that v = 0 is the bottom of the picture, as meshes expect.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (image.channels == 1) {
        // A coverage map (a glyph atlas) keeps one byte a texel and reads as white with that alpha.
        Picture coverage = image;
        // The flip works in place and the caller's picture is const, hence the copy.
        flipPictureRows(coverage);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, coverage.width, coverage.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     coverage.pixels.data());
        // Red, green and blue read as 1 and alpha as the stored byte: 51 is sampled as (1, 1, 1,
        // 0.2).
        const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        for (int i = 0; i < 4; ++i) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + i, swizzle[i]);
    } else {
        Picture rgba = convertPictureChannels(image, 4);
        flipPictureRows(rgba);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba.width, rgba.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.pixels.data());
        // The swizzle belongs to the texture and outlives an upload. Setting it back to the plain
        // order lets updateTexture put a colour picture where a one-channel one was.
        const GLint swizzle[] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
        for (int i = 0; i < 4; ++i) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + i, swizzle[i]);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    // The smooth minifying filter reads the smaller levels, and a texture lacking them counts as
    // incomplete and samples as black. They are rebuilt at every upload, after level 0 is in
    // place; the nearest filter needs level 0 alone.
    if (smooth) glGenerateMipmap(GL_TEXTURE_2D);
}

}  // namespace

TextureId RenderServer::createTexture(const Picture& image, bool smooth, bool repeat) {
    if (!initialised_) return 0;
    // Two channels are refused along with the rest: uploadImage treats 1 on its own and sends
    // everything else through the conversion to 4.
    if (image.empty() || (image.channels != 1 && image.channels != 3 && image.channels != 4)) {
        spdlog::warn("Render: refusing an empty or malformed texture picture");
        return 0;
    }
    auto texture = std::make_unique<GpuTexture>();
    glGenTextures(1, &texture->texture);
    glBindTexture(GL_TEXTURE_2D, texture->texture);
    uploadImage(image, smooth, repeat);
    texture->width = image.width;
    texture->height = image.height;
    texture->smooth = smooth;
    const TextureId id = nextId_++;
    textures_.emplace(id, std::move(texture));
    return id;
}

// Replaces the picture behind an id that materials and draw lists may already hold, so none of
// them needs telling. The id must name an ordinary texture; a render texture gets its contents by
// being drawn into.
bool RenderServer::updateTexture(TextureId id, const Picture& image) {
    auto it = textures_.find(id);
    if (it == textures_.end() || it->second->fbo || image.empty()) return false;
    glBindTexture(GL_TEXTURE_2D, it->second->texture);
    GLint wrap = GL_CLAMP_TO_EDGE;
    // The wrap mode is not kept in GpuTexture, so GL is asked for it. uploadImage sets both axes
    // alike, so reading one is enough.
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    uploadImage(image, it->second->smooth, wrap == GL_REPEAT);
    it->second->width = image.width;
    it->second->height = image.height;
    return true;
}

// Makes a texture that can be drawn into, with a depth buffer if depthBits is above 0. It rebinds
// the active unit's 2D texture and leaves the screen's framebuffer bound, so a caller choosing a
// target must bind its own afterwards.
TextureId RenderServer::createRenderTexture(int width, int height, int depthBits) {
    if (!initialised_) return 0;
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        spdlog::warn("Render: refusing a render texture of {}x{}", width, height);
        return 0;
    }
    auto texture = std::make_unique<GpuTexture>();
    texture->width = width;
    texture->height = height;
    glGenTextures(1, &texture->texture);
    glBindTexture(GL_TEXTURE_2D, texture->texture);
    // Storage without data: the contents are undefined until a view clears or covers them.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // There is only level 0 here, so the filter must not be one that reads mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &texture->fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, texture->fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->texture, 0);
    if (depthBits > 0) {
        glGenRenderbuffers(1, &texture->depth);
        glBindRenderbuffer(GL_RENDERBUFFER, texture->depth);
        // 24 bits for any request above 16, otherwise 16: a request for 32 gets 24, one for 8 gets
        // 16.
        glRenderbufferStorage(GL_RENDERBUFFER, depthBits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, width,
                              height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, texture->depth);
    }
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Registered before the check is acted on, so that destroyTexture can free texture,
    // framebuffer and depth buffer of an incomplete target in the usual way.
    const TextureId id = nextId_++;
    textures_.emplace(id, std::move(texture));
    if (!complete) {
        spdlog::warn("Render: render texture {}x{} is incomplete on this GL", width, height);
        destroyTexture(id);
        return 0;
    }
    return id;
}

// Users of the id are not told. Materials that still name it fall back to a built-in texture at
// the next bind, and a view that targets it goes to the screen with a warning.
void RenderServer::destroyTexture(TextureId id) {
    if (id == whiteTexture_) return;
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    if (it->second->fbo) glDeleteFramebuffers(1, &it->second->fbo);
    if (it->second->depth) glDeleteRenderbuffers(1, &it->second->depth);
    glDeleteTextures(1, &it->second->texture);
    textures_.erase(it);
}

bool RenderServer::textureSize(TextureId id, int& width, int& height) const {
    auto it = textures_.find(id);
    if (it == textures_.end()) return false;
    width = it->second->width;
    height = it->second->height;
    return true;
}

bool RenderServer::isRenderTexture(TextureId id) const {
    auto it = textures_.find(id);
    return it != textures_.end() && it->second->fbo != 0;
}

// ---- materials

MaterialId RenderServer::createMaterial(ShaderKind shader, const std::string& name) {
    // Materials hold no GL objects, so they can be made before initialise.
    auto material = std::make_unique<Material>();
    material->shader = shader;
    material->name = name;
    const MaterialId id = nextId_++;
    materials_.emplace(id, std::move(material));
    return id;
}

// Copies the colour, properties and batch number. The number stays right for the copy because its
// key is the same, and a later change to either material resets only that one's. The textures
// themselves are shared, not copied.
MaterialId RenderServer::cloneMaterial(MaterialId source) {
    const Material* m = findMaterial(source);
    if (!m) return 0;
    auto copy = std::make_unique<Material>(*m);
    const MaterialId id = nextId_++;
    materials_.emplace(id, std::move(copy));
    return id;
}

// Items still naming the material are left out of later draws. Its batch number stays in batches_,
// so an equal material made later joins the same batch.
void RenderServer::destroyMaterial(MaterialId id) {
    materials_.erase(id);
}
bool RenderServer::materialExists(MaterialId id) const {
    return materials_.count(id) != 0;
}

const RenderServer::Material* RenderServer::findMaterial(MaterialId id) const {
    auto it = materials_.find(id);
    return it == materials_.end() ? nullptr : it->second.get();
}

// Null for an unknown id. Materials are held by pointer, so the address stays good until
// destroyMaterial; renderView keeps such pointers for the length of one view.
RenderServer::Material* RenderServer::findMaterial(MaterialId id) {
    auto it = materials_.find(id);
    return it == materials_.end() ? nullptr : it->second.get();
}

// The batch is left alone, since the colour travels with each instance; recolouring every frame
// costs no new key and splits no draw.
void RenderServer::setMaterialColor(MaterialId id, const glm::vec4& color) {
    if (Material* m = findMaterial(id)) m->color = color;
}

glm::vec4 RenderServer::materialColor(MaterialId id) const {
    const Material* m = findMaterial(id);
    return m ? m->color : glm::vec4(1.0f);
}

void RenderServer::setMaterialTexture(MaterialId id, const std::string& property, TextureId texture) {
    if (Material* m = findMaterial(id)) {
        m->textures[property] = texture;
        // The key holds texture ids, so the known batch no longer applies; batchOf finds the new
        // one at the next view that shows the material.
        m->batch = 0;
    }
}

TextureId RenderServer::materialTexture(MaterialId id, const std::string& property) const {
    const Material* m = findMaterial(id);
    if (!m) return 0;
    auto it = m->textures.find(property);
    return it == m->textures.end() ? 0 : it->second;
}

void RenderServer::setMaterialFloat(MaterialId id, const std::string& property, float value) {
    if (Material* m = findMaterial(id)) {
        // The mark shape goes into the instance data next to the colour, so it alone among the
        // numbers leaves the batch standing.
        if (property != "_MarkShape") m->batch = 0;
        m->floats[property] = value;
    }
}

float RenderServer::materialNumber(const Material& m, const char* property) {
    auto it = m.floats.find(property);
    return it == m.floats.end() ? defaultFloat(m.shader, property) : it->second;
}

// Everything the shaders read of a material but its colour and colour mark, which go with each
// instance: equal keys draw alike.
int RenderServer::batchOf(Material& m) {
    // Numbers start at 1, so 0 can mean not yet worked out. This is the usual way out, and the key
    // below is built only after a change.
    if (m.batch) return m.batch;
    // One word for the shader, three for textures and thirteen for numbers, 17 in all. A property
    // that bindMaterial starts to read must be added to these lists; otherwise materials that
    // differ in it would share a batch and all be drawn with the first one's value.
    std::vector<std::uint32_t> key{static_cast<std::uint32_t>(m.shader)};
    for (const char* texture : {"_MainTex", "_ReflectionTex", "_BumpMap"}) {
        auto it = m.textures.find(texture);
        key.push_back(it == m.textures.end() ? 0 : it->second);
    }
    for (const char* number : {"_Glossiness", "_Specular", "_EdgeDarken", "_EdgeWidth", "_MarkTilesU", "_MarkTilesV",
                               "_ReflectionStrength", "_GridStrength", "_GridSize", "_EdgeFade", "_BumpScale",
                               "_PaintMask", "_WorldTiling"}) {
        // Defaults are filled in first, so a material that sets a number to its default lands in
        // the same batch as one that leaves it unset.
        const float value = materialNumber(m, number);
        std::uint32_t bits = 0;
        // Comparing bits gives the map a strict order even for NaN. Values that are equal but
        // differ in bits, such as 0 and -0, merely get separate batches.
        std::memcpy(&bits, &value, sizeof(bits));
        key.push_back(bits);
    }
    auto it = batches_.find(key);
    // Entries are not removed here, so size + 1 is a number not yet given out: 1 for the first
    // key, 2 for the second.
    if (it == batches_.end()) it = batches_.emplace(std::move(key), static_cast<int>(batches_.size()) + 1).first;
    m.batch = it->second;
    return m.batch;
}

// Two fallbacks: 0 for an unknown material, the shader's own default for a property that was not
// set.
float RenderServer::materialFloat(MaterialId id, const std::string& property) const {
    const Material* m = findMaterial(id);
    if (!m) return 0.0f;
    auto it = m->floats.find(property);
    return it == m->floats.end() ? defaultFloat(m->shader, property) : it->second;
}

// True for anything set on the material, even a name its shader does not list, and otherwise for
// what the shader knows.
bool RenderServer::materialHasProperty(MaterialId id, const std::string& property) const {
    const Material* m = findMaterial(id);
    if (!m) return false;
    if (m->textures.count(property) || m->floats.count(property)) return true;
    return shaderHasProperty(m->shader, property);
}

ShaderKind RenderServer::materialShader(MaterialId id) const {
    const Material* m = findMaterial(id);
    return m ? m->shader : ShaderKind::Lit;
}

// Depth only, sampled through a comparing sampler (GLES 3.0 has them too). A side of 0 draws no shadows.
void RenderServer::createShadowMap() {
    // Also the path for a change of size, so the old pair goes first; on the first call both names
    // are 0 and GL ignores them. shadowValid_ drops because the new map holds no depths until
    // renderShadows fills it.
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTexture_);
    shadowFbo_ = 0;
    shadowTexture_ = 0;
    shadowValid_ = false;
    if (shadowSize_ <= 0) return;
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // Sixteen bits hold the depths of a level's light range with room to spare, in half the memory.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    // Compared in the sampler with linear filtering: each tap blends the four nearest results.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // A lookup compares instead of returning the depth: with GL_LEQUAL it yields 1 where the
    // tested point is no farther from the light than the stored surface, and 0 where something
    // lies in front.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // The framebuffer has depth and no colour, and without these two calls some GL versions count
    // it as incomplete.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        spdlog::warn("Render: shadow map framebuffer incomplete; shadows are off");
        // A zero shadowFbo_ is the sign renderShadows checks, so it returns early from then on.
        // The texture is kept, and shadowValid_ keeps the shaders from using it.
        glDeleteFramebuffers(1, &shadowFbo_);
        shadowFbo_ = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Negative sizes count as 0. Before initialise only the number is stored, and initialise makes the
// map from it; the same size again costs nothing.
void RenderServer::setShadowMapSize(int size) {
    size = std::max(size, 0);
    if (size == shadowSize_) return;
    shadowSize_ = size;
    if (initialised_) createShadowMap();
}

void RenderServer::setQuality(RenderQuality quality) {
    quality_ = quality;
}

// Everything but Lit and Floor uses the unlit program. A level's build is made at its first use,
// so that first draw carries the compile time. failed() keeps a broken build from being tried
// again at each bind, and the Low build stands in, which exists because initialise insists on it.
GlProgram& RenderServer::program(ShaderKind shader) {
    if (shader != ShaderKind::Lit && shader != ShaderKind::Floor) return programs_->unlit;
    const bool floor = shader == ShaderKind::Floor;
    GlProgram* levels = floor ? programs_->floor : programs_->lit;
    GlProgram& wanted = levels[levelOf(quality_)];
    if (!wanted.valid() && !wanted.failed())
        wanted.build(floor ? "floor" : "lit", shaders::kMeshVertex, shaders::kLitFragment,
                     qualityDefines(quality_, floor));
    return wanted.valid() ? wanted : levels[levelOf(RenderQuality::Low)];
}

GlProgram& RenderServer::skyProgram() {
    GlProgram& wanted = programs_->sky[levelOf(quality_)];
    if (!wanted.valid() && !wanted.failed())
        wanted.build("sky", shaders::kSkyVertex, shaders::kSkyFragment, qualityDefines(quality_));
    return wanted.valid() ? wanted : programs_->sky[levelOf(RenderQuality::Low)];
}

// The off-screen picture of the screen, made or remade at the screen's size; false if this GL cannot.
bool RenderServer::sceneTargetFor(int width, int height) {
    int w = 0, h = 0;
    // The id is 0 at first and textureSize then says false, so the same test covers both a missing
    // target and one of the wrong size.
    if (textureSize(sceneTarget_, w, h) && w == width && h == height) return true;
    if (sceneTarget_) destroyTexture(sceneTarget_);
    // It needs its own depth buffer, since the 3D passes that go here test against depth. On
    // failure the id stays 0 and bindTarget draws straight to the screen; the next pass tries
    // again.
    sceneTarget_ = createRenderTexture(width, height, 24);
    if (!sceneTarget_) spdlog::warn("Render: no off-screen picture of {}x{}; anti-aliasing is off", width, height);
    return sceneTarget_ != 0;
}

// Draws the off-screen picture over the whole screen through the FXAA program. It does nothing
// unless bindTarget has sent a pass off screen since the last time, so it may be called more than
// once a frame.
void RenderServer::finishScene() {
    if (!initialised_ || !scenePending_) return;
    scenePending_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth_, screenHeight_);
    // The last bindTarget left its rectangle as the scissor, which would cut the picture down to
    // that part of the screen.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    programs_->fxaa.use();
    const GpuTexture& scene = *textures_.at(sceneTarget_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene.texture);
    programs_->fxaa.set("u_scene", 0);
    // The size of one pixel in texture coordinates: a picture 1280 wide gives a step of 1 / 1280.
    programs_->fxaa.set("u_texel",
                        glm::vec2(1.0f / static_cast<float>(scene.width), 1.0f / static_cast<float>(scene.height)));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats_.postDrawCalls;
    // Depth clears obey the depth mask, so leaving writes off would make a later clear do nothing.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

// ---- frame

void RenderServer::beginFrame() {
    stats_ = {};
    // A frame that skips renderShadows must not be lit with the map and light matrix of the frame
    // before.
    shadowValid_ = false;
    checkGlErrors();
    if (initialised_) waitForLastFrame();
}

// Nothing but a real display's swap makes a driver wait for its rasteriser, and an offscreen
// surface has none: left alone, a software GL queues frame after frame, each holding its binned
// scenes and buffer copies. So a new frame starts only once the last is done: every frame still in
// flight holds a copy of every triangle it binned (a level full of balls has tens of thousands), and
// a second one in flight grows the driver's share with each ball.
void RenderServer::waitForLastFrame() {
    constexpr GLuint64 kLongestWait = 2'000'000'000;  // ns; a lost context must not hang the game
    // The fence sits behind every command issued so far, so it signals once the previous frame's
    // work is complete.
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // The flush bit sends the fence on its way; without it the wait could be for a command still
    // sitting in the client's queue.
    glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kLongestWait);
    glDeleteSync(fence);
}

bool RenderServer::checkGlErrors() {
    if (!initialised_) return false;
    // A GL error means a fault of ours; say so once, with the code, and go on.
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) return false;
    spdlog::error("Render: GL reported error 0x{:x}", static_cast<unsigned>(error));
    // GL can hold several error flags at once, and each call clears one. Emptying them here keeps
    // old errors from being reported in the next frame.
    while (glGetError() != GL_NO_ERROR) {
    }
    return true;
}

// Replaces the whole instance buffer, so the draws that use the data must be issued before the
// next upload. The buffer name does not change when the storage does, which keeps the pointers set
// by setInstanceAttributes meaningful.
void RenderServer::uploadInstances(const std::vector<float>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t bytes = data.size() * sizeof(float);
    if (bytes > instanceCapacity_) {
        // Growing at least to double keeps reallocation rare: from 1000 bytes, a need of 1200
        // gives 2000, while a need of 5000 gives 5000.
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan the old storage so the driver need not wait for the previous draw.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.data());
}

// Fits an orthographic box round the casters as seen from the light, then draws their depths into
// the map, one instanced draw per mesh. It has to run before the views that should show the
// shadows, and it overwrites the instance buffer. Each early return leaves shadowValid_ false, so
// those views are then lit without shadows.
void RenderServer::renderShadows(const std::vector<DrawItem>& items, const DirectionalLight& light) {
    shadowValid_ = false;
    if (!initialised_ || !shadowFbo_ || !light.enabled || !light.shadows) return;

    // Casters: lit things only; floors and unlit or see-through things cast nothing.
    struct Caster {
        MaterialId material;
        MeshId mesh;
        size_t index;
    };
    std::vector<Caster> casters;
    glm::vec3 dir = glm::normalize(light.direction);
    // lookAt needs an up vector that is not parallel to the view. Within about 18 degrees of
    // vertical (cosine 0.95) Z takes over from Y.
    glm::vec3 up = std::abs(dir.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // A directional light has no position, so the view may stand at the origin; the box below is
    // moved to where the casters are.
    const glm::mat4 lightView = glm::lookAt(glm::vec3(0.0f), dir, up);
    // Starts inside out, so the first corner sets both ends.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        const Material* m = findMaterial(item.material);
        auto mesh = meshes_.find(item.mesh);
        if (!item.castShadows || !m || m->shader != ShaderKind::Lit || mesh == meshes_.end()) continue;
        casters.push_back({0, item.mesh, i});
        const glm::vec3& a = mesh->second->min;
        const glm::vec3& b = mesh->second->max;
        // The three bits of c choose between the low and high end per axis: c = 5 is binary 101
        // and takes b.x, a.y, b.z. All eight corners are needed, since after rotation any of them
        // may be the outermost.
        for (int c = 0; c < 8; ++c) {
            const glm::vec3 corner((c & 1) ? b.x : a.x, (c & 2) ? b.y : a.y, (c & 4) ? b.z : a.z);
            const glm::vec3 p = glm::vec3(lightView * item.model * glm::vec4(corner, 1.0f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    if (casters.empty()) return;
    // Brings equal meshes together, so that each run below is one draw. The instance data is
    // written in this order, which makes a caster's place in the list its instance number as well.
    std::sort(casters.begin(), casters.end(), [](const Caster& x, const Caster& y) { return x.mesh < y.mesh; });

    // Light space looks down -Z; keep a margin so receivers just past the casters still fall inside.
    const float margin = 0.5f;
    // ortho takes distances along -Z, so the signs turn: casters between z = -10 and z = -2 give
    // near 2 - 0.5 = 1.5 and far 10 + 50 = 60. The long far side takes in receivers well behind
    // the casters.
    const glm::mat4 lightProj =
        glm::ortho(lo.x - margin, hi.x + margin, lo.y - margin, hi.y + margin, -hi.z - margin, -lo.z + 50.0f);
    lightViewProj_ = lightProj * lightView;

    std::vector<float> data;
    data.reserve(casters.size() * kInstanceFloats);
    for (const Caster& c : casters) appendInstance(data, items[c.index]);
    uploadInstances(data);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glEnable(GL_DEPTH_TEST);
    // A view or particle pass may have switched depth writes off, and the clear below obeys the
    // mask.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // The last view's scissor would hold the clear to its rectangle and leave old depths in the rest of the map.
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, more on steep slopes, so that a lit
    // surface does not come out as shadowing itself.
    glPolygonOffset(1.5f, 3.0f);
    programs_->shadow.use();
    programs_->shadow.set("u_lightViewProj", lightViewProj_);
    for (size_t start = 0; start < casters.size();) {
        size_t end = start;
        while (end < casters.size() && casters[end].mesh == casters[start].mesh) ++end;
        const GpuMesh& mesh = *meshes_.at(casters[start].mesh);
        glBindVertexArray(mesh.vao);
        setInstanceAttributes(instanceBuffer_, start);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(end - start));
        ++stats_.shadowDrawCalls;
        start = end;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Set last, once map and lightViewProj_ belong together; setViewUniforms reads it.
    shadowValid_ = true;
}

// Binds the framebuffer for a pass and limits viewport and scissor to `rect`, given in fractions
// of the target. On return `width` and `height` are the rectangle's size in pixels, not the
// target's: (0.5, 0, 0.5, 1) on 1280x720 starts at x = 640 and gives 640x720.
void RenderServer::bindTarget(TextureId target, const glm::vec4& rect, int& width, int& height, bool forScene) {
    GLuint fbo = 0;
    width = screenWidth_;
    height = screenHeight_;
    if (target) {
        auto it = textures_.find(target);
        if (it != textures_.end() && it->second->fbo) {
            fbo = it->second->fbo;
            width = it->second->width;
            height = it->second->height;
        } else {
            spdlog::warn("Render: view targets texture {} that is not a render texture; drawing to the screen", target);
        }
    }
    // With anti-aliasing the screen's 3D picture is drawn off screen first; the UI goes on the screen itself.
    if (!fbo && forScene && quality_ >= RenderQuality::High && sceneTargetFor(screenWidth_, screenHeight_)) {
        // sceneTargetFor may have just created the texture, which leaves framebuffer 0 bound, so
        // the bind has to come after this. The flag tells finishScene that a picture is waiting.
        fbo = textures_.at(sceneTarget_)->fbo;
        scenePending_ = true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    const int x = static_cast<int>(rect.x * width), y = static_cast<int>(rect.y * height);
    // At least one pixel, so a very thin rectangle still gives callers a size they can divide by.
    const int w = std::max(1, static_cast<int>(rect.z * width)), h = std::max(1, static_cast<int>(rect.w * height));
    glViewport(x, y, w, h);
    // A clear ignores the viewport but obeys the scissor; without this, clearing one view of a
    // split screen would wipe the others.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    width = w;
    height = h;
}

// Fills the view's rectangle with one triangle generated from the vertex number. Depth is neither
// tested nor written, so whatever the view draws next goes over the sky. Both are switched back on
// at the end.
void RenderServer::drawSky(const ViewSetup& view, const DirectionalLight& light) {
    const glm::mat4 viewProj = view.projection * view.worldToCamera;
    // The inverse of the view matrix maps camera space to the world, so its fourth column is the
    // camera's position.
    const glm::vec3 cameraPos = glm::vec3(glm::inverse(view.worldToCamera)[3]);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    GlProgram& sky = skyProgram();
    sky.use();
    sky.set("u_invViewProj", glm::inverse(viewProj));
    sky.set("u_cameraPos", cameraPos);
    sky.set("u_top", view.sky.top);
    sky.set("u_horizon", view.sky.horizon);
    sky.set("u_bottom", view.sky.bottom);
    sky.set("u_orthographic", view.orthographic ? 1 : 0);
    if (quality_ >= RenderQuality::Medium) {
        auto clouds = textures_.find(view.sky.clouds);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, clouds != textures_.end() ? clouds->second->texture
                                                                : textures_.at(whiteTexture_)->texture);
        sky.set("u_clouds", 0);
        // Without a cloud texture white is bound, and a cover of 0 keeps it from counting as
        // clouds.
        sky.set("u_cloudCover", clouds != textures_.end() ? view.sky.cloudCover : 0.0f);
        sky.set("u_cloudColor", view.sky.cloudColor);
        sky.set("u_hills", view.sky.hills);
        sky.set("u_hillHeight", view.sky.hillHeight);
        sky.set("u_sunDir", glm::normalize(light.direction));
    }
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

// Sets what holds for a lit or floor program throughout one view; bindMaterial calls it at the
// program's first use in that view. It reads shadowValid_ and lightViewProj_, so renderShadows
// must have run by then.
void RenderServer::setViewUniforms(GlProgram& p, const ViewSetup& view, const DirectionalLight& light,
                                   const glm::vec3& cameraPos) {
    // From Medium up light adds up in linear space; the scene's colours are display colours.
    const bool linear = quality_ >= RenderQuality::Medium;
    // Display to linear by the power 2.2: 0.5 becomes about 0.22. Negative parts are raised to 0
    // first, because pow of a negative base is undefined.
    auto lighting = [linear](const glm::vec3& c) { return linear ? glm::pow(glm::max(c, 0.0f), glm::vec3(2.2f)) : c; };
    const bool lightOn = light.enabled;
    p.set("u_lightDir", glm::normalize(light.direction));
    // Intensity is multiplied in before the power, so from Medium up an intensity of 2 brightens
    // by 2 to the 2.2, about 4.6 times.
    p.set("u_lightColor", lightOn ? lighting(light.color * light.intensity) : glm::vec3(0.0f));
    p.set("u_ambientSky", lighting(light.ambientSky));
    p.set("u_ambientGround", lighting(light.ambientGround));
    p.set("u_lightSky", lighting(view.sky.top));
    p.set("u_lightHorizon", lighting(view.sky.horizon));
    p.set("u_shadowStrength", light.shadowStrength);
    p.set("u_useShadows", shadowValid_ && lightOn && light.shadows ? 1 : 0);
    p.set("u_pixelLights", view.pixelLights ? 1 : 0);
    p.set("u_lightViewProj", lightViewProj_);
    // With shadows off the size is 0, and the max avoids dividing by it.
    p.set("u_shadowTexel", glm::vec2(1.0f / static_cast<float>(std::max(shadowSize_, 1))));
    p.set("u_cameraPos", cameraPos);
    p.set("u_skyHorizon", view.sky.horizon);
    p.set("u_fogDensity", view.fogDensity);
    // The sampler numbers must match the units bindMaterial binds to: 0 the main texture, 1 the
    // shadow map, 2 the reflection, 3 the bump map.
    p.set("u_shadowMap", 1);
    p.set("u_reflectionTex", 2);
    p.set("u_bumpMap", 3);
}

// Selects the material's program and loads its uniforms and textures. renderView calls it once per
// run of a batch, so only what the batch key covers may be set from the material here; colour and
// mark come from the instances.
void RenderServer::bindMaterial(const Material& m, const ViewSetup& view, const DirectionalLight& light,
                                const glm::mat4& viewProj, const glm::vec3& cameraPos) {
    GlProgram& p = program(m.shader);
    p.use();
    const bool lit = m.shader == ShaderKind::Lit || m.shader == ShaderKind::Floor;
    // What holds for the whole view is set once per program and view; the material's own each time.
    if (p.firstUseInView(viewStamp_)) {
        p.set("u_viewProj", viewProj);
        p.set("u_mainTex", 0);
        if (lit) setViewUniforms(p, view, light, cameraPos);
    }
    // Gives 0 for a property that is unset, set to 0, or whose texture has since been destroyed,
    // so one test after the call covers all three.
    auto texture = [&](const char* property) -> GLuint {
        auto it = m.textures.find(property);
        if (it == m.textures.end() || !it->second) return 0;
        auto t = textures_.find(it->second);
        return t == textures_.end() ? 0 : t->second->texture;
    };
    auto number = [&](const char* property) { return materialNumber(m, property); };
    glActiveTexture(GL_TEXTURE0);
    const GLuint main = texture("_MainTex");
    glBindTexture(GL_TEXTURE_2D, main ? main : textures_.at(whiteTexture_)->texture);
    if (!lit) return;

    p.set("u_gloss", number("_Glossiness"));
    p.set("u_specular", number("_Specular"));
    p.set("u_edgeDarken", number("_EdgeDarken"));
    // Kept above zero so that the shader can divide by it or use it as a blend width.
    p.set("u_edgeWidth", std::max(1e-4f, number("_EdgeWidth")));
    p.set("u_markTiles", glm::vec2(number("_MarkTilesU"), number("_MarkTilesV")));
    p.set("u_paintMask", number("_PaintMask"));
    p.set("u_worldTiling", number("_WorldTiling"));
    const GLuint bump = texture("_BumpMap");
    // A sampler needs something bound even without a bump map; the flat normal and a scale of 0
    // together leave the surface as it is.
    p.set("u_bumpScale", bump ? number("_BumpScale") : 0.0f);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, bump ? bump : textures_.at(flatNormalTexture_)->texture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    if (m.shader == ShaderKind::Floor) {
        const GLuint reflection = texture("_ReflectionTex");
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, reflection ? reflection : textures_.at(whiteTexture_)->texture);
        p.set("u_hasReflection", reflection ? 1 : 0);
        p.set("u_reflectionStrength", number("_ReflectionStrength"));
        p.set("u_gridStrength", number("_GridStrength"));
        p.set("u_gridSize", number("_GridSize"));
        p.set("u_edgeFade", number("_EdgeFade"));
    }
    // Texture creation and upload bind to whichever unit is active; going back to unit 0 keeps
    // them from replacing the shadow, reflection or bump map.
    glActiveTexture(GL_TEXTURE0);
}

// Draws one camera's view: clear, filter and sort the items, upload them as instances in sorted
// order, then draw run by run. An item whose material or mesh is unknown is passed over. Particles
// and text for the same view come after, since they test against the depth left here.
void RenderServer::renderView(const ViewSetup& view, const std::vector<DrawItem>& items,
                              const DirectionalLight& light) {
    if (!initialised_) return;
    ++stats_.views;
    // A new stamp makes each program load its view uniforms again at its first use; otherwise the
    // second camera would be drawn with the first one's matrices.
    ++viewStamp_;
    int width = 0, height = 0;
    bindTarget(view.target, view.viewportRect, width, height);

    // The depth clears below do nothing while depth writes are off.
    glDepthMask(GL_TRUE);
    switch (view.clear) {
        case ClearMode::SolidColor:
            glClearColor(view.background.r, view.background.g, view.background.b, view.background.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case ClearMode::Sky:
            // The colour needs no clear, as the sky covers the whole rectangle.
            glClear(GL_DEPTH_BUFFER_BIT);
            drawSky(view, light);
            break;
        case ClearMode::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case ClearMode::Nothing:
            break;
    }

    // Sort what the mask lets through by (transparency, shader, material, mesh) so each run of
    // equal material and mesh becomes one instanced draw.
    // Sort what the mask lets through and the view can see by (transparency, batch, mesh) so each
    // run of one batch and mesh becomes one instanced draw, whatever the colours in it.
    struct Entry {
        // 0 for opaque, 1 for transparent; it is the first sort key, so see-through things are
        // drawn over a finished opaque scene.
        int order;
        int batch;
        MeshId mesh;
        float distance;
        const Material* material;
        size_t index;
    };
    const glm::mat4 viewProj = view.projection * view.worldToCamera;
    const glm::vec3 cameraPos = glm::vec3(glm::inverse(view.worldToCamera)[3]);
    const Frustum frustum(viewProj);
    std::vector<Entry> entries;
    entries.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        // The range is tested first because shifting a 32-bit value by 32 or more, or by a
        // negative count, is undefined. Layer 3 is shown when the mask has bit 8 set.
        if (item.layer < 0 || item.layer > 31 || !(view.cullingMask & (1u << item.layer))) continue;
        Material* m = findMaterial(item.material);
        auto mesh = meshes_.find(item.mesh);
        if (!m || mesh == meshes_.end()) continue;
        // Tests the mesh's box under the item's matrix. Items hidden by the layer mask have
        // already gone and are not counted as culled.
        if (!frustum.mayShow(item.model, mesh->second->min, mesh->second->max)) {
            ++stats_.culled;
            continue;
        }
        const bool transparent = m->shader == ShaderKind::Transparent;
        // Negated, so that ascending order puts the farthest first: at 10 and 4 units the keys are
        // -10 and -4. Opaque items all get 0, which leaves their order to batch and mesh.
        const float distance = transparent ? -glm::length(glm::vec3(item.model[3]) - cameraPos) : 0.0f;
        entries.push_back({transparent ? 1 : 0, batchOf(*m), item.mesh, distance, m, i});
    }
    // Distance comes before batch because blending is right only from back to front. Transparent
    // items therefore merge only when like ones end up next to each other, while opaque ones
    // gather fully by batch and mesh.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.distance != b.distance) return a.distance < b.distance;
        if (a.batch != b.batch) return a.batch < b.batch;
        return a.mesh < b.mesh;
    });

    std::vector<float> data;
    data.reserve(entries.size() * kInstanceFloats);
    for (const Entry& e : entries) {
        const Material& m = *e.material;
        const float mark = m.shader == ShaderKind::Lit ? materialNumber(m, "_MarkShape") : 0.0f;
        // Written in sorted order, so an entry's index is its instance number and `start` below
        // can be passed to setInstanceAttributes as it is.
        appendInstance(data, items[e.index], m.color, mark);
    }
    uploadInstances(data);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // A mirroring camera reverses the winding of every triangle. Swapping which side is the front
    // keeps back faces culled, not front ones; the usual setting returns at the end of the view.
    glFrontFace(view.invertCulling ? GL_CW : GL_CCW);
    glDisable(GL_BLEND);

    // Batch numbers start at 1, so 0 forces a bind for the first run.
    int bound = 0;
    bool blending = false;
    for (size_t start = 0; start < entries.size();) {
        size_t end = start + 1;
        while (end < entries.size() && entries[end].batch == entries[start].batch &&
               entries[end].mesh == entries[start].mesh && entries[end].order == entries[start].order)
            ++end;
        // Opaque entries sort first, so this switch happens at most once and holds for the rest.
        // Without depth writes one transparent surface does not block another, while both are
        // still hidden by opaque ones in front.
        if (entries[start].order == 1 && !blending) {
            glEnable(GL_BLEND);
            // Alpha uses its own factors so that coverage adds up in the target: 0.5 drawn over 0
            // gives 0.5, where the colour factors would give 0.25.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            blending = true;
        }
        if (bound != entries[start].batch) {
            // The run's first material stands for the whole batch, as equal keys mean equal
            // uniforms and textures. A new mesh within the same batch needs no second bind.
            bindMaterial(*entries[start].material, view, light, viewProj, cameraPos);
            bound = entries[start].batch;
        }
        const GpuMesh& mesh = *meshes_.at(entries[start].mesh);
        glBindVertexArray(mesh.vao);
        setInstanceAttributes(instanceBuffer_, start);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(end - start));
        ++stats_.drawCalls;
        stats_.instances += static_cast<int>(end - start);
        start = end;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
}

// Draws each particle as a quad facing the camera, in the order the systems are given. Depth is
// tested but not written, so solid things hide particles while particles do not cut into each
// other. The view's items must have been drawn before, as there is no clear here.
void RenderServer::renderParticles(const ViewSetup& view, const std::vector<ParticleDraw>& systems) {
    if (!initialised_ || systems.empty()) return;
    int width = 0, height = 0;
    bindTarget(view.target, view.viewportRect, width, height);
    const glm::mat4 viewProj = view.projection * view.worldToCamera;
    const glm::mat4 cameraToWorld = glm::inverse(view.worldToCamera);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    programs_->particle.use();
    programs_->particle.set("u_viewProj", viewProj);
    // The first two columns of the camera's matrix are its right and up axes in the world, along
    // which the quads are spread.
    programs_->particle.set("u_cameraRight", glm::vec3(cameraToWorld[0]));
    programs_->particle.set("u_cameraUp", glm::vec3(cameraToWorld[1]));
    programs_->particle.set("u_mainTex", 0);
    glBindVertexArray(particleVao_);

    // Consecutive systems with the same texture and blend share one draw.
    std::vector<float> data;
    for (size_t start = 0; start < systems.size();) {
        size_t end = start;
        data.clear();
        while (end < systems.size() && systems[end].texture == systems[start].texture &&
               systems[end].additive == systems[start].additive) {
            const ParticleDraw& s = systems[end];
            // A system on a hidden layer adds no particles but does not end the run, so visible
            // neighbours on both sides still share a draw.
            if (s.layer >= 0 && s.layer <= 31 && (view.cullingMask & (1u << s.layer))) {
                for (const Particle& p : s.particles)
                    data.insert(data.end(), {p.position.x, p.position.y, p.position.z, p.size, p.color.r, p.color.g,
                                             p.color.b, p.color.a, p.rotation});
            }
            ++end;
        }
        if (!data.empty()) {
            const ParticleDraw& s = systems[start];
            auto t = textures_.find(s.texture);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D,
                          t != textures_.end() ? t->second->texture : textures_.at(whiteTexture_)->texture);
            programs_->particle.set("u_softDot", t == textures_.end() ? 1 : 0);
            // Additive particles only brighten what is behind them; the others cover it according
            // to their alpha.
            if (s.additive)
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                         GL_STREAM_DRAW);
            // Four strip vertices per instance and nine floats per particle: 18 floats are two
            // particles.
            glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(data.size() / 9));
            ++stats_.drawCalls;
        }
        start = end;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

namespace {

// Adds a rectangle as two triangles, 6 vertices of 21 floats, so 126 floats. The corners go round
// in order: min-min, max-min, max-max, min-max, and the texture coordinates follow the same order.
// The size for the rounded shape comes from `q`, not from `corners`, so it stays in the quad's own
// units even when the corners have been turned into the world.
void appendQuad(std::vector<float>& out, const glm::vec3 corners[4], const GlyphQuad& q, const glm::vec4& color,
                bool textured = true, const UiShape& shape = {}) {
    const glm::vec2 uvs[4] = {
        {q.uvMin.x, q.uvMin.y}, {q.uvMax.x, q.uvMin.y}, {q.uvMax.x, q.uvMax.y}, {q.uvMin.x, q.uvMax.y}};
    const glm::vec2 half = (q.max - q.min) * 0.5f;
    // Positions measured from the centre: a 40x20 quad has half (20, 10), with its first corner at
    // (-20, -10).
    const glm::vec2 local[4] = {-half, {half.x, -half.y}, half, {-half.x, half.y}};
    const glm::vec4& b = shape.borderColor;
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) {
        out.insert(out.end(), {corners[i].x, corners[i].y, corners[i].z, uvs[i].x, uvs[i].y, color.r, color.g, color.b,
                               color.a, textured ? 1.0f : 0.0f, local[i].x, local[i].y, half.x, half.y,
                               shape.cornerRadius, shape.borderWidth, shape.softness, b.r, b.g, b.b, b.a});
    }
}

}  // namespace

// Draws text that stands in the world. The glyph corners are moved there on the CPU, so texts with
// different matrices can share a draw as long as they follow each other with the same atlas. It
// uses the UI program with the camera's matrix in place of the screen's, and tests depth without
// writing it.
void RenderServer::renderTextMeshes(const ViewSetup& view, const std::vector<TextMeshDraw>& texts) {
    if (!initialised_ || texts.empty()) return;
    int width = 0, height = 0;
    bindTarget(view.target, view.viewportRect, width, height);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    programs_->ui.use();
    programs_->ui.set("u_transform", view.projection * view.worldToCamera);
    programs_->ui.set("u_mainTex", 0);
    glBindVertexArray(uiVao_);
    std::vector<float> data;
    for (size_t start = 0; start < texts.size();) {
        size_t end = start;
        data.clear();
        while (end < texts.size() && texts[end].atlas == texts[start].atlas) {
            const TextMeshDraw& t = texts[end];
            if (t.layer >= 0 && t.layer <= 31 && (view.cullingMask & (1u << t.layer))) {
                for (const GlyphQuad& q : t.quads) {
                    const glm::vec3 c[4] = {glm::vec3(t.model * glm::vec4(q.min.x, q.min.y, 0, 1)),
                                            glm::vec3(t.model * glm::vec4(q.max.x, q.min.y, 0, 1)),
                                            glm::vec3(t.model * glm::vec4(q.max.x, q.max.y, 0, 1)),
                                            glm::vec3(t.model * glm::vec4(q.min.x, q.max.y, 0, 1))};
                    // Shape and textured stay at their defaults: a plain glyph cut from the atlas.
                    appendQuad(data, c, q, t.color);
                }
            }
            ++end;
        }
        if (!data.empty()) {
            auto tex = textures_.find(texts[start].atlas);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D,
                          tex != textures_.end() ? tex->second->texture : textures_.at(whiteTexture_)->texture);
            glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                         GL_STREAM_DRAW);
            // 21 floats a vertex, so one glyph of 126 floats gives 6 vertices.
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(data.size() / kUiFloats));
            ++stats_.drawCalls;
        }
        start = end;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// False for no texture, the built-in white one and an id that is no longer known. Such a quad
// shows its plain colour, and the run loop in renderUi may put it in a draw with any texture.
bool RenderServer::isTextured(const UiQuad& quad) const {
    return quad.texture != 0 && quad.texture != whiteTexture_ && textures_.count(quad.texture);
}

// Draws quads in list order over whatever the target holds, without a clear. All vertices go up in
// one buffer and the runs draw slices of it. With an empty list it returns before finishScene,
// which then still has to be called for the picture to reach the screen.
void RenderServer::renderUi(const std::vector<UiQuad>& quads, TextureId target) {
    if (!initialised_ || quads.empty()) return;
    int width = 0, height = 0;
    // The 3D picture has to be on the screen before the UI; copied later, it would cover the UI.
    if (target == 0) finishScene();
    bindTarget(target, glm::vec4(0, 0, 1, 1), width, height, false);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    programs_->ui.use();
    // One unit is one pixel, with the origin at the bottom left and y going up.
    programs_->ui.set("u_transform",
                      glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f));
    programs_->ui.set("u_mainTex", 0);
    glBindVertexArray(uiVao_);

    std::vector<float> data;
    data.reserve(quads.size() * 6 * kUiFloats);
    for (const UiQuad& q : quads) {
        const glm::vec3 c[4] = {{q.rect.min.x, q.rect.min.y, 0},
                                {q.rect.max.x, q.rect.min.y, 0},
                                {q.rect.max.x, q.rect.max.y, 0},
                                {q.rect.min.x, q.rect.max.y, 0}};
        appendQuad(data, c, q.rect, q.color, isTextured(q), q.shape);
    }
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
    // Order matters in the UI, so only neighbours are merged: a run ends where a second
    // texture comes in; plain rectangles go with any texture.
    for (size_t start = 0; start < quads.size();) {
        // 0 means the run has had only plain quads so far and may still take on a texture. For
        // plain, A, plain, A, B the first run covers four quads with texture A and the second
        // begins at B.
        TextureId runTexture = isTextured(quads[start]) ? quads[start].texture : 0;
        size_t end = start + 1;
        for (; end < quads.size(); ++end) {
            if (!isTextured(quads[end])) continue;
            if (runTexture && quads[end].texture != runTexture) break;
            runTexture = quads[end].texture;
        }
        auto tex = textures_.find(runTexture);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D,
                      tex != textures_.end() ? tex->second->texture : textures_.at(whiteTexture_)->texture);
        // Six vertices per quad: a run from quad 4 up to quad 7 starts at vertex 24 and draws 18.
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(start * 6), static_cast<GLsizei>((end - start) * 6));
        ++stats_.drawCalls;
        ++stats_.uiDrawCalls;
        start = end;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

// Blocks until the GPU has carried out everything issued so far, with no time limit.
void RenderServer::finish() {
    if (initialised_) glFinish();
}

// Copies a rectangle from the screen (target 0) or a render texture, measured from the bottom left
// as GL does, and returns it with its top row first. The result is an empty picture if nothing can
// be read, and smaller than asked if the rectangle hangs over the edge, so callers should go by
// the size of the picture returned.
Picture RenderServer::readPixels(TextureId target, int x, int y, int width, int height, int channels) {
    Picture out;
    if (!initialised_ || (channels != 3 && channels != 4)) return out;
    // Otherwise the 3D picture might still be off screen, and the read would miss it.
    if (target == 0) finishScene();
    GLuint fbo = 0;
    int tw = screenWidth_, th = screenHeight_;
    if (target) {
        auto it = textures_.find(target);
        if (it == textures_.end() || !it->second->fbo) {
            spdlog::warn("Render: cannot read pixels of texture {}: not a render texture", target);
            return out;
        }
        fbo = it->second->fbo;
        tw = it->second->width;
        th = it->second->height;
    }
    // Only the part of the rectangle inside the target can be read.
    const int x0 = std::clamp(x, 0, tw), y0 = std::clamp(y, 0, th);
    // Both ends are clamped and the size taken from them: x = -10 with width 100 reads from 0 to
    // 90, so 90 pixels.
    const int x1 = std::clamp(x + width, 0, tw), y1 = std::clamp(y + height, 0, th);
    if (x1 <= x0 || y1 <= y0) {
        spdlog::warn("Render: read rectangle {}x{} at ({}, {}) lies outside the {}x{} target", width, height, x, y, tw,
                     th);
        return out;
    }
    if (x1 - x0 != width || y1 - y0 != height)
        spdlog::warn("Render: read rectangle clipped to the {}x{} target", tw, th);
    Picture rgba(x1 - x0, y1 - y0, 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Read as RGBA even when three channels are wanted, since that pairing with bytes is supported
    // everywhere, GLES included; the conversion at the end drops alpha.
    glReadPixels(x0, y0, rgba.width, rgba.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    flipPictureRows(rgba);
    if (channels == 4) {
        for (size_t i = 3; i < rgba.pixels.size(); i += 4) rgba.pixels[i] = 255;  // screens have no see-through
        return rgba;
    }
    return convertPictureChannels(rgba, 3);
}

}  // namespace cc
