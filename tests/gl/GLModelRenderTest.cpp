// A textured model compiled to a display list and drawn on the offscreen Mesa context; the
// render is written to the build's test-pictures/model-render.png for a person to look at.
#include "engine/gl/GLModel.h"
#include "engine/gl/qxGL.h"
#include "tests/support/GLTestSupport.h"
#include "tests/model/CheckerTexture.h"
#include "tests/model/ModelFixtures.h"

namespace {

// A cube: four textured sides (material 0) and a plain red top and bottom (material 1).
std::string CubeW3D() {
    // Faces share no corners, so face f owns vertices 4f to 4f + 3. Rows run in the order of
    // normals below, the four sides first, and each goes counter-clockwise seen from outside.
    const char* corners[6][4] = {{"-100 -100 100", "100 -100 100", "100 100 100", "-100 100 100"},
                                 {"100 -100 -100", "-100 -100 -100", "-100 100 -100", "100 100 -100"},
                                 {"100 -100 100", "100 -100 -100", "100 100 -100", "100 100 100"},
                                 {"-100 -100 -100", "-100 -100 100", "-100 100 100", "-100 100 -100"},
                                 {"-100 100 100", "100 100 100", "100 100 -100", "-100 100 -100"},
                                 {"-100 -100 -100", "100 -100 -100", "100 -100 100", "-100 -100 100"}};
    const char* normals[6] = {"0 0 1", "0 0 -1", "1 0 0", "-1 0 0", "0 1 0", "0 -1 0"};
    // 24 corners, 6 normals and 6 faces: these counts must match what the loops below write.
    std::string t = "cube\n1\n2\nObject\n24 6 6\n0 0 0\n";
    for (auto& face : corners)
        for (const char* c : face)
            t += std::string(c) + "\n";
    for (const char* n : normals)
        t += std::string(n) + "\n";
    for (int f = 0; f < 6; ++f) {
        const int v = f * 4;
        // Face 5, for example, becomes "1 4 0 20 21 22 23": material 1, then its four corners.
        t += std::string(f < 4 ? "0" : "1") + " 4 0 " + std::to_string(v) + " " + std::to_string(v + 1) +
             " " + std::to_string(v + 2) + " " + std::to_string(v + 3) + "\n";
        // All four corners take the face's own normal, which keeps each side evenly shaded.
        t += std::to_string(f) + " " + std::to_string(f) + " " + std::to_string(f) + " " + std::to_string(f) +
             "\n";
        t += "0 1 1 1 1 0 0 0\n";
    }
    // Faces refer to materials by position, so the sides must come before the caps.
    t += "sides\ncrate.png\n1 10\n\n1 1 1\n0 0 0\n";
    t += "caps\n\n1 10\n\n0.9 0.1 0.1\n0 0 0\n";
    return t;
}

class GLModelPixels : public GLModuleTest {};

TEST_F(GLModelPixels, TexturedModelDrawsFromItsDisplayList) {
    constexpr int W = 320, H = 240;
    OpenWindow(W, H);
    ASSERT_TRUE(Engine->Initialized());
    WriteChecker("crate.png");
    // Declared outside the block because it has to outlive the model it is made from.
    std::unique_ptr<TDisplayList> list;
    {
        TGLModel model;
        ASSERT_TRUE(model.LoadFromFile(WriteFixture("cube.w3d", CubeW3D()))) << LastErrorText();
        ASSERT_EQ(model.GroupCount, 2);
        model.LoadTextures(FixtureDir());
        ASSERT_EQ(LastErrorText(), "");
        model.MakeDisplayList(list);
    } // the list keeps the geometry and the texture
    Engine->Lighting(true);
    // Without depth testing, faces drawn later, such as the bottom, would paint over nearer ones.
    Engine->RenderSettings->SetDepthTest(true);
    Engine->Clear(true, true);
    GL.glMatrixMode(GL_MODELVIEW);
    GL.glLoadIdentity();
    GL.glTranslatef(0, 0, -5);
    // The last call acts on the vertices first: the cube turns 35 degrees, then tips its top
    // towards the viewer, then moves back.
    GL.glRotatef(25, 1, 0, 0);
    GL.glRotatef(35, 0, 1, 0);
    list->CallList();
    GL.glFinish();
    const auto rgb = ReadScreen(W, H);
    const std::string dir = PathPictureFolder(VELMORA_TEST_PICTURES);
    const std::string out = dir + "/model-render.png";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(WritePNG(out, W, H, rgb));
    EXPECT_EQ(GL.glGetError(), GLenum(GL_NO_ERROR));
    // Orange and blue texels on the sides, red on the top, black around.
    int orange = 0, blue = 0, red = 0;
    // Three bytes per pixel.
    for (size_t i = 0; i < rgb.size(); i += 3) {
        const int r = rgb[i], g = rgb[i + 1], b = rgb[i + 2];
        // The tests cannot overlap: orange needs green above 60, red needs it below 40, and blue
        // needs red below 40. The cap colour at full strength is about 230, 26, 26.
        if (r > 120 && g > 60 && b < 40 && g < r) ++orange;
        if (b > 60 && r < 40) ++blue;
        if (r > 120 && g < 40 && b < 40) ++red;
    }
    EXPECT_GT(orange, 1000);
    EXPECT_GT(blue, 1000);
    EXPECT_GT(red, 500);
    // The first pixel is a corner of the picture, outside the cube, so it still shows the clear
    // colour.
    const uint8_t* corner = &rgb[0];
    EXPECT_EQ(corner[0] + corner[1] + corner[2], 0);
}

} // namespace
