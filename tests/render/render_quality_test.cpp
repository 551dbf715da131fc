// The Display settings' quality levels on the render server: what each adds shows, and what it
// leaves out does not.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/camera_math.h"
#include "render/render_fixture.h"

namespace cc::test {
namespace {

constexpr RenderQuality kLevels[] = {RenderQuality::Low, RenderQuality::Medium, RenderQuality::High,
                                     RenderQuality::Ultra};

class RenderQualityTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        view.worldToCamera = glm::lookAt(glm::vec3(0, 1, 6), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0));
        view.projection = makePerspective(60.0f, float(kWidth) / kHeight, 0.3f, 100.0f);
    }
    MaterialId material(glm::vec4 c) {
        const MaterialId m = server->createMaterial(ShaderKind::Lit);
        server->setMaterialColor(m, c);
        return m;
    }
    DrawItem item(MaterialId m, glm::vec3 at, float scale, const char* mesh = "cube") {
        DrawItem i;
        i.mesh = server->primitiveMesh(mesh);
        i.material = m;
        i.model = glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(scale));
        return i;
    }
    Picture draw(RenderQuality quality, const std::vector<DrawItem>& items) {
        server->setQuality(quality);
        server->beginFrame();
        server->renderShadows(items, light);
        server->renderView(view, items, light);
        server->finishScene();
        return server->readScreen();
    }
    glm::ivec2 at(glm::vec3 p) const { return projectToImage(view, p, kWidth, kHeight); }
    TextureId texture(int w, int h, auto pixel) {
        Picture p(w, h, 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const glm::u8vec4 c = pixel(x, y);
                for (int k = 0; k < 4; ++k) p.pixels[(static_cast<size_t>(y) * w + x) * 4 + k] = c[k];
            }
        return server->createTexture(p, true, true);
    }

    ViewSetup view;
    DirectionalLight light;
};

double meanDifference(const Picture& a, const Picture& b) {
    double sum = 0.0;
    for (size_t i = 0; i < a.pixels.size(); ++i) sum += std::abs(int(a.pixels[i]) - int(b.pixels[i]));
    return sum / static_cast<double>(a.pixels.size());
}

// Every level draws the scene where it belongs; only High and Ultra filter the finished picture.
TEST_F(RenderQualityTest, EveryLevelDrawsTheSceneAndTheTopTwoAntiAlias) {
    const std::vector<DrawItem> items = {item(material({0.9f, 0.1f, 0.1f, 1}), {-1.5f, 0, 0}, 1.5f),
                                         item(material({0.1f, 0.85f, 0.2f, 1}), {1.5f, 0, 0}, 1.8f, "sphere")};
    for (RenderQuality q : kLevels) {
        SCOPED_TRACE(static_cast<int>(q));
        const Picture shot = draw(q, items);
        EXPECT_GT(shareAround(shot, at({-1.5f, 0, 0}), 15, isReddish), 0.9);
        EXPECT_GT(shareAround(shot, at({1.5f, 0, 0}), 15, isGreenish), 0.9);
        EXPECT_LT(shareOfPixels(shot, kWidth / 2, 0, kWidth, kHeight, isReddish), 0.01);
        EXPECT_EQ(server->stats().postDrawCalls, q >= RenderQuality::High ? 1 : 0);
    }
}

// A normal map bends the light from Medium up; Low draws the face flat, as it always did.
TEST_F(RenderQualityTest, NormalMapsShadeFromMediumUp) {
    const MaterialId flat = material({0.8f, 0.8f, 0.8f, 1});
    const MaterialId bumpy = material({0.8f, 0.8f, 0.8f, 1});
    // Steep ridges across the picture: normals leaning left and right by turns.
    server->setMaterialTexture(bumpy, "_BumpMap", texture(16, 16, [](int x, int) {
        return glm::u8vec4(x % 4 < 2 ? 40 : 215, 128, 200, 255);
    }));
    for (RenderQuality q : kLevels) {
        SCOPED_TRACE(static_cast<int>(q));
        const Picture plain = draw(q, {item(flat, {0, 0, 0}, 2.5f)});
        const Picture bumped = draw(q, {item(bumpy, {0, 0, 0}, 2.5f)});
        if (q == RenderQuality::Low)
            EXPECT_EQ(meanDifference(plain, bumped), 0.0);
        else
            EXPECT_GT(meanDifference(plain, bumped), 2.0);
    }
}

// A painted picture takes the colour where its alpha (the paint) is, and shows bare where not.
TEST_F(RenderQualityTest, PaintedPicturesTintOnlyWhereThePaintIs) {
    const MaterialId crate = material({0.9f, 0.1f, 0.1f, 1});
    server->setMaterialFloat(crate, "_PaintMask", 1.0f);
    // Left half painted (white, alpha 1), right half bare wood (brown, alpha 0).
    server->setMaterialTexture(crate, "_MainTex", texture(16, 16, [](int x, int) {
        return x < 8 ? glm::u8vec4(255, 255, 255, 255) : glm::u8vec4(150, 110, 70, 0);
    }));
    view.worldToCamera = glm::lookAt(glm::vec3(0, 0, 6), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0));
    auto isWood = [](const std::uint8_t* p) { return p[0] > p[1] && p[1] > p[2] && p[0] < p[1] * 1.6; };
    for (RenderQuality q : {RenderQuality::Low, RenderQuality::High}) {
        SCOPED_TRACE(static_cast<int>(q));
        const Picture shot = draw(q, {item(crate, {0, 0, 0}, 3.0f)});
        EXPECT_GT(shareAround(shot, at({-0.7f, 0, 1.5f}), 6, isReddish), 0.9);
        EXPECT_GT(shareAround(shot, at({0.7f, 0, 1.5f}), 6, isWood), 0.9);
    }
}

// A sky with clouds shows them from Medium up, in the cloud colour; Low keeps the plain gradient.
TEST_F(RenderQualityTest, CloudsShowFromMediumUp) {
    view.worldToCamera = glm::lookAt(glm::vec3(0, 1, 0), glm::vec3(0, 1.3f, -5), glm::vec3(0, 1, 0));
    view.sky.cloudCover = 1.0f;
    view.sky.cloudColor = {1.0f, 0.1f, 0.1f};
    view.sky.clouds = texture(8, 8, [](int, int) { return glm::u8vec4(255, 255, 0, 255); });
    for (RenderQuality q : kLevels) {
        SCOPED_TRACE(static_cast<int>(q));
        const double red = shareOfPixels(draw(q, {}), 0, 0, kWidth, kHeight / 2, isReddish);
        if (q == RenderQuality::Low)
            EXPECT_EQ(red, 0.0);
        else
            EXPECT_GT(red, 0.2);
    }
}

}  // namespace
}  // namespace cc::test
