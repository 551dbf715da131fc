/*
 * Reads the pixel size out of the first bytes of a PNG or JPEG without decoding, and turns it into
 * a verdict on whether to decode. The leading signature picks the parser; each parser checks the
 * length before it reads, and on failure returns nothing and fills `why`. pictureHeaderProblem
 * adds the limits on the sides and is the one that gives "" for a picture that passes.
 */
#include "platform/render/picture_header.h"

#include <cstring>

namespace cc {

namespace {

// First byte is the highest: 04 00 gives 4 * 256 + 0 = 1024. The result holds at most 4 bytes, and
// the caller must have checked that they exist.
std::uint32_t bigEndian(const std::uint8_t* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

std::optional<PictureSize> pngSize(const std::uint8_t* data, std::size_t size, std::string& why) {
    // Signature, then IHDR first of all chunks: length, name, width, height.
    if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) {
        why = "a PNG without its header chunk";
        return std::nullopt;
    }
    // 8 signature bytes, 4 of length and 4 of name put the width at 16 and the height at 20, so 24
    // bytes are enough.
    const std::uint32_t w = bigEndian(data + 16, 4);
    const std::uint32_t h = bigEndian(data + 20, 4);
    // Larger values would not fit the int sides of PictureSize. A side of 0 passes here and is
    // refused by pictureHeaderProblem.
    if (w > 0x7fffffffu || h > 0x7fffffffu) {
        why = "a PNG of " + std::to_string(w) + "x" + std::to_string(h);
        return std::nullopt;
    }
    return PictureSize{static_cast<int>(w), static_cast<int>(h)};
}

// Markers after the start of image until a frame header (SOF0-SOF15 but DHT, JPG and DAC).
std::optional<PictureSize> jpegSize(const std::uint8_t* data, std::size_t size, std::string& why) {
    std::size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF) break;
        const std::uint8_t marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) break;  // end of image, or scan data before any frame
        // The length counts its own two bytes but not the marker's two: a segment at 2 with length
        // 16 is followed by the next marker at 2 + 2 + 16 = 20. Below 2 it could not even cover
        // itself.
        const std::size_t length = bigEndian(data + at + 2, 2);
        if (length < 2) break;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Length 2, precision 1, height 2 and width 2 make 7; with the marker the width ends
            // at byte 9. Height comes before width in the file.
            if (at + 9 > size || length < 7) break;
            return PictureSize{static_cast<int>(bigEndian(data + at + 7, 2)), static_cast<int>(bigEndian(data + at + 5, 2))};
        }
        at += 2 + length;
    }
    why = "a JPEG without a frame header";
    return std::nullopt;
}

}  // namespace

std::optional<PictureSize> readPictureSize(const std::uint8_t* data, std::size_t size, std::string& why) {
    static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (data && size >= 8 && std::memcmp(data, kPng, 8) == 0) return pngSize(data, size, why);
    if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return jpegSize(data, size, why);
    why = "neither PNG nor JPEG";
    return std::nullopt;
}

std::string pictureHeaderProblem(const std::uint8_t* data, std::size_t size) {
    std::string why;
    const std::optional<PictureSize> s = readPictureSize(data, size, why);
    if (!s) return why;
    // A side of exactly 8192 passes, 8193 does not.
    if (s->width <= 0 || s->height <= 0 || s->width > kLargestPictureSide || s->height > kLargestPictureSide)
        return "a picture of " + std::to_string(s->width) + "x" + std::to_string(s->height) + ", larger than " +
               std::to_string(kLargestPictureSide) + " a side or empty";
    return {};
}

}  // namespace cc
