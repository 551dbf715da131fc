/*
 * Moves pictures between PNG or JPEG bytes, files and a tightly packed pixel array, and rearranges
 * that array in memory. Loading reads a whole file, lets SDL_image decode it and copies the result
 * into a four-channel picture that reaches the caller only on success. Saving encodes completely
 * in memory first, so a picture that cannot be encoded never touches the disk. The bytes then go
 * to a side file that is renamed over the target, and the target path is checked both before and
 * after the writing.
 */
#include "platform/render/picture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace cc {

// Pixels start at zero, so a new four-channel picture is transparent black. The cast widens the
// product before it is multiplied out: 50000 x 50000 x 4 is 10,000,000,000, too much for an int.
Picture::Picture(int w, int h, int ch) : width(w), height(h), channels(ch), pixels(static_cast<size_t>(w) * h * ch, 0) {}

// Swaps row y with row height - 1 - y in place, stopping at half the height; going on would swap
// the rows back. With 5 rows, 0 and 4 then 1 and 3 trade places and row 2 stays.
void flipPictureRows(Picture& image) {
    const size_t row = static_cast<size_t>(image.width) * image.channels;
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
        // One channel is coverage, not grey, so it survives only in a fourth byte: 1 to 3 gives
        // plain white.
        if (image.channels == 1) {
            // Coverage maps (glyph atlases) become white with that alpha.
            for (int c = 0; c < channels; ++c) d[c] = (c == 3 || channels == 1) ? s[0] : 255;
            continue;
        }
        // Channels the source lacks become 255, which makes added alpha opaque; surplus source
        // channels are dropped.
        for (int c = 0; c < channels; ++c) d[c] = c < image.channels ? s[c] : 255;
    }
    return out;
}

namespace {

// The surface borrows the picture's pixels without a copy, so the picture must outlive it. Both
// formats name byte order in memory, R first, whatever the machine's endianness.
SDL_Surface* wrapImage(const Picture& image) {
    const Uint32 format = image.channels == 3 ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32;
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()), image.width, image.height,
                                              image.channels * 8, image.width * image.channels, format);
}

// The size test matters because the encoder walks the rows by width and pitch alone; a shorter
// pixel array would be read past its end. Single-channel pictures are refused too.
bool checkEncodable(const Picture& image) {
    if (image.empty() || (image.channels != 3 && image.channels != 4) ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * image.channels) {
        spdlog::warn("Picture: refusing to encode an empty or malformed picture ({}x{}x{})", image.width, image.height,
                     image.channels);
        return false;
    }
    return true;
}

}  // namespace

// `out` is emptied first, so after a failure it holds nothing rather than an earlier picture's
// bytes.
bool encodePng(const Picture& image, std::vector<std::uint8_t>& out) {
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
    // Memory wrapped this way cannot grow, so the buffer must already hold the worst case. For 100
    // x 100 x 4 that is 40000 + 100 + 40 + 4096 = 44236 bytes.
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    // The 0 keeps SDL_image from closing the stream, whose position is still needed to learn the
    // encoded length.
    const bool ok = rw && IMG_SavePNG_RW(surface, rw, 0) == 0;
    if (ok) {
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

std::string pictureTargetProblem(const std::string& path) {
    if (path.empty()) return "no file name given";
    struct stat st {};
    // lstat looks at a link itself instead of what it points to, so a link is reported as not
    // regular.
    if (lstat(path.c_str(), &st) == 0)
        return S_ISREG(st.st_mode) ? std::string() : path + " exists and is not a regular file";
    // Only a missing entry may go on to the folder check; other errors, such as a denied search,
    // are reported as they are.
    if (errno != ENOENT) return path + ": " + std::strerror(errno);
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "the folder " + folder + " does not exist";
    return {};
}

namespace {

// write may take fewer bytes than asked, so the loop resumes at `done`. An interrupted call is
// repeated, and a result of 0 counts as failure, which keeps the loop from spinning.
bool writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes beside the target, then renames over it, so a failed write never leaves half a file
// and nothing already on disk (a device, a link planted at the side file's name) is written into.
bool replaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& why) {
    why = pictureTargetProblem(path);
    if (!why.empty()) return false;
    std::string temp;
    int fd = -1;
    // Tries .part, .part1 and so on up to .part99. O_EXCL makes open fail on a name that exists,
    // and only that failure moves on to the next name.
    for (int n = 0; n < 100 && fd < 0; ++n) {
        temp = path + ".part" + (n ? std::to_string(n) : "");
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            why = "cannot create " + temp + ": " + std::strerror(errno);
            return false;
        }
    }
    if (fd < 0) {
        why = "every side file name beside " + path + " is taken";
        return false;
    }
    // The data is forced to disk before the rename, so the target's name does not come to point at
    // bytes that were never stored.
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Kept now because close may overwrite errno. close itself can also report a late write error,
    // so its result counts as well.
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        why = "writing " + temp + " failed: " + std::strerror(written ? errno : writeError);
        ::unlink(temp.c_str());
        return false;
    }
    // The target may have changed while the bytes went out.
    why = pictureTargetProblem(path);
    // The side file lies in the target's own folder, so the rename stays on one file system and
    // replaces the target in one step.
    if (why.empty() && std::rename(temp.c_str(), path.c_str()) != 0)
        why = "cannot move " + temp + " to " + path + ": " + std::strerror(errno);
    if (!why.empty()) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool savePng(const Picture& image, const std::string& path, std::string* why) {
    std::string problem;
    std::vector<std::uint8_t> bytes;
    // `problem` doubles as the success flag: replaceFile leaves it empty when it succeeds, so its
    // return value is not needed. `why` is untouched on success.
    if (!encodePng(image, bytes)) problem = "the picture cannot be encoded as PNG";
    else replaceFile(path, bytes, problem);
    if (problem.empty()) return true;
    spdlog::warn("Picture: not written: {}", problem);
    if (why) *why = problem;
    return false;
}

bool decodePicture(const std::uint8_t* data, size_t size, Picture& out) {
    if (!data || size == 0) {
        spdlog::warn("Picture: no bytes to decode");
        return false;
    }
    if (size > static_cast<size_t>(std::numeric_limits<int>::max())) {
        spdlog::warn("Picture: {} bytes are too many for a picture", size);
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    // PNG and JPEG only: SDL_image's other decoders (SVG, TGA, XCF, ...) take
    // almost any bytes for a picture, and leak on some of them.
    SDL_Surface* loaded = nullptr;
    // Both probes put the stream back where it was, so the loader starts at the first byte.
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
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        spdlog::warn("Picture: cannot convert picture: {}", SDL_GetError());
        return false;
    }
    Picture image(rgba->w, rgba->h, 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are copied one by one because a surface's pitch may be larger than width * 4, while
        // a Picture has no padding.
        std::memcpy(image.at(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    // Assigned last, so a failed decode leaves the caller's picture as it was.
    out = std::move(image);
    return true;
}

bool loadPictureFile(const std::string& path, Picture& out) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        spdlog::warn("Picture: cannot open {}", path);
        return false;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!decodePicture(bytes.data(), bytes.size(), out)) {
        spdlog::warn("Picture: {} is not a readable picture", path);
        return false;
    }
    return true;
}

}  // namespace cc
