/*
 * Takes the capture scene from picking a photo to the saved crop, with real files in a fresh
 * folder. Pictures arrive through the fixture's scripted pick, a tapped thumbnail or a path
 * dropped on the gallery; the tests then step frames and read the scene's objects, static flags
 * and output file. The gesture test needs no scene, since it calls panAndZoom with touches it
 * builds itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "photo/broken_pictures.h"
#include "photo/capture/crop_screenshot.h"
#include "photo/capture/pointer_handler.h"
#include "photo/capture/user_photo_scale.h"
#include "photo/capture_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "prefs/prefs_test_support.h"

namespace cc::test {
namespace {

namespace fs = std::filesystem;

Camera& photoCamera(CaptureScene& s) { return *s.h.obj("PhotoCamera").getComponent<Camera>(); }

TEST(CaptureScene, APickedPhotoGrowsUntilItReachesTheFrameKeepingItsShape) {
    CaptureScene s("capture-grow");
    s.start(s.writePng("wide.png", markedPicture(400, 200)));
    GameObject* quad = s.photo().quad.get();
    ASSERT_NE(quad, nullptr);
    EXPECT_FALSE(UserPhotoScale::ScaleUserPhoto);
    const glm::vec3 scale = quad->transform().localScale();
    // The picture is 400 x 200, so height over width has to stay 200 / 400 = 0.5 however far it
    // grew.
    EXPECT_FLOAT_EQ(scale.y / scale.x, 0.5f);
    // Wider than the frame's shape, it stops at the frame's sides: 0.6 of 1280 px at 1117.8 world
    // units over 720 px, give or take one step of growth.
    const float frameWidth = 0.6f * 1280.0f * 2.0f * Gallery::kStartOrthographicSize / 720.0f;
    // The frame is 768 px wide, about 1192 world units. Growth stops on the first step past it, so
    // the scale lies above that and below about 1490.
    EXPECT_GT(scale.x, frameWidth);
    EXPECT_LT(scale.x, frameWidth * 1.25f);
    EXPECT_TRUE(IpointerHandler::touchActive);
    EXPECT_EQ(s.h.prefs().getInt("UserAuthorizedTrue", 0), 1);
}

TEST(CaptureScene, ASecondPickReplacesQuadAndTextureAndResetsTheCamera) {
    CaptureScene s("capture-second");
    const std::string first = s.writePng("first.png", markedPicture(300, 300));
    s.start(first);
    // Neither the handle nor the weak pointer keeps its object alive, so both can show that the
    // old photo is really gone. A shared pointer here would stop the texture from ever expiring.
    Handle<GameObject> oldQuad = s.photo().quad;
    std::weak_ptr<Texture> oldTexture = s.photo().texture;
    const glm::vec3 start = s.photo().startPosCam;
    // Pan away and zoom in before picking again.
    s.h.drag({600, 300}, {700, 340}, 5);
    photoCamera(s).orthographicSize = 200.0f;
    // Without this the later comparison with the start position would also pass if the drag had
    // done nothing.
    ASSERT_NE(s.h.obj("PhotoCamera").transform().localPosition(), start);
    const std::string second = s.writePng("second.png", markedPicture(200, 400));
    s.h.tap("Canvas/PickAnother");
    s.h.step(3);
    // The first thumbnail has to be the picture written last; the texture name checked below
    // confirms it.
    s.h.tap("PictureGallery/Backdrop/Grid/Thumbnail0");
    for (int i = 0; i < 300 && UserPhotoScale::ScaleUserPhoto; ++i) s.h.step();
    EXPECT_EQ(oldQuad.get(), nullptr);
    EXPECT_TRUE(oldTexture.expired());
    ASSERT_NE(s.photo().quad.get(), nullptr);
    EXPECT_EQ(s.photo().texture->name(), second);
    EXPECT_EQ(s.h.obj("PhotoCamera").transform().localPosition(), start);
    EXPECT_FLOAT_EQ(photoCamera(s).orthographicSize, 558.9186f);
    EXPECT_EQ(s.h.obj("QuadParent").childCount(), 2u);  // "pos" and the one photo
}

TEST(CaptureScene, TouchesMoveTheCameraOnlyOnceAPhotoIsPicked) {
    CaptureScene s("capture-touch");
    // With an empty pick no quad appears, so this runs its full 300 frames and leaves the scene
    // without a photo.
    s.start("");
    const glm::vec3 before = s.h.obj("PhotoCamera").transform().position();
    s.h.drag({600, 300}, {700, 340}, 4);
    EXPECT_EQ(s.h.obj("PhotoCamera").transform().position(), before);
    s.gallery.drop(s.writePng("late.png", markedPicture(100, 100)));
    s.h.step(2);
    ASSERT_TRUE(IpointerHandler::touchActive);
    const glm::vec3 start = s.h.obj("PhotoCamera").transform().position();
    s.h.drag({600, 300}, {700, 340}, 4);
    const glm::vec3 moved = s.h.obj("PhotoCamera").transform().position() - start;
    EXPECT_FLOAT_EQ(moved.x, 50.0f);  // half the finger's 100 px
    // The finger's y moves from 300 to 340, and half of those 40 px is 20.
    EXPECT_FLOAT_EQ(moved.y, 20.0f);
    EXPECT_FLOAT_EQ(moved.z, 0.0f);
}

TEST(PhotoGestures, PanIsHalfTheFingerAndPinchZoomsWithinItsRange) {
    auto finger = [](int id, glm::vec2 at, glm::vec2 moved) {
        Touch t;
        t.id = id;
        t.position = at;
        t.deltaPosition = moved;
        t.phase = TouchPhase::Moved;
        return t;
    };
    PhotoView pan;
    // One finger pans by half its movement, (8, -6) giving (4, -3), and the call returns false;
    // the two-finger cases below return true.
    EXPECT_FALSE(panAndZoom({finger(0, {10, 10}, {8, -6})}, 96, pan));
    EXPECT_EQ(pan.position, glm::vec3(4, -3, 0));
    struct Case {
        const char* what;
        // Both are inputs and results: m is carried from one call to the next, and its clamped
        // sign decides whether the view shrinks or grows.
        float size, m;
        // Earlier positions are these minus the deltas. For a spread that is x = 110 and 290, so
        // the gap goes from 180 to 200 px, and m goes from 1 to -19, clamped to -1.
        glm::vec2 d0, d1;  // fingers at (100,100) and (300,100) after moving
        float wantSize, wantM;
    } cases[] = {
        // Spreading by 20 px drives m to -1: the view gets smaller by |d0| * 150 / dpi.
        {"spread", 500, 1, {-10, 0}, {10, 0}, 500 - 10 * 150 / 96.0f, -1},
        {"pinch", 500, -1, {10, 0}, {-10, 0}, 500 + 10 * 150 / 96.0f, 1},
        // m starts at 150: the first step clamps it to +1 unless the spread beats 151 px.
        {"first step", 500, 150, {-10, 0}, {10, 0}, 500 + 10 * 150 / 96.0f, 1},
        // The range holds before the step's change, which may then leave it.
        {"too far out", 3000, 1, {10, 0}, {-10, 0}, 2700 + 10 * 150 / 96.0f, 1},
        {"too far in", 10, -1, {-10, 0}, {10, 0}, 60 - 10 * 150 / 96.0f, -1},
    };
    // One step is 10 * 150 / 96 = 15.625. So 500 becomes 484.375 on a spread, while a size of 10
    // is first raised to 60 and then ends at 44.375, below the range.
    for (const Case& c : cases) {
        PhotoView view;
        view.orthographicSize = c.size;
        view.m = c.m;
        EXPECT_TRUE(panAndZoom({finger(0, {100, 100}, c.d0), finger(1, {300, 100}, c.d1)}, 96, view)) << c.what;
        EXPECT_NEAR(view.orthographicSize, c.wantSize, 1e-3) << c.what;
        EXPECT_FLOAT_EQ(view.m, c.wantM) << c.what;
    }
    PhotoView three;
    // Three fingers are neither a pan nor a pinch, so the view must keep its default position and
    // size.
    EXPECT_FALSE(panAndZoom({finger(0, {1, 1}, {5, 5}), finger(1, {2, 2}, {5, 5}), finger(2, {3, 3}, {5, 5})}, 96,
                            three));
    EXPECT_EQ(three.position, glm::vec3(0));
    EXPECT_FLOAT_EQ(three.orthographicSize, 558.9186f);
}

// The PNG's size and colour type from its header: 2 is RGB without alpha.
struct PngHeader {
    int width = 0, height = 0, bitDepth = 0, colourType = -1;
};
PngHeader readPngHeader(const std::string& path) {
    const std::string bytes = readBytes(path);
    PngHeader h;
    // The 8-byte signature and the 25-byte IHDR chunk make 33 bytes. A shorter file gives the
    // defaults, whose colour type of -1 matches no real one.
    if (bytes.size() < 33) return h;
    auto be = [&](size_t at) {
        // Without the unsigned casts, a byte above 127 could sign-extend where char is signed and
        // spoil the higher bytes.
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    h.width = be(16);
    h.height = be(20);
    h.bitDepth = static_cast<unsigned char>(bytes[24]);
    h.colourType = static_cast<unsigned char>(bytes[25]);
    return h;
}

TEST(CaptureScene, TheCropIsTheReferenceRectangleAtAnyScreenSize) {
    for (const ScreenSize screen : {ScreenSize{1280, 720}, ScreenSize{1920, 1080}, ScreenSize{800, 600},
                                    ScreenSize{1366, 768}, ScreenSize{2560, 1080}}) {
        // Each size gets its own scene, and the folder is removed at the end of the pass, so an
        // earlier crop is not mistaken for this one.
        CaptureScene s("capture-crop");
        // Set before start, so the scene is loaded at this size.
        s.h.device().setScreenSize(screen);
        s.start(s.writePng("marked.png", markedPicture(600, 300)));
        s.h.tap("Canvas/TakePicture");
        s.h.step(2);
        const std::string file = (s.folder / "CameraScreenshot.png").string();
        ASSERT_TRUE(fs::exists(file)) << screen.width << "x" << screen.height;
        const glm::ivec2 want = cropSize(*s.h.obj("Canvas/EtalonScreen").getComponent<RectTransform>());
        // At 1366 x 768 this is 819.6 and 552.96, rounded to 820 x 553.
        EXPECT_EQ(want, glm::ivec2(std::lround(0.6 * screen.width), std::lround(0.72 * screen.height)));
        const PngHeader png = readPngHeader(file);
        EXPECT_EQ(png.width, want.x) << screen.width << "x" << screen.height;
        EXPECT_EQ(png.height, want.y) << screen.width << "x" << screen.height;
        EXPECT_EQ(png.bitDepth, 8);
        EXPECT_EQ(png.colourType, 2);
        EXPECT_EQ(s.h.obj("Canvas/Saved").getComponent<Text>()->text, "Picture saved.");
        // Without a screen the crop is cut from the photo as the camera frames it: the wide picture
        // fills the width, red on the left, blue on the right.
        Picture crop;
        ASSERT_TRUE(loadPictureFile(file, crop));
        // An eighth in from each side at mid height is well away from both the centre split and
        // the green band. The source colours are 220 and 10, so the bounds below tolerate some
        // change from scaling but not swapped sides.
        const std::uint8_t* left = crop.at(crop.width / 8, crop.height / 2);
        const std::uint8_t* right = crop.at(crop.width * 7 / 8, crop.height / 2);
        EXPECT_GT(left[0], 150);
        EXPECT_LT(left[2], 60);
        EXPECT_GT(right[2], 150);
        EXPECT_LT(right[0], 60);
    }
}

TEST(CaptureScene, EveryBrokenPictureGivesAMessageInTheGalleryAndNoPhoto) {
    CaptureScene s("capture-broken");
    const std::vector<BrokenPicture> broken = writeBrokenPictures(s.folder / "broken");
    s.start("");
    // All the cases go through one loaded scene, so each also shows that the failure before it
    // left the gallery working.
    for (const BrokenPicture& b : broken) {
        // Made anew for each picture, so a log line from an earlier one cannot satisfy the check.
        LogCapture log;
        s.gallery.drop(b.path.string());
        s.h.step(3);
        EXPECT_EQ(s.photo().quad.get(), nullptr) << b.what;
        EXPECT_TRUE(log.contains("Couldn't load texture from " + b.path.string())) << b.what;
        ASSERT_NE(s.h.engine().find("PictureGallery"), nullptr) << b.what;
        const std::string message = s.h.obj("PictureGallery/Backdrop/Message").getComponent<Text>()->text;
        // Searching backwards from position 0 can only match at the very start, so this is a test
        // that the message begins with the file name.
        EXPECT_EQ(message.rfind(b.path.filename().string() + ": ", 0), 0u) << b.what << ": " << message;
    }
    // A good picture after them all still frames.
    s.gallery.drop(s.writePng("good.png", markedPicture(100, 80)));
    s.h.step(120);
    EXPECT_NE(s.photo().quad.get(), nullptr);
}

}  // namespace
}  // namespace cc::test
