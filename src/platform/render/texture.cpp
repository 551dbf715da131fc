/*
 * Keeps pixels on the CPU side and makes the GPU copy only when gpuId is called with a server. The
 * id and the weak server pointer belong together, so another server means the old id is freed
 * before a new one is made. setPicture only sets dirty_; the upload waits for the next gpuId.
 * RenderTexture uses its stored size in place of a picture.
 */
#include "platform/render/texture.h"

#include <spdlog/spdlog.h>

#include "platform/render/render_server.h"

namespace cc {

Texture::Texture(Picture image, bool smooth, bool repeat) : image_(std::move(image)), smooth_(smooth), repeat_(repeat) {}

Texture::~Texture() {
    releaseGpu();
}

std::shared_ptr<Texture> Texture::load(const std::string& path, bool repeat) {
    Picture image;
    if (!loadPictureFile(path, image)) return nullptr;
    auto texture = std::make_shared<Texture>(std::move(image), true, repeat);
    texture->setName(path);
    return texture;
}

std::shared_ptr<Texture> Texture::decode(const std::vector<std::uint8_t>& bytes) {
    Picture image;
    if (!decodePicture(bytes.data(), bytes.size(), image)) return nullptr;
    return std::make_shared<Texture>(std::move(image));
}

void Texture::setPicture(Picture image) {
    image_ = std::move(image);
    dirty_ = true;
}

void Texture::releaseGpu() {
    // The server is held weakly, so it may be gone already; the id is then just forgotten.
    if (auto server = server_.lock(); server && id_) server->destroyTexture(id_);
    id_ = 0;
    server_.reset();
    dirty_ = true;
}

TextureId Texture::gpuId(const std::shared_ptr<RenderServer>& server) {
    if (!server) return 0;
    if (server_.lock() != server) {
        releaseGpu();
        server_ = server;
    }
    if (image_.empty()) return 0;
    if (!id_) {
        id_ = server->createTexture(image_, smooth_, repeat_);
    } else if (dirty_ && !server->updateTexture(id_, image_)) {
        // When the server cannot update in place, the texture is made anew and its id can change,
        // so ask gpuId for each use.
        server->destroyTexture(id_);
        id_ = server->createTexture(image_, smooth_, repeat_);
    }
    dirty_ = false;
    return id_;
}

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : width_(width), height_(height), depthBits_(depthBits) {}

bool RenderTexture::isPowerOfTwo() const {
    auto pow2 = [](int v) { return v > 0 && (v & (v - 1)) == 0; };
    return pow2(width_) && pow2(height_);
}

TextureId RenderTexture::gpuId(const std::shared_ptr<RenderServer>& server) {
    if (!server) return 0;
    if (server_.lock() != server) {
        releaseGpu();
        server_ = server;
    }
    if (!id_) id_ = server->createRenderTexture(width_, height_, depthBits_);
    return id_;
}

Picture RenderTexture::readPixels(int x, int y, int width, int height, int channels) {
    auto server = server_.lock();
    // Nothing can be read until gpuId has made the target.
    if (!server || !id_) return {};
    return server->readPixels(id_, x, y, width, height, channels);
}

}  // namespace cc
