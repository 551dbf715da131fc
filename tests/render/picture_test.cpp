#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/render/picture.h"

namespace cc::test {
namespace {

Picture gradient(int w, int h, int channels) {
    Picture image(w, h, channels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c)
                image.at(x, y)[c] = static_cast<std::uint8_t>((x * 7 + y * 13 + c * 50) & 255);
    return image;
}

TEST(PicturePng, RoundTripKeepsEveryPixel) {
    for (int channels : {3, 4}) {
        const Picture original = gradient(37, 21, channels);
        std::vector<std::uint8_t> png;
        ASSERT_TRUE(encodePng(original, png));
        ASSERT_GT(png.size(), 8u);
        EXPECT_EQ(png[1], 'P');
        Picture decoded;
        ASSERT_TRUE(decodePicture(png.data(), png.size(), decoded));
        ASSERT_EQ(decoded.width, 37);
        ASSERT_EQ(decoded.height, 21);
        const Picture expected = convertPictureChannels(original, 4);
        EXPECT_EQ(decoded.pixels, expected.pixels) << channels << " channels";
    }
}

TEST(PicturePng, NoisePictureLargerThanItsRawSizeStillEncodes) {
    // Incompressible data makes PNG bigger than the raw pixels.
    Picture noise(300, 200, 3);
    std::uint32_t state = 12345;
    for (auto& b : noise.pixels) b = static_cast<std::uint8_t>((state = state * 1664525u + 1013904223u) >> 24);
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(encodePng(noise, png));
    Picture back;
    ASSERT_TRUE(decodePicture(png.data(), png.size(), back));
    EXPECT_EQ(convertPictureChannels(back, 3).pixels, noise.pixels);
}

TEST(PicturePng, BadPicturesAreRefused) {
    std::vector<std::uint8_t> png;
    EXPECT_FALSE(encodePng(Picture(), png));
    Picture lying(4, 4, 3);
    lying.pixels.resize(5);
    EXPECT_FALSE(encodePng(lying, png));
    Picture out;
    const std::uint8_t garbage[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_FALSE(decodePicture(garbage, sizeof(garbage), out));
    EXPECT_FALSE(decodePicture(nullptr, 0, out));
    EXPECT_FALSE(loadPictureFile("/no/such/picture.png", out));
}

TEST(PicturePng, SaveWritesWholeFilesOnly) {
    const auto dir = std::filesystem::temp_directory_path() / "cc_image_test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "shot.png").string();
    ASSERT_TRUE(savePng(gradient(8, 8, 3), path));
    Picture back;
    ASSERT_TRUE(loadPictureFile(path, back));
    EXPECT_EQ(back.width, 8);
    // A refused picture leaves the earlier file as it was and no side file behind.
    const auto before = std::filesystem::file_size(path);
    EXPECT_FALSE(savePng(Picture(), path));
    EXPECT_EQ(std::filesystem::file_size(path), before);
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    EXPECT_FALSE(savePng(gradient(8, 8, 3), (dir / "missing" / "shot.png").string()));
    std::filesystem::remove_all(dir);
}

TEST(PictureRows, FlipAndChannelChanges) {
    Picture image(1, 3, 1);
    image.pixels = {10, 20, 30};
    flipPictureRows(image);
    EXPECT_EQ(image.pixels, (std::vector<std::uint8_t>{30, 20, 10}));
    // Coverage becomes white with that alpha.
    const Picture rgba = convertPictureChannels(image, 4);
    EXPECT_EQ(std::vector<std::uint8_t>(rgba.pixels.begin(), rgba.pixels.begin() + 4),
              (std::vector<std::uint8_t>{255, 255, 255, 30}));
    Picture rgb(1, 1, 3);
    rgb.pixels = {1, 2, 3};
    EXPECT_EQ(convertPictureChannels(rgb, 4).pixels, (std::vector<std::uint8_t>{1, 2, 3, 255}));
    EXPECT_EQ(convertPictureChannels(convertPictureChannels(rgb, 4), 3).pixels, rgb.pixels);
}

}  // namespace
}  // namespace cc::test
