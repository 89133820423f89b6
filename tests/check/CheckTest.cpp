// velmora-check run as a program: it passes on the generated assets and fails, printing the
// first error text, on broken copies of them; its --list names files the generator wrote.
#include "scene/AssetFiles.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSystem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::string AssetDir = VELMORA_BUILD_DIR "/assets";
const std::string CheckTool = VELMORA_CHECK;

struct TRun {
    int Status = -1;
    std::string Output; // stdout and stderr together
};

// velmora-check with one argument, started directly (no shell), its output read from a pipe.
TRun RunCheck(const std::string& argument) {
    const TProgramRun run = RunProgram({CheckTool, argument}, true);
    return TRun{run.Status, run.Output};
}

// A private copy of the generated assets, removed again at the end of the test.
class BrokenAssets : public testing::Test {
  public:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(AssetDir + "/data/StarNames.txt")) << "build the assets target first";
        ASSERT_FALSE(Dir.empty());
        fs::remove_all(Dir);
        fs::copy(AssetDir, Dir, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(Dir); }
    void Truncate(const std::string& file, uintmax_t size) { fs::resize_file(Dir / file, size); }
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(Dir / file, std::ios::binary | std::ios::trunc) << text;
    }
    TScratchFolder Scratch{"check-"};
    fs::path Dir = Scratch.Path() / "assets";
};

} // namespace

TEST(VelmoraCheck, PassesOnTheGeneratedAssets) {
    const TRun run = RunCheck(AssetDir);
    EXPECT_EQ(run.Status, 0) << run.Output;
    // The scene textures and the logo; the ship skins are those the two ship models name.
    const std::string loaded = std::to_string(std::size(SceneTextures) + 1) + " textures, 3 ship skins, " +
                               std::to_string(std::size(SceneModels)) + " models";
    EXPECT_NE(run.Output.find(loaded), std::string::npos) << run.Output;
}

// scripts/check-package.sh checks the packaged data against this list.
TEST(VelmoraCheck, ListsEveryAssetFileAsAPathUnderTheAssetFolder) {
    const TRun run = RunCheck("--list");
    ASSERT_EQ(run.Status, 0) << run.Output;
    std::istringstream lines(run.Output);
    size_t count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        if (!line.empty() && line.back() == '\r') line.pop_back(); // a text line on Windows
        EXPECT_EQ(line.find('\\'), std::string::npos) << line;
        EXPECT_TRUE(fs::is_regular_file(fs::path(AssetDir) / line)) << line;
    }
    // The scene textures, the models, the logo, the star names and the music.
    EXPECT_EQ(count, std::size(SceneTextures) + std::size(SceneModels) + 3) << run.Output;
}

TEST_F(BrokenAssets, EachFaultFailsWithTheFirstErrorText) {
    struct TCase {
        const char* What;
        std::function<void(BrokenAssets&)> Break;
        const char* Expected; // part of the printed error text
    };
    const TCase cases[] = {
        {"truncated png", [](BrokenAssets& a) { a.Truncate("textures/sun.png", 300); }, "sun.png"},
        {"truncated jpeg", [](BrokenAssets& a) { a.Truncate("textures/pt4.jpg", 200); }, "pt4.jpg"},
        {"missing model", [](BrokenAssets& a) { fs::remove(a.Dir / "objects/warp.w3d"); },
         "warp.w3d\" not found"},
        {"malformed model",
         [](BrokenAssets& a) { a.Write("objects/arrow.w3d", "W3D arrow\n1\n1\nObject arrow\n9 9 9\n"); },
         "arrow.w3d"},
        {"missing ship skin", [](BrokenAssets& a) { fs::remove(a.Dir / "textures/skin1.png"); },
         "skin1.png\" not found"},
        {"missing star names", [](BrokenAssets& a) { fs::remove(a.Dir / "data/StarNames.txt"); },
         "StarNames.txt"},
        {"garbage music", [](BrokenAssets& a) { a.Write("sounds/vorlune.s3m", "not a module"); },
         "vorlune.s3m"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TearDown();
        SetUp();
        c.Break(*this);
        const TRun run = RunCheck(Dir.string());
        EXPECT_EQ(run.Status, 1) << run.Output;
        EXPECT_EQ(run.Output.rfind("velmora-check: ", 0), 0u) << run.Output;
        EXPECT_NE(run.Output.find(c.Expected), std::string::npos) << run.Output;
    }
}
