#pragma once
// The gallery's image loader: a PNG or JPEG file the player picked becomes a texture no larger
// than asked, with mip maps. The renderer draws in sRGB throughout, so the file's sRGB colours go
// up as they are. Anything else (a cut-short file, a picture of absurd size, text named .png) is
// refused with a reason the gallery can show.
#include <memory>
#include <string>

#include "platform/render/picture.h"

namespace cc {

class Texture;

// The picture scaled down (averaging the pixels each new one covers) so that neither side is
// above `maxSide`, keeping its aspect; a picture that fits comes back as it is.
Picture fitPicture(const Picture& image, int maxSide);

// Why a file gave no picture.
enum class PictureProblem { None, Unreadable, NotAPicture, TooLarge, Damaged };

// A short line for the player, in Russian or English.
std::string describePictureProblem(PictureProblem problem, bool russian);

// The picture at `path` fitted to `maxSide`; anything but None leaves `out` as it was and logs a
// line naming the file.
PictureProblem loadPictureScaled(const std::string& path, int maxSide, Picture& out);

// The texture of the picture at `path`, fitted to `maxSide`; null with `why` set when the file is
// not a readable PNG or JPEG.
std::shared_ptr<Texture> loadPictureTexture(const std::string& path, int maxSide, PictureProblem& why);

}  // namespace cc
