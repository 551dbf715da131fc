/*
 * Encodes a small sample picture, damages its bytes in different ways and returns a label and a
 * path for each case. The PNG cases are cut or patched in memory from one encoding, while the JPEG
 * case goes through a temporary file, because the encoder used here writes to a path. The last two
 * entries have no picture bytes at all: one path is a directory and the other is never created.
 */
#include "photo/broken_pictures.h"

#include <fstream>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

namespace cc::test {

namespace {

void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Overwrites four bytes in place, highest first, as PNG stores its integers, so the vector must
// already reach at + 4. For example 60000 is 0xEA60 and becomes 00 00 EA 60.
void putBigEndian(std::vector<std::uint8_t>& bytes, size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

}  // namespace

bool saveJpeg(const Picture& picture, const std::string& path) {
    // The surface borrows these pixels instead of copying them, so rgb has to outlive it.
    Picture rgb = convertPictureChannels(picture, 3);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgb.pixels.data(), rgb.width, rgb.height, 24, rgb.width * 3,
                                                        SDL_PIXELFORMAT_RGB24);
    const bool ok = s && IMG_SaveJPG(s, path.c_str(), 90) == 0;
    if (s) SDL_FreeSurface(s);
    return ok;
}

std::vector<BrokenPicture> writeBrokenPictures(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    Picture sample(64, 48, 3);
    for (size_t i = 0; i < sample.pixels.size(); ++i) sample.pixels[i] = static_cast<std::uint8_t>(i * 31);
    std::vector<std::uint8_t> png;
    encodePng(sample, png);
    std::vector<BrokenPicture> out;
    auto add = [&](const std::string& what, const std::string& name, const std::vector<std::uint8_t>& bytes) {
        writeBytes(folder / name, bytes);
        out.push_back({what, folder / name});
    };
    add("cut short", "truncated.png", std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() / 2));
    std::vector<std::uint8_t> wide = png;
    // Only the width changes, so the header claims far more pixels than the data holds and the
    // chunk's checksum no longer matches.
    putBigEndian(wide, 16, 60000);  // IHDR width
    add("60,000 px wide", "wide.png", wide);
    const std::string words = "this is a shopping list, not a picture\n";
    add("text named .png", "list.png", std::vector<std::uint8_t>(words.begin(), words.end()));
    add("empty", "empty.jpg", {});
    const std::string jpegPath = (folder / "whole.jpg").string();
    saveJpeg(sample, jpegPath);
    std::ifstream in(jpegPath, std::ios::binary);
    std::vector<std::uint8_t> jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(jpegPath);
    // A cut in the middle of the scan still decodes (the rest comes out grey); cut before the scan, no
    // picture is left.
    size_t scan = 2;
    while (scan + 1 < jpeg.size() && !(jpeg[scan] == 0xFF && jpeg[scan + 1] == 0xDA)) ++scan;
    // FF DA is the marker that opens the scan, so everything before it is headers only.
    add("JPEG cut before its picture", "headers.jpg", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + scan));
    std::filesystem::create_directories(folder / "folder.png");
    out.push_back({"a folder", folder / "folder.png"});
    out.push_back({"missing", folder / "missing.png"});
    return out;
}

}  // namespace cc::test
