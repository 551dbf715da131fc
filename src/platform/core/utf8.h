#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cc {

// Decodes UTF-8; each malformed sequence becomes one U+FFFD, so bad text still shows something.
std::u32string decodeUtf8(std::string_view text);

}  // namespace cc
