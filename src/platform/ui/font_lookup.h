#pragma once
// The game's font found the way the desktop finds fonts (fontconfig), wherever the system keeps
// it, with the path the font package installs to as the fallback.
#include <string>

namespace cc {

// The file of `family` (bold or regular) when fontconfig knows that family, else `fallback`.
// A substitute of another family is not taken: the texts are laid out for this one.
std::string findFontFile(const std::string& family, bool bold, const std::string& fallback);

}  // namespace cc
