#pragma once
// Reading a whole data file the game did not write (a picture, a clip): only a regular file,
// only up to a size, so that a device, a pipe, a folder or a name holding a NUL byte is one
// clear refusal rather than a hang, an exception or all of memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cc {

// False with `why` set (naming the file) when the file cannot be read whole within `maxBytes`.
bool readFileBytes(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes, std::string& why);

}  // namespace cc
