// An error when no message box can be shown (at start-up, or a shader program that does not
// build in play): the text is drawn in the game's own window (and still goes to standard error);
// when the box works, the window stays black.
#include "tests/support/AppTestSupport.h"

#include "app/ErrorScreen.h"
#include "engine/gl/qxGL.h"
#include "engine/gl/shaders/ShaderGL.h"
#include "engine/gl/shaders/ShaderPrograms.h"
#include "platform/window/WindowMessage.h"

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// The system's box replaced for one test: it records the texts and answers shown or failed.
struct TFakeBox {
    explicit TFakeBox(bool shows) {
        SetSystemMessageBoxForTesting([this, shows](const std::string& text) {
            Texts.push_back(text);
            return shows;
        });
    }
    ~TFakeBox() { SetSystemMessageBoxForTesting(nullptr); }
    std::vector<std::string> Texts;
};

// Pixels of a brightness (mean of the channels) at least min.
int CountBright(const std::vector<uint8_t>& rgb, int min) {
    int n = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        n += (rgb[i] + rgb[i + 1] + rgb[i + 2]) / 3 >= min;
    return n;
}
} // namespace

// A start that stops at a missing texture, through the real path: the system's box (here a
// fake that shows or fails), then the window. Leaves the idle window drawn again, as on an
// expose, for Screen.
class ErrorScreen : public AppTest {
  protected:
    void FailedStart(TFakeBox& box) {
        fs::remove(AssetDir / "textures/star.png");
        SetMessageBoxHandler(nullptr);
        ::testing::internal::CaptureStderr();
        CreateForm();
        Err = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(Engine->Control) << "no GL window: " << LastErrorText();
        ASSERT_EQ(box.Texts.size(), 1u);
        EXPECT_NE(box.Texts[0].find("textures/star.png"), std::string::npos) << box.Texts[0];
        EXPECT_NE(Err.find(box.Texts[0] + "\n"), std::string::npos) << Err;
        EXPECT_FALSE(Form->Timer1.Enabled());
        Form->FormPaint();
    }
    std::string Err;
};

TEST_F(ErrorScreen, NoBoxTheWindowShowsTheText) {
    TFakeBox box(false);
    FailedStart(box);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(ErrorScreenText(), box.Texts[0]);
    const std::vector<uint8_t> rgb = Screen();
    SaveShot("error-screen");
    // A dark blue page, not black, with light letters on it.
    const int W = Form->ClientWidth(), H = Form->ClientHeight();
    EXPECT_GT(Brightness(rgb, 0, 0, W, H), 20.0);
    EXPECT_GT(CountBright(rgb, 200), 200);
    Form->Close();
    EXPECT_TRUE(ErrorScreenText().empty());
}

TEST_F(ErrorScreen, WithABoxTheWindowStaysBlack) {
    TFakeBox box(true);
    FailedStart(box);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(ErrorScreenText().empty());
    const std::vector<uint8_t> rgb = Screen();
    EXPECT_LT(Brightness(rgb, 0, 0, Form->ClientWidth(), Form->ClientHeight()), 1.0);
}

// On the shader path, a program first needed in play that does not build (fog on, which the
// game never asks for, with every fogged program broken by the test): the next frame stops the
// game, and with no box the window shows the layer's text.
TEST_F(ErrorScreen, AProgramThatDoesNotBuildInPlayIsShownInTheWindow) {
    SetRenderer(TRenderer::Shaders);
    StartGame();
    SetRenderer(TRenderer::Automatic);
    ASSERT_FALSE(HasFatalFailure());
    if (Engine->Path() != TRenderer::Shaders) GTEST_SKIP() << "no context for the shader path";
    Frames(2);
    TFakeBox box(false);
    SetMessageBoxHandler(nullptr);
    SetShaderSourceHookForTesting([](uint64_t key, GLenum stage, std::string& source) {
        if (stage == GL_FRAGMENT_SHADER && TShaderKey::Unpack(key).Fog != TShaderKey::NoFog)
            source += "\nnot a line of GLSL\n";
    });
    ::testing::internal::CaptureStderr();
    GL.glEnable(GL_FOG);
    GL.glBegin(GL_TRIANGLES);
    GL.glVertex3f(0, 0, -10);
    GL.glVertex3f(1, 0, -10);
    GL.glVertex3f(0, 1, -10);
    GL.glEnd();
    GL.glDisable(GL_FOG);
    Frames(1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    SetShaderSourceHookForTesting(nullptr);
    EXPECT_FALSE(Form->Timer1.Enabled());
    ASSERT_EQ(box.Texts.size(), 1u) << err;
    EXPECT_TRUE(box.Texts[0].starts_with("[ShaderGL] The fragment shader of program 0x")) << box.Texts[0];
    EXPECT_NE(err.find(box.Texts[0] + "\n"), std::string::npos) << err;
    EXPECT_EQ(ErrorScreenText(), box.Texts[0]);
    Form->FormPaint();
    const std::vector<uint8_t> rgb = Screen();
    const int W = Form->ClientWidth(), H = Form->ClientHeight();
    EXPECT_GT(Brightness(rgb, 0, 0, W, H), 20.0);
    EXPECT_GT(CountBright(rgb, 200), 200);
}
