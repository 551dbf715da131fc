// Feeds any bytes, up to 1 MB, to the checks in front of the picture decoders that textures
// and photos go through, then to the decoders: what is not a readable picture of a size the
// renderer can use is refused, never a crash, and what is decoded has the size its header
// said and fits the gallery's largest side once scaled. The system decoders are not
// instrumented; the header reading in front of them is.
#include <cstddef>
#include <cstdint>
#include <string>

#include <spdlog/spdlog.h>

#include "platform/render/picture.h"
#include "platform/render/picture_header.h"
#include "platform/services/picture_loading.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    const std::optional<cc::PictureSize> claimed = cc::readPictureSize(data, size, why);
    const bool allowed = cc::pictureHeaderProblem(data, size).empty();
    if (allowed && (!claimed || claimed->width < 1 || claimed->height < 1 || claimed->width > cc::kLargestPictureSide ||
                    claimed->height > cc::kLargestPictureSide))
        __builtin_trap();  // the check let through a size it exists to refuse
    cc::Picture picture;
    if (!cc::decodePicture(data, size, picture)) return 0;
    if (!allowed || picture.width != claimed->width || picture.height != claimed->height ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4)
        __builtin_trap();  // decoded past the check, to another size than the header said, or not whole RGBA
    // The gallery's loader then fits the picture inside its largest side.
    const cc::Picture fitted = cc::fitPicture(picture, 64);
    if (fitted.width < 1 || fitted.height < 1 || fitted.width > 64 || fitted.height > 64 ||
        fitted.pixels.size() != static_cast<size_t>(fitted.width) * static_cast<size_t>(fitted.height) * 4)
        __builtin_trap();
    return 0;
}
