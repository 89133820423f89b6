// Start-up failures: the first error text in a message box and on standard error, the timer
// off, a clean close.
#include "tests/support/AppTestSupport.h"

#include "engine/gl/qxGL.h"
#include "engine/gl/shaders/ShaderGL.h"
#include "engine/types/qxTypes.h"
#include "game/GameUnit.h"
#include "platform/audio/AudioLib.h"
#include "tests/support/SystemFacts.h"
#include "tests/support/TestSystem.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {
// Makes start-up or a running frame fail in a chosen way, then checks what the user is told and
// whether the timer still runs. Each test sets up its fault first, because CreateForm loads the
// assets and opens the audio, then reads Messages, the timer and Game. Faults come from a deleted
// or overwritten asset, the SDL_AUDIODRIVER variable, the audio driver override or a direct
// SetError.
struct FailureCase {
    const char* name;
    const char* removeFile; // relative to the asset folder, "" for none
    const char* expected;   // part of the message box text
};
} // namespace

class StartupFailure : public AppTest, public ::testing::WithParamInterface<FailureCase> {};

namespace {
// A shader path that did not start: its one text also on standard error, no GL window left
// behind, the choice of path open again, the game never started; then a clean close.
void ExpectTheShaderPathEndedInTheBox(const std::string& message, TForm1& form, const std::string& err) {
    EXPECT_NE(err.find(message + "\n"), std::string::npos) << err;
    EXPECT_EQ(Engine->Control, nullptr);
    EXPECT_EQ(Engine->Path(), TRenderer::Automatic);
    EXPECT_FALSE(form.Timer1.Enabled());
    EXPECT_FALSE(Game);
    form.Close();
}
} // namespace

TEST_P(StartupFailure, ShowsTheFirstErrorAndStaysIdle) {
    const FailureCase& c = GetParam();
    if (*c.removeFile) fs::remove(AssetDir / c.removeFile);
    ::testing::internal::CaptureStderr();
    CreateForm();
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Fatal on purpose: the lines below index Messages[0], which must not happen on an empty list.
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find(c.expected), std::string::npos) << Messages[0];
    // The box's text on standard error too, once, as the box shows it.
    const std::string line = Messages[0] + "\n";
    EXPECT_NE(err.find(line), std::string::npos) << err;
    // Equal first and last positions mean exactly one occurrence. Both would also be equal if the
    // text were absent, so this relies on the check before it.
    EXPECT_EQ(err.find(line), err.rfind(line)) << err;
    EXPECT_FALSE(Form->Timer1.Enabled());
    Form->Close();
    EXPECT_FALSE(Game);
}

INSTANTIATE_TEST_SUITE_P(
    Assets, StartupFailure,
    ::testing::Values(
        FailureCase{"texture", "textures/star.png", "[AddTexture2] File \"textures/star.png\" not found."},
        FailureCase{"model", "objects/planet.w3d", "[TriModel] File \"objects/planet.w3d\" not found."},
        FailureCase{"music", "sounds/vorlune.s3m", "[BassSound] File \"sounds/vorlune.s3m\" not found."},
        FailureCase{"names", "data/StarNames.txt", "StarNames.txt"}),
    [](const ::testing::TestParamInfo<FailureCase>& c) { return std::string(c.param.name); });

// The shader path asked for where no GL 3.3 core or GL ES 3.0 context can be had (Mesa told to
// offer GL 2.1 and GL ES 2.0 at most): the start ends in the box, with no GL window left behind
// and the game never started.
TEST_F(AppTest, ShaderPathThatCannotStartEndsInTheBox) {
    if (!GLOffersCoreAndES) GTEST_SKIP() << "the system's GL has no GL ES contexts to refuse";
    SetEnv("MESA_GL_VERSION_OVERRIDE", "2.1");
    SetEnv("MESA_GLES_VERSION_OVERRIDE", "2.0");
    SetRenderer(TRenderer::Shaders);
    ::testing::internal::CaptureStderr();
    CreateForm();
    const std::string err = ::testing::internal::GetCapturedStderr();
    SetRenderer(TRenderer::Automatic);
    UnsetEnv("MESA_GL_VERSION_OVERRIDE");
    UnsetEnv("MESA_GLES_VERSION_OVERRIDE");
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_TRUE(Messages[0].starts_with("[CreateGLWindow] No GL context for the shader path: "))
        << Messages[0];
    EXPECT_NE(Messages[0].find("GL ES 3.0"), std::string::npos) << Messages[0];
    ExpectTheShaderPathEndedInTheBox(Messages[0], *Form, err);
}

