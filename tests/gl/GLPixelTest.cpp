// GLPixelTest.cpp -- drawing on the real offscreen Mesa context: text, textured quads,
// picking, and a render written to a PNG for a person to look at.
#include "tests/support/GLTestSupport.h"

#include <cmath>

namespace {

// Draws through the engine on an offscreen 320 x 240 context and judges the result by the colours
// read back. The fixture opens the window. A drawing test then clears, works between Enable2D and
// Disable2D, and only afterwards takes the frame with ReadScreen. The returned bytes are RGB
// triples whose row 0 is y = 0 of the 2D coordinates, so the same x and y serve for drawing and
// for checking. Picking is tested through the matrices alone, with no pixels read.
constexpr int W = 320, H = 240;

class GLPixels : public GLModuleTest {
  protected:
    // The base set-up has to run before the window opens. A failed assertion here is fatal, so the
    // test body is not run without an initialized engine.
    void SetUp() override {
        GLModuleTest::SetUp();
        OpenWindow(W, H);
        ASSERT_TRUE(Engine->Initialized());
    }
    // Gives the largest channel value in the rectangle from (x0, y0) up to but excluding (x1, y1),
    // clipped to the image. A result of 0 therefore means wholly black, but an empty rectangle
    // gives 0 too.
    static int Brightest(const std::vector<uint8_t>& rgb, int x0, int y0, int x1, int y1) {
        int best = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, H); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, W); ++x)
                for (int k = 0; k < 3; ++k)
                    best = std::max<int>(best, rgb[(size_t(y) * W + x) * 3 + k]);
        return best;
    }
    // The point must lie inside the image, as nothing is clipped here. For (116, 76) the triple
    // starts at byte (76 * 320 + 116) * 3 = 73308.
    static std::array<int, 3> At(const std::vector<uint8_t>& rgb, int x, int y) {
        const uint8_t* p = &rgb[(size_t(y) * W + x) * 3];
        return {p[0], p[1], p[2]};
    }
    // A 2 x 2 RGBA texture: red, green on top; blue, white below.
    int32_t Quadrants() {
        std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        int32_t i = AddPixelSlot("quadrants", 2, 2, 4, px);
        // The filter is taken at upload, so it is set just for this texture: nearest keeps the
        // quadrants flat when two texels are stretched over many pixels. Linear is put back for
        // later uploads.
        Textures->Filter = GL_NEAREST;
        Textures->Upload2D(Textures->Items[i]);
        Textures->Filter = GL_LINEAR;
        return i;
    }
};

} // namespace

