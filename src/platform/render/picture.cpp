/*
 * Holds the pixel work behind Picture: flipping rows, changing channel counts, and reading and
 * writing image files through SDL_image. Saving runs from savePng() through encodePng() to a
 * SideFile; loading runs from loadPictureFile() through decodePicture(), which yields four
 * channels whatever the file held. Failures are logged and returned as false.
 */
#include "platform/render/picture.h"

#include "platform/core/file_bytes.h"
#include "platform/core/side_file.h"
#include "platform/render/picture_header.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace cc {

// The cast comes first so that the product is computed in size_t and not in int. Pixels start at
// zero, which with four channels is transparent black.
Picture::Picture(int w, int h, int ch) : width(w), height(h), channels(ch), pixels(static_cast<size_t>(w) * h * ch, 0) {}

void flipPictureRows(Picture& image) {
    const size_t row = static_cast<size_t>(image.width) * image.channels;
    // Stops at half the height, since going on would swap the rows back. With 5 rows, 0 trades
    // with 4 and 1 with 3, and row 2 stays.
    for (int y = 0; y < image.height / 2; ++y) {
        std::swap_ranges(image.pixels.begin() + y * row, image.pixels.begin() + (y + 1) * row,
                         image.pixels.begin() + (image.height - 1 - y) * row);
    }
}

Picture convertPictureChannels(const Picture& image, int channels) {
    if (image.channels == channels) return image;
    Picture out(image.width, image.height, channels);
    const size_t count = static_cast<size_t>(image.width) * image.height;
    for (size_t i = 0; i < count; ++i) {
        const std::uint8_t* s = &image.pixels[i * image.channels];
        std::uint8_t* d = &out.pixels[i * channels];
        // A single channel of 128 becomes (255, 255, 255, 128) in RGBA; in RGB it becomes plain
        // white and the coverage is lost.
        if (image.channels == 1) {
            // Coverage maps (glyph atlases) become white with that alpha.
            for (int c = 0; c < channels; ++c) d[c] = (c == 3 || channels == 1) ? s[0] : 255;
            continue;
        }
        // Going from RGB to RGBA adds an opaque alpha of 255; the other way drops the alpha.
        for (int c = 0; c < channels; ++c) d[c] = c < image.channels ? s[c] : 255;
    }
    return out;
}

namespace {

// The surface borrows the picture's pixels without copying, so the picture must outlive it, and
// freeing the surface leaves them alone. The const_cast is there because SDL takes a non-const
// pointer.
SDL_Surface* wrapImage(const Picture& image) {
    const Uint32 format = image.channels == 3 ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32;
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()), image.width, image.height,
                                              image.channels * 8, image.width * image.channels, format);
}

bool checkEncodable(const Picture& image) {
    // SDL trusts the width, height and row length it is given, so a pixel buffer shorter than they
    // imply would be read past its end.
    if (image.empty() || (image.channels != 3 && image.channels != 4) ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * image.channels) {
        spdlog::warn("Picture: refusing to encode an empty or malformed picture ({}x{}x{})", image.width, image.height,
                     image.channels);
        return false;
    }
    return true;
}

}  // namespace

bool encodePng(const Picture& image, std::vector<std::uint8_t>& out) {
    // Cleared before the checks, so a failed call leaves out empty.
    out.clear();
    if (!checkEncodable(image)) return false;
    SDL_Surface* surface = wrapImage(image);
    if (!surface) {
        spdlog::warn("Picture: cannot wrap picture for PNG: {}", SDL_GetError());
        return false;
    }
    // Grow a memory buffer through SDL's own RW interface.
    const size_t raw = static_cast<size_t>(image.width) * image.height * image.channels;
    // Worst case of PNG is stored zlib blocks: raw bytes plus a filter byte a row and block headers.
    std::vector<std::uint8_t> buffer(raw + static_cast<size_t>(image.height) + raw / 1000 + 4096);
    // SDL writes into this memory but cannot enlarge it, hence the worst-case size above: a 100x50
    // RGB picture gets 15000 + 50 + 15 + 4096 = 19161 bytes.
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    // The 0 keeps the stream open, because its position is needed next.
    const bool ok = rw && IMG_SavePNG_RW(surface, rw, 0) == 0;
    if (ok) {
        // The write position after saving is the length of the PNG, and the rest of the buffer is
        // cut off.
        const Sint64 written = SDL_RWtell(rw);
        buffer.resize(static_cast<size_t>(written));
        out.swap(buffer);
    } else {
        spdlog::warn("Picture: PNG encoding failed: {}", IMG_GetError());
    }
    if (rw) SDL_RWclose(rw);
    SDL_FreeSurface(surface);
    return ok;
}

bool savePng(const Picture& image, const std::string& path, std::string* why) {
    // Doubles as the result: if it is still empty at the end, the file counts as written. The
    // caller's why is set on failure and may be null.
    std::string problem;
    std::vector<std::uint8_t> bytes;
    if (!encodePng(image, bytes)) {
        problem = "the picture cannot be encoded as PNG";
    } else if (auto file = SideFile::create(path, problem)) {
        file->write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        file->commit(problem);
    }
    if (problem.empty()) return true;
    spdlog::warn("Picture: not written: {}", problem);
    if (why) *why = problem;
    return false;
}

// Replaces out as the last step, so a failed decode leaves the caller's picture as it was.
bool decodePicture(const std::uint8_t* data, size_t size, Picture& out) {
    if (!data || size == 0) {
        spdlog::warn("Picture: no bytes to decode");
        return false;
    }
    // The SDL stream below takes its size as an int, and a larger value would not survive the
    // cast.
    if (size > static_cast<size_t>(std::numeric_limits<int>::max())) {
        spdlog::warn("Picture: {} bytes are too many for a picture", size);
        return false;
    }
    // PNG and JPEG only: SDL_image's other decoders (SVG, TGA, XCF, ...) take almost any bytes
    // for a picture, and leak on some of them. The size comes from the header first: a small
    // file may claim a picture of gigabytes.
    if (const std::string problem = pictureHeaderProblem(data, size); !problem.empty()) {
        spdlog::warn("Picture: refused: {}", problem);
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_Surface* loaded = nullptr;
    // The format tests put the stream back where it was, so the loader starts at the first byte.
    if (rw && IMG_isPNG(rw))
        loaded = IMG_LoadPNG_RW(rw);
    else if (rw && IMG_isJPG(rw))
        loaded = IMG_LoadJPG_RW(rw);
    else
        IMG_SetError("neither PNG nor JPEG");
    if (rw) SDL_RWclose(rw);
    if (!loaded) {
        spdlog::warn("Picture: not a readable picture: {}", IMG_GetError());
        return false;
    }
    // Palette, grey and RGB files all become four bytes a pixel in R, G, B, A order, which the
    // copy below relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        spdlog::warn("Picture: cannot convert picture: {}", SDL_GetError());
        return false;
    }
    Picture image(rgba->w, rgba->h, 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Copied row by row because a surface may pad its rows: pitch can exceed width * 4, while
        // Picture packs them tightly.
        std::memcpy(image.at(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    out = std::move(image);
    return true;
}

bool loadPictureFile(const std::string& path, Picture& out) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!readFileBytes(path, kLargestPictureFileBytes, bytes, why)) {
        spdlog::warn("Picture: cannot read {}", why);
        return false;
    }
    if (!decodePicture(bytes.data(), bytes.size(), out)) {
        // decodePicture() logs the reason but does not know the file, so the path is logged here.
        spdlog::warn("Picture: {} is not a readable picture", path);
        return false;
    }
    return true;
}

}  // namespace cc
