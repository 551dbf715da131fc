#pragma once
// Textures as game code holds them: shared objects with a CPU picture that the renderer
// uploads when first drawn. Headless runs keep the picture and never touch GL.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/picture.h"
#include "platform/render/render_types.h"

namespace cc {

class RenderServer;

class Texture {
public:
    explicit Texture(Picture image, bool smooth = true, bool repeat = false);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // From a PNG/JPEG file or bytes; null (logged) when the data is not a picture. Repeating
    // textures tile (surfaces in world space, the sky's band) instead of stopping at their edge.
    static std::shared_ptr<Texture> load(const std::string& path, bool repeat = false);
    static std::shared_ptr<Texture> decode(const std::vector<std::uint8_t>& bytes);

    virtual int width() const { return image_.width; }
    virtual int height() const { return image_.height; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    const Picture& picture() const { return image_; }
    // New pixels; they show from the next frame drawn.
    void setPicture(Picture image);

    // Renderer side: the server's id for this texture, created or refreshed on demand.
    virtual TextureId gpuId(const std::shared_ptr<RenderServer>& server);

protected:
    Texture() = default;
    void releaseGpu();

    Picture image_;
    bool smooth_ = true;
    bool repeat_ = false;
    bool dirty_ = true;
    std::string name_;
    std::weak_ptr<RenderServer> server_;
    TextureId id_ = 0;
};

// A texture that cameras can draw into.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 16);

    int width() const override { return width_; }
    int height() const override { return height_; }
    int depthBits() const { return depthBits_; }
    bool isPowerOfTwo() const;

    TextureId gpuId(const std::shared_ptr<RenderServer>& server) override;
    // Frees the GL side now; the texture can still be drawn into again later.
    void release() { releaseGpu(); }
    // Pixels of the last drawing, rows top down; empty where nothing was drawn (headless).
    Picture readPixels(int x, int y, int width, int height, int channels = 3);

private:
    int width_;
    int height_;
    int depthBits_;
};

}  // namespace cc
