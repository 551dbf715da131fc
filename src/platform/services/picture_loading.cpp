/*
 * Turns a picture file into pixels or a texture no larger than asked. The bytes are read under a
 * size limit, the header is checked, and only then is the picture decoded and shrunk. Each stage
 * that fails returns its own reason, and the output is written only after all have passed. The
 * texture loader is a thin layer over the same path.
 */
#include "platform/services/picture_loading.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <spdlog/spdlog.h>

#include "platform/core/file_bytes.h"
#include "platform/render/picture_header.h"
#include "platform/render/texture.h"

namespace cc {

Picture fitPicture(const Picture& image, int maxSide) {
    if (image.empty() || maxSide <= 0 || (image.width <= maxSide && image.height <= maxSide)) return image;
    // The longer side sets the scale for both: 4000 x 3000 with maxSide 1000 gives k = 0.25 and a
    // result of 1000 x 750.
    const double k = static_cast<double>(maxSide) / std::max(image.width, image.height);
    const int w = std::clamp(static_cast<int>(std::lround(image.width * k)), 1, maxSide);
    // The lower bound keeps a very thin picture from vanishing: 5000 x 1 with maxSide 100 gives k
    // = 0.02, and the height would round to 0.
    const int h = std::clamp(static_cast<int>(std::lround(image.height * k)), 1, maxSide);
    Picture out(w, h, image.channels);
    std::vector<double> sum(static_cast<size_t>(image.channels));
    for (int y = 0; y < h; ++y) {
        // Each new row covers the source rows from y0 up to but not including y1, and the bands
        // meet without gaps. Ten rows shrunk to three give 0-3, 3-6 and 6-10. The product is taken
        // in long long so that it cannot overflow int, and y1 is at least y0 + 1, so there is
        // always a pixel to average.
        const int y0 = static_cast<int>(static_cast<long long>(y) * image.height / h);
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * image.height / h));
        for (int x = 0; x < w; ++x) {
            const int x0 = static_cast<int>(static_cast<long long>(x) * image.width / w);
            const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * image.width / w));
            std::fill(sum.begin(), sum.end(), 0.0);
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint8_t* p = image.at(sx, sy);
                    for (int c = 0; c < image.channels; ++c) sum[c] += p[c];
                }
            const double n = static_cast<double>(y1 - y0) * (x1 - x0);
            std::uint8_t* d = out.at(x, y);
            // A mean of byte values stays within 0 to 255, so the rounded result fits the byte.
            for (int c = 0; c < image.channels; ++c) d[c] = static_cast<std::uint8_t>(std::lround(sum[c] / n));
        }
    }
    return out;
}

std::string describePictureProblem(PictureProblem problem, bool russian) {
    switch (problem) {
        case PictureProblem::None:
            return {};
        case PictureProblem::Unreadable:
            return russian ? "Файл не читается." : "The file cannot be read.";
        case PictureProblem::NotAPicture:
            return russian ? "Это не картинка PNG или JPEG." : "The file is not a PNG or JPEG picture.";
        case PictureProblem::TooLarge:
            return russian ? "Картинка слишком большая." : "The picture is too large.";
        case PictureProblem::Damaged:
            return russian ? "Картинка повреждена." : "The picture is damaged.";
    }
    // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
    // when a new problem lacks its text.
    return {};
}

PictureProblem loadPictureScaled(const std::string& path, int maxSide, Picture& out) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!readFileBytes(path, kLargestPictureFileBytes, bytes, why)) {
        spdlog::warn("Gallery: cannot read {}", why);
        return PictureProblem::Unreadable;
    }
    // The header says what the file is before a decoder sees it.
    if (const std::string problem = pictureHeaderProblem(bytes.data(), bytes.size()); !problem.empty()) {
        spdlog::warn("Gallery: {} refused: {}", path, problem);
        std::string size;
        // The header was refused for some reason; the size it claims, if one can be read, decides
        // whether the player is told "too large" or "not a picture".
        const auto claimed = readPictureSize(bytes.data(), bytes.size(), size);
        return claimed && (claimed->width > kLargestPictureSide || claimed->height > kLargestPictureSide)
                   ? PictureProblem::TooLarge
                   : PictureProblem::NotAPicture;
    }
    Picture decoded;
    if (!decodePicture(bytes.data(), bytes.size(), decoded)) {
        spdlog::warn("Gallery: {} is not a readable picture", path);
        return PictureProblem::Damaged;
    }
    out = fitPicture(decoded, maxSide);
    return PictureProblem::None;
}

std::shared_ptr<Texture> loadPictureTexture(const std::string& path, int maxSide, PictureProblem& why) {
    Picture picture;
    why = loadPictureScaled(path, maxSide, picture);
    if (why != PictureProblem::None) return nullptr;
    // Smooth: mip mapped, so a photo seen small on a far box does not shimmer.
    auto texture = std::make_shared<Texture>(std::move(picture), true, false);
    texture->setName(path);
    return texture;
}

}  // namespace cc