TEST_F(GLPixels, DefaultFontTextLandsWhereDrawn) {
    Engine->CreateDefaultFont();
    ASSERT_EQ(LastErrorText(), "");
    Engine->Clear(true, true);
    Engine->Enable2D(true);
    Engine->SetColor(1, 1, 1);
    Engine->SetFont(0);
    TQXFont& f = *Engine->Fonts[0];
    const std::string text = "Velmora 1234";
    f.Draw(text, 0, 40, 100);
    Engine->Disable2D();
    auto rgb = ReadScreen(W, H);
    const int tw = f.TextWidth(text);
    // A font without widths would shrink the box to almost nothing and make the checks below
    // meaningless, so the test ends here in that case.
    ASSERT_GT(tw, 30);
    EXPECT_GT(Brightest(rgb, 40, 100, 40 + tw + 1, 100 + f.CellHeight), 200);
    // Nothing outside the text's box.
    EXPECT_EQ(Brightest(rgb, 0, 0, W, 99), 0);
    EXPECT_EQ(Brightest(rgb, 0, 100 + f.CellHeight, W, H), 0);
    // The text's box includes column 40 + tw, one past the measured width, so the dark strip on
    // the right begins at 41 + tw.
    EXPECT_EQ(Brightest(rgb, 41 + tw, 0, W, H), 0);
    EXPECT_EQ(Brightest(rgb, 0, 0, 40, H), 0);
    EXPECT_EQ(GL.glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLPixels, TexturedQuadLandsWhereDrawn) {
    int32_t t = Quadrants();
    Engine->Clear(true, true);
    Engine->Enable2D(true);
    Engine->SetColor(1, 1, 1);
    Textures->SetTex(t, false);
    Engine->RectT(100, 60, 164, 124);
    Engine->Disable2D();
    auto rgb = ReadScreen(W, H);
    // The quad is 64 pixels wide, 32 to a texel. Samples sit in the middle of the quadrants: 100 +
    // 16 = 116 and 100 + 48 = 148 across, 60 + 16 = 76 and 60 + 48 = 108 down.
    EXPECT_EQ(At(rgb, 116, 76), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(At(rgb, 148, 76), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(At(rgb, 116, 108), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(At(rgb, 148, 108), (std::array<int, 3>{255, 255, 255}));
    // Two pixels outside the left edge at 100 and the right edge at 164, where the cleared black
    // must remain.
    EXPECT_EQ(At(rgb, 98, 76), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(At(rgb, 166, 108), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(GLPixels, RayPlaneHitFindsTheGroundPoint) {
    // Camera 10 units above the origin looking straight down, under the engine's projection.
    Engine->Perspective(false);
    // These calls change whichever matrix Perspective left selected, and the test needs that to be
    // the model-view.
    GL.glLoadIdentity();
    // The translation reaches a point first: the origin moves to (0, -10, 0), and the quarter turn
    // takes it to (0, 0, -10), straight ahead of the eye.
    GL.glRotatef(90, 1, 0, 0);
    GL.glTranslatef(0, -10, 0);
    TVector3f hit;
    Engine->RayPlaneHit({0, 0, 0}, {0, 1, 0}, W / 2.0f, H / 2.0f, hit);
    EXPECT_NEAR(hit.x, 0, 1e-3);
    EXPECT_NEAR(hit.y, 0, 1e-3);
    EXPECT_NEAR(hit.z, 0, 1e-3);
    // A known ground point projected to the window comes back.
    GLdouble model[16], proj[16], wx, wy, wz;
    GLint view[4];
    GL.glGetDoublev(GL_MODELVIEW_MATRIX, model);
    GL.glGetDoublev(GL_PROJECTION_MATRIX, proj);
    GL.glGetIntegerv(GL_VIEWPORT, view);
    ASSERT_TRUE(GL.gluProject(3, 0, -2, model, proj, view, &wx, &wy, &wz));
    // gluProject counts y from the bottom of the window, and RayPlaneHit must read it the same
    // way. The point lies above the centre, so a flipped y would come back as z = 2. The centre
    // ray above cannot show this.
    Engine->RayPlaneHit({0, 0, 0}, {0, 1, 0}, float(wx), float(wy), hit);
    EXPECT_NEAR(hit.x, 3, 2e-3);
    EXPECT_NEAR(hit.y, 0, 1e-3);
    EXPECT_NEAR(hit.z, -2, 2e-3);
}

TEST_F(GLPixels, RenderOfTextQuadAndSpriteIsWrittenToAPicture) {
    Engine->CreateDefaultFont();
    int32_t quad = Quadrants();
    // A 32 x 32 arrow-like sprite: a yellow bar with a red tip, transparent elsewhere.
    std::vector<uint8_t> px(32 * 32 * 4, 0);
    for (int y = 12; y < 20; ++y)
        for (int x = 2; x < 30; ++x) {
            uint8_t* p = &px[(size_t(y) * 32 + x) * 4];
            bool tip = x >= 24;
            p[0] = 255, p[1] = tip ? 0 : 220, p[2] = 0, p[3] = 255;
        }
    int32_t sprite = AddPixelSlot("sprite", 32, 32, 4, px);
    Textures->Upload2D(Textures->Items[sprite]);

    GL.glClearColor(0.05f, 0.05f, 0.15f, 1);
    Engine->Clear(true, true);
    Engine->Enable2D(true);
    Engine->SetColor(1, 1, 1);
    Engine->SetFont(0);
    TQXFont& f = *Engine->Fonts[0];
    f.Draw("Velmora rendering engine", 0, 10, 10);
    f.Draw("Default font: Arial 9 pt", 0, 10, 10 + f.LineHeight);
    Engine->SetColor(1.0f, 0.8f, 0.3f);
    f.Draw("Ships 12  Planets 3  FPS 60", 0, 10, 10 + 2 * f.LineHeight);
    Engine->SetColor(1, 1, 1);
    Textures->SetTex(quad, false);
    Engine->RectT(30, 100, 110, 180);
    Textures->SetTex(sprite, false);
    // At 96 pixels for 32 texels, a texel covers 3 pixels. The tip's columns 24 to 29 thus lie 24
    // to 42 pixels from the pivot, with their middle at 33.
    Engine->DrawRotate(0, 220, 140, 30, 0.5f, 0.5f, 96, 96);
    Engine->Disable2D();
    // The frame is read before Flip because a buffer swap may leave the back buffer undefined.
    auto rgb = ReadScreen(W, H);
    Engine->Flip();
    EXPECT_EQ(At(rgb, 50, 120), (std::array<int, 3>{255, 0, 0}));
    // The sprite's centre (yellow bar) stays at the pivot whatever the angle.
    auto centre = At(rgb, 220, 140);
    EXPECT_EQ(centre[0], 255);
    EXPECT_GT(centre[1], 200);
    // The red tip turned 30 degrees clockwise on screen (y down): right of and below the pivot.
    float tipX = 220 + 33 * std::cos(30 * 3.14159265f / 180),
          tipY = 140 + 33 * std::sin(30 * 3.14159265f / 180);
    // The sample is (248, 156) after truncation. Green below 40 tells the tip from the yellow bar,
    // whose green is 220.
    auto tip = At(rgb, int(tipX), int(tipY));
    EXPECT_EQ(tip[0], 255);
    EXPECT_LT(tip[1], 40);
    const std::string file = std::string(VELMORA_BUILD_DIR) + "/gl-render.png";
    // The checks before this are non-fatal, so the picture is still written when a colour is
    // wrong.
    EXPECT_TRUE(WritePNG(file, W, H, rgb)) << file;
}
