#pragma once
// Files named like pictures that are not readable ones, written into a folder: the table the
// loader, the capture scene and the game's command line are all tried against.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/picture.h"

namespace cc::test {

struct BrokenPicture {
    std::string what;
    std::filesystem::path path;
};

std::vector<BrokenPicture> writeBrokenPictures(const std::filesystem::path& folder);

// A JPEG of the picture, through SDL_image's encoder.
bool saveJpeg(const Picture& picture, const std::string& path);

}  // namespace cc::test
