#pragma once
#include <string>
#include <string_view>

namespace cc {

// Percent-encodes every byte but letters, digits, "-._~" and the characters in `alsoKeep`.
std::string percentEncode(std::string_view text, std::string_view alsoKeep = {});

}  // namespace cc