// The shader path on a context that has it, its programs not building (a fault the test puts
// into every fragment shader): the start ends in the box with the layer's reason, the
// compiler's log on standard error, no GL window left behind and the game never started.
TEST_F(AppTest, ShaderPathWhoseProgramsDoNotBuildEndsInTheBox) {
    SetShaderSourceHookForTesting([](uint64_t, GLenum stage, std::string& source) {
        if (stage == GL_FRAGMENT_SHADER) source += "\nnot a line of GLSL\n";
    });
    SetRenderer(TRenderer::Shaders);
    ::testing::internal::CaptureStderr();
    CreateForm();
    const std::string err = ::testing::internal::GetCapturedStderr();
    SetRenderer(TRenderer::Automatic);
    SetShaderSourceHookForTesting(nullptr);
    ASSERT_EQ(Messages.size(), 1u);
    if (Messages[0].starts_with("[CreateGLWindow] No GL context for the shader path: "))
        GTEST_SKIP() << Messages[0];
    EXPECT_TRUE(
        Messages[0].starts_with("[CreateGLWindow] The shader path could not start on a GL 3.3 core context: "
                                "ShaderGL: the fragment shader of program 0x"))
        << Messages[0];
    EXPECT_TRUE(Messages[0].ends_with(" does not compile (the compiler's log is on standard error)"))
        << Messages[0];
    const size_t log = err.find(" does not compile:\n");
    ASSERT_NE(log, std::string::npos) << err;
    EXPECT_NE(err.find("error", log), std::string::npos) << "no log from the compiler: " << err;
    ExpectTheShaderPathEndedInTheBox(Messages[0], *Form, err);
}

TEST_F(AppTest, BrokenPictureIsReportedByItsLoader) {
    {
        std::FILE* f = std::fopen("textures/pt3.jpg", "wb");
        ASSERT_TRUE(f);
        std::fputs("not a jpeg", f);
        ASSERT_EQ(std::fclose(f), 0);
    }
    CreateForm();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("pt3.jpg"), std::string::npos) << Messages[0];
    EXPECT_FALSE(Form->Timer1.Enabled());
}

TEST_F(AppTest, NoAudioDeviceStopsBeforeTheAssets) {
    SetEnv("SDL_AUDIODRIVER", "no-such-driver");
    CreateForm();
    SetEnv("SDL_AUDIODRIVER", "dummy");
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Error initializing BASS audio!");
    EXPECT_FALSE(Form->Timer1.Enabled());
    EXPECT_TRUE(Game);
    EXPECT_EQ(Engine->FontCount, 0);
    Form->Close();
}

TEST_F(AppTest, WithoutASoundDeviceTheGameStartsSilently) {
    // No driver asked for, and none of those tried opens a device.
    UnsetEnv("SDL_AUDIODRIVER");
    AudSetOutputDriversForTesting("no-such-driver");
    ::testing::internal::CaptureStderr();
    CreateForm();
    const std::string err = ::testing::internal::GetCapturedStderr();
    AudSetOutputDriversForTesting(nullptr);
    SetEnv("SDL_AUDIODRIVER", "dummy");
    EXPECT_TRUE(Messages.empty()) << Messages.front();
    EXPECT_EQ(err, "Velmora: no sound device; playing without sound.\n");
    EXPECT_TRUE(Form->Timer1.Enabled());
    EXPECT_EQ(LastErrorText(), "");
    Frames(3);
    EXPECT_TRUE(Engine->CanRender());
}

TEST_F(AppTest, ErrorWhileRunningStopsTheTimerAndShowsOnce) {
    CreateForm();
    ASSERT_TRUE(Form->Timer1.Enabled());
    Frames(2);
    SetError("something broke");
    // Timer events stop coming once the timer is off.
    for (int i = 0; i < 3 && Form->Timer1.Enabled(); ++i)
        Form->Timer1Timer();
    EXPECT_FALSE(Form->Timer1.Enabled());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "something broke");
}

TEST_F(AppTest, ClosingTwiceAndDestroyingIsClean) {
    CreateForm();
    Frames(3);
    Form->Close();
    // Repeats the close on a form already closed; the reset below then destroys it.
    Form->Close();
    EXPECT_FALSE(Game);
    EXPECT_TRUE(MessageLog.empty());
    Form.reset();
}
