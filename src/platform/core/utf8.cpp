/*
 * Turns UTF-8 bytes into code points in one forward pass, replacing malformed input with U+FFFD
 * and always moving on by at least one byte.
 */
#include "platform/core/utf8.h"

namespace cc {

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int extra;
        char32_t cp;
        char32_t min;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            // min is the smallest value that needs this length. For the bytes E2 82 AC, cp goes
            // from 0x2 to 0x82 to 0x20AC, above the three-byte minimum of 0x800.
            extra = 1, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07, min = 0x10000;
        } else {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < extra; ++k, ++j) {
            if (j >= n || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are malformed too.
        if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(U'\uFFFD');
            // A complete but forbidden sequence is skipped whole. A broken one ends before the
            // byte that broke it, so E2 82 41 gives U+FFFD and then 'A'.
            i = ok ? j : (j > i + 1 ? j : i + 1);
            continue;
        }
        out.push_back(cp);
        i = j;
    }
    return out;
}

}  // namespace cc
