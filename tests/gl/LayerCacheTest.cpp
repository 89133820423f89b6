// The cached layer: a picture drawn into the offscreen copy and blitted lands in the frame as
// drawing it there would; the copy is used only for the key and viewport it was drawn with.
#include "engine/gl/LayerCache.h"

#include "tests/support/GLTestSupport.h"

namespace {

constexpr int W = 160, H = 120;

class LayerCacheTest : public GLModuleTest {
  protected:
    void SetUp() override {
        GLModuleTest::SetUp();
        OpenWindow(W, H);
        ASSERT_TRUE(Engine->Initialized());
        if (!TLayerCache::Available()) GTEST_SKIP() << "no framebuffer objects on this GL";
        std::vector<uint8_t> px;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                px.insert(px.end(), {uint8_t(30 * x), uint8_t(30 * y), uint8_t(200 - 20 * x)});
        Texture = AddPixelSlot("gradient", 8, 8, 3, px);
        Textures->Upload2D(Textures->Items[Texture]);
    }
    // A textured, additive layer over the whole view, as the sky box is drawn.
    void DrawLayer() {
        Engine->Enable2D(true);
        Engine->RenderSettings->SetAddBlend(true);
        Textures->SetTex(Texture, false);
        Engine->SetColor(1.0f, 1.0f, 1.0f);
        Engine->RectT(-10, -5, W + 7, H + 3);
        Engine->RenderSettings->SetAddBlend(false);
        Engine->Disable2D();
    }
    int32_t Texture = -1;
};

TEST_F(LayerCacheTest, BlitGivesThePixelsOfDrawingIntoTheFrame) {
    Engine->Clear(true, true);
    DrawLayer();
    const std::vector<uint8_t> direct = ReadScreen(W, H);

    TLayerCache cache;
    const std::vector<float> key = {1, 2, 3};
    EXPECT_FALSE(cache.Holds(key));
    ASSERT_TRUE(cache.BeginDraw(key));
    DrawLayer();
    cache.EndDraw();
    // Whatever the frame held before is replaced.
    GL.glClearColor(1, 0, 0, 1);
    Engine->Clear(true, true);
    GL.glClearColor(0, 0, 0, 0);
    EXPECT_TRUE(cache.Holds(key));
    cache.Blit();
    const std::vector<uint8_t> copied = ReadScreen(W, H);
    EXPECT_EQ(copied, direct);
    EXPECT_EQ(GL.glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(Engine->RenderSettings->Level, 0);
}

TEST_F(LayerCacheTest, HeldOnlyForItsKeyAndViewport) {
    TLayerCache cache;
    ASSERT_TRUE(cache.BeginDraw({1, 2}));
    cache.EndDraw();
    EXPECT_TRUE(cache.Holds({1, 2}));
    EXPECT_FALSE(cache.Holds({1, 2.5f}));
    EXPECT_FALSE(cache.Holds({1}));
    GL.glViewport(0, 0, W / 2, H);
    EXPECT_FALSE(cache.Holds({1, 2}));
    GL.glViewport(0, 0, W, H);
    EXPECT_TRUE(cache.Holds({1, 2}));
    cache.Invalidate();
    EXPECT_FALSE(cache.Holds({1, 2}));
    cache.Release();
    EXPECT_FALSE(cache.Holds({1, 2}));
}

TEST(LayerCacheRecorded, TheRecordingGLOffersNoFramebuffers) {
    TGLRecorder rec;
    EXPECT_FALSE(TLayerCache::Available());
    TLayerCache cache;
    EXPECT_FALSE(cache.BeginDraw({1}));
    EXPECT_TRUE(rec.Calls.empty());
}

} // namespace
