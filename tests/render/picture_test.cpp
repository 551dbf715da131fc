/*
 * Exercises the path from pixels in memory to PNG bytes, to a file on disk and back, along with
 * the row and channel conversions used on the way. The encoding tests compare decoded pixels with
 * the source, so a loss at either end shows. The saving tests work in temporary folders that they
 * remove at the end, and look at the file system before and after a save to see what a refusal
 * leaves behind. One parameterised test runs the same checks over different things found at the
 * target path.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "platform/core/side_file.h"
#include "platform/render/picture.h"

namespace cc::test {
namespace {

// Steps of 7 across, 13 down and 50 per channel make neighbouring bytes differ, so swapped rows,
// columns or channels would show. Values wrap at 256: x 36, y 20, channel 3 gives 662, stored as
// 150.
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
        // With three channels a row is 111 bytes, not a multiple of four, so a mistake over row
        // padding would show.
        const Picture original = gradient(37, 21, channels);
        std::vector<std::uint8_t> png;
        ASSERT_TRUE(encodePng(original, png));
        ASSERT_GT(png.size(), 8u);
        // A PNG opens with an eight-byte signature whose second to fourth bytes spell PNG.
        EXPECT_EQ(png[1], 'P');
        Picture decoded;
        ASSERT_TRUE(decodePicture(png.data(), png.size(), decoded));
        ASSERT_EQ(decoded.width, 37);
        ASSERT_EQ(decoded.height, 21);
        // Decoding yields four channels whatever was encoded, so the original is widened before
        // comparing.
        const Picture expected = convertPictureChannels(original, 4);
        EXPECT_EQ(decoded.pixels, expected.pixels) << channels << " channels";
    }
}

TEST(PicturePng, NoisePictureLargerThanItsRawSizeStillEncodes) {
    // Incompressible data makes PNG bigger than the raw pixels.
    Picture noise(300, 200, 3);
    // A fixed seed gives the same noise on every run. The top byte is kept because the low bits of
    // such a generator repeat after short periods.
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
    // A 4 by 4 picture with three channels needs 48 bytes; with 5, trusting the dimensions would
    // read past the buffer.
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
    // The parent folder does not exist, so the save must report failure.
    EXPECT_FALSE(savePng(gradient(8, 8, 3), (dir / "missing" / "shot.png").string()));
    std::filesystem::remove_all(dir);
}

// What already sits at the path (or at the side file's name) is never written into or
// replaced unless it is a regular file: a device, a pipe, a link or a folder is refused with
// the reason, and a link planted at "<path>.part" leads nowhere.
struct SaveTarget {
    // Also becomes the suffix of the generated test name, so it must be unique and hold no spaces
    // or punctuation.
    const char* name;
    // Runs before the save and puts something at the path or beside it; links point at the victim
    // file.
    std::function<void(const std::filesystem::path& path, const std::filesystem::path& victim)> make;
    // Whether savePng is expected to succeed.
    bool saved;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SaveTarget.
void PrintTo(const SaveTarget& t, std::ostream* os) { *os << t.name; }

class PicturePngTarget : public ::testing::TestWithParam<SaveTarget> {};

TEST_P(PicturePngTarget, OnlyARegularFileOrANewOneIsWritten) {
    namespace fs = std::filesystem;
    // The process id keeps simultaneous runs apart, and clearing first removes what an aborted run
    // with the same id left.
    const fs::path dir = fs::temp_directory_path() / ("cc-picture-target-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path path = dir / "shot.png";
    const fs::path victim = dir / "victim.txt";
    std::ofstream(victim) << "keep me";
    // A failed ASSERT inside make leaves only that function; the test body goes on.
    GetParam().make(path, victim);
    // symlink_status describes a link itself, where status would follow it and report the regular
    // file behind it.
    const auto typeBefore = fs::symlink_status(path).type();
    // The target is left out because a successful save may create it. A side file that was there
    // beforehand is listed, so it must still be there afterwards.
    const auto others = [&] {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path() != path) names.insert(entry.path().filename().string());
        return names;
    };
    const std::set<std::string> othersBefore = others();

    std::string why;
    EXPECT_EQ(savePng(gradient(8, 8, 3), path.string(), &why), GetParam().saved) << why;
    // Asked after the save, so a saved path now holds a regular file and has no problem to report,
    // while a pipe, link or folder still does.
    EXPECT_EQ(fileTargetProblem(path.string()).empty(), GetParam().saved || typeBefore == fs::file_type::not_found);
    // Reading the victim back catches a write that went through a link, whether at the target or
    // at the side file's name.
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
    if (GetParam().saved) {
        EXPECT_TRUE(why.empty());
        EXPECT_EQ(fs::symlink_status(path).type(), fs::file_type::regular);
        Picture back;
        EXPECT_TRUE(loadPictureFile(path.string(), back));
    } else {
        EXPECT_NE(why.find("not a regular file"), std::string::npos) << why;
        EXPECT_EQ(fs::symlink_status(path).type(), typeBefore);
    }
    EXPECT_EQ(others(), othersBefore) << "a side file was left behind or one found there was touched";
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Picture, PicturePngTarget,
    ::testing::Values(
        SaveTarget{"NewFile", [](const auto&, const auto&) {}, true},
        SaveTarget{"EarlierShot", [](const auto& p, const auto&) { std::ofstream(p) << "old"; }, true},
        SaveTarget{"LinkPlantedAtTheSideFile",
                   [](const auto& p, const auto& v) { std::filesystem::create_symlink(v, p.string() + ".part"); }, true},
        SaveTarget{"StaleSideFile", [](const auto& p, const auto&) { std::ofstream(p.string() + ".part") << "x"; },
                   true},
        SaveTarget{"Pipe", [](const auto& p, const auto&) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, false},
        SaveTarget{"LinkToAFile", [](const auto& p, const auto& v) { std::filesystem::create_symlink(v, p); }, false},
        SaveTarget{"Folder", [](const auto& p, const auto&) { std::filesystem::create_directory(p); }, false}),
    [](const ::testing::TestParamInfo<SaveTarget>& info) { return info.param.name; });

// Only root can make a device node; /dev/null's twin shows that one is refused like a pipe.
TEST(PicturePng, ADeviceNodeIsNeverReplaced) {
    // Checks the effective user, since that is what decides whether mknod is permitted.
    if (geteuid() != 0) GTEST_SKIP() << "making a device node needs root";
    const auto dir = std::filesystem::temp_directory_path() / ("cc-picture-device-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "null").string();
    ASSERT_EQ(mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    std::string why;
    // Root passes ordinary permission checks, so the refusal has to come from the type of the
    // file.
    EXPECT_FALSE(savePng(gradient(8, 8, 3), path, &why));
    EXPECT_EQ(std::filesystem::status(path).type(), std::filesystem::file_type::character);
    EXPECT_NE(why.find("not a regular file"), std::string::npos) << why;
    std::filesystem::remove_all(dir);
}

TEST(PictureRows, FlipAndChannelChanges) {
    Picture image(1, 3, 1);
    // One column of three rows makes the flip easy to read: the ends swap and the middle 20 stays.
    image.pixels = {10, 20, 30};
    flipPictureRows(image);
    EXPECT_EQ(image.pixels, (std::vector<std::uint8_t>{30, 20, 10}));
    // Coverage becomes white with that alpha.
    const Picture rgba = convertPictureChannels(image, 4);
    // After the flip the first pixel has coverage 30, which becomes its alpha.
    EXPECT_EQ(std::vector<std::uint8_t>(rgba.pixels.begin(), rgba.pixels.begin() + 4),
              (std::vector<std::uint8_t>{255, 255, 255, 30}));
    Picture rgb(1, 1, 3);
    rgb.pixels = {1, 2, 3};
    EXPECT_EQ(convertPictureChannels(rgb, 4).pixels, (std::vector<std::uint8_t>{1, 2, 3, 255}));
    // Widening adds an opaque alpha of 255 and narrowing drops it, so the colours return
    // unchanged.
    EXPECT_EQ(convertPictureChannels(convertPictureChannels(rgb, 4), 3).pixels, rgb.pixels);
}

}  // namespace
}  // namespace cc::test
