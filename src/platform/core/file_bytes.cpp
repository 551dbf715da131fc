/*
 * Tests the path, the file type and the size before any data is read, then loads the contents in
 * one go. Each failed test fills `why` and ends the call.
 */
#include "platform/core/file_bytes.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace cc {

bool readFileBytes(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes, std::string& why) {
    bytes.clear();
    if (path.find('\0') != std::string::npos) {
        why = "a file name holding a NUL byte";
        return false;
    }
    std::error_code ec;
    // The error_code form returns false instead of throwing, so a missing file is refused here
    // too.
    if (!std::filesystem::is_regular_file(path, ec)) {
        why = path + ": not a regular file";
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > maxBytes) {
        // The shift counts whole units of 1048576 bytes, so a limit of 1572864 prints as 1.
        why = path + ": larger than " + std::to_string(maxBytes >> 20) + " MB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = path + ": cannot open";
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (bytes.size() > maxBytes) {  // it grew while read
        why = path + ": larger than " + std::to_string(maxBytes >> 20) + " MB";
        return false;
    }
    return true;
}

}  // namespace cc
