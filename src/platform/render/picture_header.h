#pragma once
// The size a PNG or JPEG says it has, read from its header before any decoder sees the bytes,
// so that a small file claiming a huge picture is refused before memory goes to it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace cc {

// The longest side a texture (or a picked photo) may have: what the renderers we run on take.
constexpr int kLargestPictureSide = 8192;
// The largest picture file read: far above any PNG or JPEG of that side the game ships or takes.
constexpr std::uintmax_t kLargestPictureFileBytes = 64u << 20;

struct PictureSize {
    int width = 0;
    int height = 0;
};

// The size in a PNG's IHDR or a JPEG's frame header; none (with `why` set) when the bytes are
// neither or the header is cut short.
std::optional<PictureSize> readPictureSize(const std::uint8_t* data, std::size_t size, std::string& why);

// Why the bytes must not be decoded (not PNG or JPEG, no size, a side of 0 or above
// kLargestPictureSide), or "" when they may be.
std::string pictureHeaderProblem(const std::uint8_t* data, std::size_t size);

}  // namespace cc
