/*
 * Runs the game binary on generated or deliberately broken pictures and judges it by what it
 * leaves behind: exit code, JSON event lines, log and the cropped PNG. The runs go from picture to
 * autoplay to crop, headless or in an offscreen window, and each test works in a fresh folder that
 * it removes at its end. The last test leaves the binary out and calls the PNG writer directly in
 * a forked child, which it kills at varying moments.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "photo/broken_pictures.h"
#include "platform/render/picture.h"
#include "support/game_binary.h"

namespace cc::test {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Encodes position in colour so a crop can be checked by its pixels: red rises from left to right,
// green from top to bottom, and blue stays 90. At width 900, column 450 gets red 450 * 255 / 900 =
// 127 and the last column 254.
Picture stripes(int w, int h) {
    Picture p(w, h, 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* d = p.at(x, y);
            d[0] = static_cast<std::uint8_t>(x * 255 / w), d[1] = static_cast<std::uint8_t>(y * 255 / h), d[2] = 90;
        }
    return p;
}

TEST(CaptureAutoplay, PicksFramesAndCropsTheCommandLinesPictureHeadless) {
    const fs::path d = freshFolder("capture-autoplay");
    ASSERT_TRUE(saveJpeg(stripes(900, 600), (d / "P.jpg").string()));
    const GameRun run = runGameBinary("--headless --scene ChangeUserTexture --picture " + (d / "P.jpg").string() +
                                      " --autoplay --frames 600 --data-dir " + (d / "data").string());
    EXPECT_EQ(run.code, 0);
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(run.lines[0]["event"], "crop_written");
    Picture crop;
    ASSERT_TRUE(loadPictureFile((d / "data" / "CameraScreenshot.png").string(), crop));
    // The headless screen is 1280x720: the crop is the frame, 0.6 by 0.72 of it.
    EXPECT_EQ(crop.width, 768);
    EXPECT_EQ(crop.height, 518);
    // Red grows to the right in the picture, and so in the crop.
    EXPECT_LT(crop.at(60, crop.height / 2)[0] + 60, crop.at(crop.width - 60, crop.height / 2)[0]);
    fs::remove_all(d);
}

TEST(CaptureAutoplay, EveryBrokenPictureIsRefusedWithAMessageAndNeverACrash) {
    const fs::path d = freshFolder("capture-broken-run");
    for (const BrokenPicture& b : writeBrokenPictures(d / "broken")) {
        // Each picture gets its own data folder, so a log line or crop from one run cannot count
        // for the next.
        const fs::path data = d / ("data-" + b.path.filename().string());
        const GameRun run = runGameBinary("--headless --scene ChangeUserTexture --picture " + b.path.string() +
                                          " --autoplay --frames 600 --data-dir " + data.string());
        EXPECT_EQ(run.code, 1) << b.what;
        ASSERT_EQ(run.lines.size(), 1u) << b.what;
        EXPECT_EQ(run.lines[0]["event"], "picture_refused") << b.what;
        // Searching backwards from position 0 can match only at the start, so this demands the
        // bare file name as prefix, while the log must hold the full path.
        EXPECT_EQ(run.lines[0]["file"].get<std::string>().rfind(b.path.filename().string() + ": ", 0), 0u) << b.what;
        EXPECT_NE(readAll(data / "chromacannon.log").find("Couldn't load texture from " + b.path.string()),
                  std::string::npos)
            << b.what;
        EXPECT_FALSE(fs::exists(data / "CameraScreenshot.png")) << b.what;
    }
    fs::remove_all(d);
}

TEST(CaptureAutoplay, AnOffscreenWindowCropsWhatItDrew) {
    // The final 0 keeps a video driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const fs::path d = freshFolder("capture-window");
    ASSERT_TRUE(saveJpeg(stripes(800, 800), (d / "P.jpg").string()));
    const GameRun run = runGameBinary("--scene ChangeUserTexture --picture " + (d / "P.jpg").string() +
                                      " --autoplay --frames 600 --screen 1000x700 --data-dir " +
                                      (d / "data").string() + " --screenshot " + (d / "shot.png").string());
    EXPECT_EQ(run.code, 0);
    Picture crop;
    ASSERT_TRUE(loadPictureFile((d / "data" / "CameraScreenshot.png").string(), crop));
    // The same shares of a 1000x700 screen: 0.6 * 1000 = 600 and 0.72 * 700 = 504.
    EXPECT_EQ(crop.width, 600);
    EXPECT_EQ(crop.height, 504);
    // The square picture fills the frame's height: its middle column is the picture, not the backdrop.
    const std::uint8_t* mid = crop.at(crop.width / 2, crop.height / 2);
    // The source's middle column has red 400 * 255 / 800 = 127 and blue 90; the margins leave room
    // for JPEG loss and scaling.
    EXPECT_GT(mid[0], 80);
    EXPECT_NEAR(mid[2], 90, 12);
    fs::remove_all(d);
}

// A crop being written when the game is killed leaves the last whole picture, or none: the bytes
// go to a side file renamed over the picture only once complete.
TEST(CaptureFile, AKillMidWriteNeverLeavesHalfAPicture) {
    const fs::path d = freshFolder("capture-kill");
    const std::string target = (d / "CameraScreenshot.png").string();
    Picture big(1600, 1000, 3);
    std::uint32_t state = 7;
    // Noise barely compresses, which keeps the PNG large and its writing slow enough for a kill to
    // land inside it. The fixed seed repeats the same pixels on every run.
    for (auto& b : big.pixels) b = static_cast<std::uint8_t>((state = state * 1664525u + 1013904223u) >> 24);
    for (int round = 0; round < 6; ++round) {
        const pid_t child = fork();
        // Must come before the kill below: with a pid of -1, kill would signal every process the
        // user may signal.
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop, so it cannot run on into the rest of the test.
            for (;;) savePng(big, target);
        }
        // Waits 20 ms in the first round and 205 ms in the sixth, to hit different points of the
        // write.
        usleep(static_cast<useconds_t>(20000 + round * 37000));
        kill(child, SIGKILL);
        int status = 0;
        // Reaping the child first makes sure nothing still writes when the file is read.
        waitpid(child, &status, 0);
        // No file means the kill came before the first save completed, which is allowed. A
        // finished picture stays for later rounds, which then test overwriting it.
        if (!fs::exists(target)) continue;
        Picture back;
        ASSERT_TRUE(loadPictureFile(target, back)) << "round " << round;
        EXPECT_EQ(back.width, 1600);
        EXPECT_EQ(back.height, 1000);
    }
    fs::remove_all(d);
}

}  // namespace
}  // namespace cc::test
