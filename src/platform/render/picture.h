#pragma once
// A CPU-side picture: rows top to bottom, 1 (alpha), 3 (RGB) or 4 (RGBA) bytes a pixel.
#include <cstdint>
#include <string>
#include <vector>

namespace cc {

struct Picture {
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<std::uint8_t> pixels;

    Picture() = default;
    Picture(int w, int h, int ch);

    bool empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
    std::uint8_t* at(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * channels]; }
    const std::uint8_t* at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * channels]; }
};

// Mirrors the rows; GL reads pictures bottom row first.
void flipPictureRows(Picture& image);
// Copy with a different channel count (4 -> 3 drops alpha, 3 -> 4 adds opaque alpha,
// 1 -> 4 is white with the single channel as alpha).
Picture convertPictureChannels(const Picture& image, int channels);

// PNG encoding into memory and to a file. Both refuse an empty picture. A file is only ever a
// regular file: savePng writes a new side file beside `path` and renames it over `path`, and
// refuses a `path` that exists as anything else (a device, a link, a folder); `why` gets the
// reason of a failure.
bool encodePng(const Picture& image, std::vector<std::uint8_t>& out);
bool savePng(const Picture& image, const std::string& path, std::string* why = nullptr);

// Decoding of PNG/JPEG bytes or files; the result is always RGBA.
// Returns false (and logs why) for bytes that are not a readable picture.
bool decodePicture(const std::uint8_t* data, size_t size, Picture& out);
bool loadPictureFile(const std::string& path, Picture& out);

}  // namespace cc
