// Feeds any bytes to the picture decoder that textures and sprites go
// through: what is not a readable picture is refused, never a crash.
#include <cstddef>
#include <cstdint>

#include <spdlog/spdlog.h>

#include "platform/render/picture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cc::Picture picture;
    if (cc::decodePicture(data, size, picture) &&
        picture.pixels.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4)
        __builtin_trap();  // a decoded picture is always whole RGBA
    return 0;
}
