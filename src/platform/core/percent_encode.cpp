/*
 * Builds the escaped text one byte at a time, so a multi-byte UTF-8 character becomes several
 * escapes.
 */
#include "platform/core/percent_encode.h"

namespace cc {

std::string percentEncode(std::string_view text, std::string_view alsoKeep) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved || alsoKeep.find(static_cast<char>(c)) != std::string_view::npos) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // c is unsigned, so both halves index hex within 0 to 15: byte 0xE9 gives %E9.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace cc
