// The same pictures on both paths: every scene of the scene table and the start-up error screen
// drawn on the GL 1.x path and on the shader path in one run and compared. Both pictures and
// their difference go to the test pictures' paths/ folder for a person to look at.
#include "app/ErrorScreen.h"
#include "engine/gl/qxGL.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/Scenes.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A pixel differs when one of its channels is more than this many levels off ...
constexpr int MostLevelsOff = 16;
// ... and at most this share of a picture's pixels may differ.
constexpr double MostPixelsDiffering = 0.005;

// The renderer set for the scope of one picture; the environment's choice back after it.
class TRendererFor {
  public:
    explicit TRendererFor(TRenderer renderer) { SetRenderer(renderer); }
    ~TRendererFor() { SetRenderer(TRenderer::Automatic); }
    TRendererFor(const TRendererFor&) = delete;
    TRendererFor& operator=(const TRendererFor&) = delete;
};

// The differing pixels of two pictures of one size, and a picture of the difference: red where
// a pixel differs, elsewhere grey as bright as eight times its largest channel's difference.
struct TDifference {
    int Differing = 0;
    std::vector<uint8_t> Rgb;
};
TDifference Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    TDifference d;
    d.Rgb.resize(a.size());
    for (size_t i = 0; i + 2 < a.size() && i + 2 < b.size(); i += 3) {
        int most = 0;
        for (size_t c = 0; c < 3; ++c)
            most = std::max(most, std::abs(int(a[i + c]) - int(b[i + c])));
        const bool differs = most > MostLevelsOff;
        d.Differing += differs;
        const auto grey = uint8_t(std::min(255, most * 8));
        d.Rgb[i] = differs ? 255 : grey;
        d.Rgb[i + 1] = differs ? 0 : grey;
        d.Rgb[i + 2] = differs ? 0 : grey;
    }
    return d;
}

const char* const ErrorScreenName = "error-screen";

// What the tests compare: every scene of the table, then the error screen.
std::vector<std::string> PictureNames() {
    std::vector<std::string> names;
    for (const TScene& s : Scenes())
        names.emplace_back(s.Name);
    names.emplace_back(ErrorScreenName);
    return names;
}

class PathPictures : public SceneTest, public ::testing::WithParamInterface<std::string> {
  protected:
    // The picture of what the test compares on that path; empty when the form did not start
    // or (the error screen) has no GL window.
    TShot Shot(TRenderer renderer) {
        const TRendererFor path(renderer);
        if (GetParam() != ErrorScreenName) return SceneShot(*FindScene(GetParam()));
        // A start that stops at a missing texture, its text drawn in the window.
        ResetForRun();
        Messages.clear();
        CreateForm();
        TShot shot;
        if (Engine->Control && !Messages.empty()) {
            SetErrorScreenText(Messages.front());
            shot.Width = Form->ClientWidth();
            shot.Height = Form->ClientHeight();
            DrawErrorScreen(shot.Width, shot.Height);
            GL.glFinish();
            shot.Rgb = ReadScreen(shot.Width, shot.Height);
            SetErrorScreenText("");
        }
        Form->Close();
        Form.reset();
        return shot;
    }
};

} // namespace

TEST_P(PathPictures, LookTheSameOnBothPaths) {
    if (GetParam() == ErrorScreenName) fs::remove(AssetDir / "textures/star.png");
    const TShot gl1 = Shot(TRenderer::GL1);
    ASSERT_FALSE(gl1.Rgb.empty()) << "the GL 1.x path did not draw: " << LastErrorText();
    const TShot shaders = Shot(TRenderer::Shaders);
    ASSERT_FALSE(shaders.Rgb.empty()) << "the shader path did not draw: " << LastErrorText();
    ASSERT_EQ(shaders.Width, gl1.Width);
    ASSERT_EQ(shaders.Height, gl1.Height);

    const TDifference d = Compare(gl1.Rgb, shaders.Rgb);
    const fs::path dir = fs::path(VELMORA_TEST_PICTURES) / "paths";
    fs::create_directories(dir);
    const std::string base = (dir / GetParam()).string();
    EXPECT_TRUE(WritePNG(base + "-gl1.png", gl1.Width, gl1.Height, gl1.Rgb));
    EXPECT_TRUE(WritePNG(base + "-shaders.png", gl1.Width, gl1.Height, shaders.Rgb));
    EXPECT_TRUE(WritePNG(base + "-difference.png", gl1.Width, gl1.Height, d.Rgb));
    const int pixels = gl1.Width * gl1.Height;
    EXPECT_LE(d.Differing, int(MostPixelsDiffering * pixels))
        << d.Differing << " of " << pixels << " pixels differ by more than " << MostLevelsOff
        << " levels: see " << base << "-difference.png";
}

// Named for ctest -R shaders: these tests draw on the shader path.
INSTANTIATE_TEST_SUITE_P(shaders, PathPictures, ::testing::ValuesIn(PictureNames()),
                         [](const ::testing::TestParamInfo<std::string>& p) {
                             std::string name = p.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });
