// The generated pictures and star names: the textures of the game's list (scene/AssetFiles.h),
// their formats and sizes, what the engine's loaders make of them, seamless skies and planet
// maps, sprites without dark fringes; and the generator writing exactly the listed files, the
// same bytes on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/graph/TextureSet.h"
#include "engine/model/TriModel.h"
#include "engine/types/qxTypes.h"
#include "scene/AssetFiles.h"
#include "tests/assets/AssetSupport.h"
#include "tests/support/TestSystem.h"
#include "tools/assetgen/Image.h"

using namespace assettest;

namespace {

// A listed path in the form the tests open it: "/" separated, relative to the asset folder.
std::string Slashed(std::string listed) {
    std::replace(listed.begin(), listed.end(), '\\', '/');
    return listed;
}

struct TTextureCase {
    std::string Path; // relative to the asset folder, "/" separated
    bool Alpha;       // loaded with an alpha channel by the game
    int PlanetType;   // -1 none
};

// The skins the skinned models' materials name, once each, as the game loads them.
std::vector<TTextureCase> ShipSkins() {
    std::vector<TTextureCase> skins;
    for (const TModelFile& m : SceneModels) {
        if (!m.Skinned) continue;
        TTriModel model;
        EXPECT_TRUE(model.LoadFromFile(AssetDir() + "/" + Slashed(m.File))) << m.File;
        for (int i = 0; i < model.MaterialCount; ++i) {
            const TMaterial& material = model.Materials[i];
            const std::string path = material.TextureFile(SkinFolder);
            if (material.TextureName.empty() ||
                std::any_of(skins.begin(), skins.end(),
                            [&](const TTextureCase& t) { return t.Path == path; }))
                continue;
            skins.push_back({path, material.TextureAlpha, -1});
        }
    }
    return skins;
}

// Every texture the game loads: the scene textures, the logo and the ship skins.
std::vector<TTextureCase> GameTextures() {
    std::vector<TTextureCase> list;
    for (const TTextureFile& t : SceneTextures)
        list.push_back({Slashed(t.File), t.Alpha, t.PlanetType});
    list.push_back({Slashed(LogoTexture.File), LogoTexture.Alpha, LogoTexture.PlanetType});
    for (const TTextureCase& skin : ShipSkins())
        list.push_back(skin);
    return list;
}

// The application icon's sizes.
const int IconSizes[] = {16, 32, 48, 64, 128, 256};

std::string IconPath(int size) {
    const std::string n = std::to_string(size);
    return "icons/hicolor/" + n + "x" + n + "/apps/velmora.png";
}

bool PowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

std::string TexturePath(const char* file) {
    return AssetDir() + "/textures/" + file;
}

// A picture by its path under the asset folder.
TDecoded Decode(const std::string& path) {
    const std::string file = AssetDir() + "/" + path;
    return path.ends_with(".jpg") ? DecodeJPEG(file) : DecodePNG(file);
}

// Mean absolute difference of two columns (or rows) of a picture, over RGB.
double LineDifference(const TDecoded& d, bool columns, int a, int b) {
    double sum = 0;
    int n = columns ? d.Height : d.Width;
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c)
            sum +=
                columns ? std::abs(d.At(a, i, c) - d.At(b, i, c)) : std::abs(d.At(i, a, c) - d.At(i, b, c));
    return sum / (3.0 * n);
}

double LineMean(const TDecoded& d, bool column, int index) {
    double sum = 0;
    int n = column ? d.Height : d.Width;
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c)
            sum += column ? d.At(index, i, c) : d.At(i, index, c);
    return sum / (3.0 * n);
}

} // namespace

TEST(AssetTextures, EveryListedTextureDecodesWithItsFormatAndPowerOfTwoSize) {
    const std::vector<TTextureCase> textures = GameTextures();
    EXPECT_GT(textures.size(), std::size(SceneTextures) + 1) << "no ship skins";
    for (const TTextureCase& t : textures) {
        SCOPED_TRACE(t.Path);
        TDecoded d = Decode(t.Path);
        ASSERT_GT(d.Channels, 0) << "missing or unreadable";
        EXPECT_TRUE(PowerOfTwo(d.Width) && PowerOfTwo(d.Height)) << d.Width << "x" << d.Height;
        // Pictures loaded with alpha carry it; the others are plain RGB.
        EXPECT_EQ(d.Channels, t.Alpha ? 4 : 3);
        if (t.PlanetType >= 0) {
            EXPECT_GE(d.Width, 512);
            EXPECT_EQ(d.Width, 2 * d.Height) << "equirectangular maps are twice as wide as high";
        }
    }
    TDecoded logo = DecodePNG(TexturePath("logo.png"));
    EXPECT_EQ(logo.Width, 8 * logo.Height) << "the logo quad is 0.8 W by 0.1 W";
}

TEST(AssetTextures, EngineLoaderReadsEveryTextureWithoutResamplingOrError) {
    TTextureSet set;
    for (const TTextureCase& t : GameTextures()) {
        SCOPED_TRACE(t.Path);
        ResetErrorForTesting();
        TTexture tex;
        tex.BytesPerPixel = t.Alpha ? 4 : 3;
        // The game names its files with backslashes; the loader turns them round.
        std::string listed = t.Path;
        std::replace(listed.begin(), listed.end(), '/', '\\');
        ASSERT_TRUE(set.LoadTextureData(tex, std::string(VELMORA_BUILD_DIR) + "\\assets\\" + listed));
        EXPECT_EQ(LastErrorText(), "");
        TDecoded d = Decode(t.Path);
        EXPECT_EQ(tex.Width, d.Width);
        EXPECT_EQ(tex.Height, d.Height);
        EXPECT_EQ(tex.ImageWidth, d.Width);
        EXPECT_EQ(tex.ImageHeight, d.Height);
        ASSERT_NE(tex.Data, nullptr);
        // The pixel at the centre arrives as written.
        const int x = d.Width / 2, y = d.Height / 2;
        const uint8_t* p = &tex.Data[(static_cast<size_t>(y) * tex.Width + x) * tex.BytesPerPixel];
        const bool transparent = t.Alpha && d.At(x, y, 3) == 0;
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(p[c], transparent ? 0 : d.At(x, y, c));
    }
    ResetErrorForTesting();
}

TEST(AssetTextures, SkyFacesJoinWithoutSeams) {
    TDecoded sky[3];
    for (int i = 0; i < 3; ++i) {
        sky[i] = DecodePNG(TexturePath(("back" + std::to_string(i) + ".png").c_str()));
        ASSERT_EQ(sky[i].Channels, 3);
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TDecoded& d = sky[i];
        // Side faces meet side faces of the same picture: its left edge continues its right.
        double wrap = LineDifference(d, true, 0, d.Width - 1);
        double step = LineDifference(d, true, d.Width / 2, d.Width / 2 + 1);
        EXPECT_LE(wrap, std::max(1.0, 1.5 * step)) << "left and right edges differ";
        // Top and bottom edges are the common faint floor, which back0 (top and bottom
        // faces) shows on all four of its edges.
        for (int edge : {0, d.Height - 1})
            EXPECT_NEAR(LineMean(d, false, edge), LineMean(sky[0], false, 0), 1.0);
    }
    for (int edge : {0, sky[0].Width - 1})
        EXPECT_NEAR(LineMean(sky[0], true, edge), LineMean(sky[0], false, 0), 1.0);
    // Three distinct skies: their average colours differ clearly.
    auto mean = [](const TDecoded& d, int c) {
        double s = 0;
        for (int y = 0; y < d.Height; y += 4)
            for (int x = 0; x < d.Width; x += 4)
                s += d.At(x, y, c);
        const int samples = d.Width / 4 * d.Height / 4;
        return s / samples;
    };
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b) {
            double dist = 0;
            for (int c = 0; c < 3; ++c)
                dist += std::abs(mean(sky[a], c) - mean(sky[b], c));
            EXPECT_GT(dist, 4.0) << "back" << a << " and back" << b << " look alike";
        }
}

TEST(AssetTextures, PlanetMapsWrapAndDiffer) {
    std::vector<std::vector<double>> colours;
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        TDecoded d = DecodeJPEG(AssetDir() + "/textures/pt" + std::to_string(i) + ".jpg");
        ASSERT_EQ(d.Channels, 3);
        double wrap = LineDifference(d, true, 0, d.Width - 1);
        double step = LineDifference(d, true, d.Width / 3, d.Width / 3 + 1);
        EXPECT_LE(wrap, 2.0 * step + 2.0) << "east and west edges do not meet";
        // The top row circles the pole within a hair's breadth: sampled on the sphere, it
        // varies far less than a row at the equator (no streaks pinched into the pole).
        auto rowRange = [&d](int y) {
            double lo = 255, hi = 0;
            for (int x = 0; x < d.Width; ++x) {
                double v = (d.At(x, y, 0) + d.At(x, y, 1) + d.At(x, y, 2)) / 3.0;
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            return hi - lo;
        };
        EXPECT_LT(rowRange(0), 0.5 * rowRange(d.Height / 2) + 8)
            << "the north pole row varies like the equator";
        std::vector<double> mean(3, 0), spread(3, 0);
        for (int y = 0; y < d.Height; y += 2)
            for (int x = 0; x < d.Width; x += 2)
                for (int c = 0; c < 3; ++c)
                    mean[c] += d.At(x, y, c);
        for (double& m : mean)
            m /= (d.Width / 2.0) * (d.Height / 2.0);
        colours.push_back(mean);
    }
    // No two planet types share an average colour.
    for (size_t a = 0; a < colours.size(); ++a)
        for (size_t b = a + 1; b < colours.size(); ++b) {
            double dist = 0;
            for (int c = 0; c < 3; ++c)
                dist += std::abs(colours[a][c] - colours[b][c]);
            EXPECT_GT(dist, 12.0) << "pt" << a << " and pt" << b;
        }
}

TEST(AssetTextures, SoftSpritesFadeToNothingWithoutDarkFringes) {
    // Drawn additively: black is transparent, so their borders are black.
    for (const char* file : {"glow0.png", "star.png", "warptarget.png", "button.png", "logo.png"}) {
        SCOPED_TRACE(file);
        TDecoded d = DecodePNG(TexturePath(file));
        ASSERT_EQ(d.Channels, 3);
        int worst = 0;
        for (int x = 0; x < d.Width; ++x)
            for (int c = 0; c < 3; ++c)
                worst = std::max({worst, d.At(x, 0, c), d.At(x, d.Height - 1, c)});
        for (int y = 0; y < d.Height; ++y)
            for (int c = 0; c < 3; ++c)
                worst = std::max({worst, d.At(0, y, c), d.At(d.Width - 1, y, c)});
        EXPECT_LE(worst, 2);
    }
    // Drawn with alpha: transparent at the border, and their faint pixels are
    // bright, so filtering towards the transparent ones does not darken the edge.
    for (const char* file : {"sun.png", "focus.png", "focus2.png"}) {
        SCOPED_TRACE(file);
        TDecoded d = DecodePNG(TexturePath(file));
        ASSERT_EQ(d.Channels, 4);
        for (int x = 0; x < d.Width; ++x)
            EXPECT_EQ(d.At(x, 0, 3), 0);
        int darkest = 255;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x)
                if (d.At(x, y, 3) > 0 && d.At(x, y, 3) < 128)
                    darkest = std::min(darkest, std::min({d.At(x, y, 0), d.At(x, y, 1), d.At(x, y, 2)}));
        EXPECT_GE(darkest, 200) << "a faint edge pixel is dark and would fringe";
    }
}

TEST(AssetTextures, ButtonIconsAreOpaqueDiscsWithClearCorners) {
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        TDecoded d = DecodePNG(AssetDir() + "/textures/button" + std::to_string(i) + ".png");
        ASSERT_EQ(d.Channels, 4);
        EXPECT_EQ(d.At(0, 0, 3), 0);
        EXPECT_EQ(d.At(d.Width - 1, d.Height - 1, 3), 0);
        // The symbol: a good share of pure white, fully opaque pixels inside the disc.
        int white = 0;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x)
                if (d.At(x, y, 3) == 255 && d.At(x, y, 0) == 255 && d.At(x, y, 2) == 255) ++white;
        EXPECT_GT(white, d.Width * d.Height / 20);
    }
}

TEST(AssetIcon, EveryHicolorSizeIsARoundEmblemOnAClearGroundWithABrightShip) {
    for (int size : IconSizes) {
        SCOPED_TRACE(size);
        TDecoded d = DecodePNG(AssetDir() + "/" + IconPath(size));
        ASSERT_EQ(d.Channels, 4);
        ASSERT_EQ(d.Width, size);
        ASSERT_EQ(d.Height, size);
        for (int c : {0, size - 1}) {
            EXPECT_EQ(d.At(c, 0, 3), 0);
            EXPECT_EQ(d.At(c, size - 1, 3), 0);
        }
        // Legible at every size: a solid disc holding both bright ship pixels and dark space.
        int opaque = 0, bright = 0, dark = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                if (d.At(x, y, 3) != 255) continue;
                ++opaque;
                int luma = (d.At(x, y, 0) * 3 + d.At(x, y, 1) * 6 + d.At(x, y, 2)) / 10;
                bright += luma > 200;
                dark += luma < 60;
            }
        EXPECT_GT(opaque, size * size * 6 / 10);
        EXPECT_GT(bright, size * size / 12);
        EXPECT_GT(dark, size * size / 8);
    }
}

TEST(AssetStarNames, AtLeast120DistinctReadableNames) {
    std::ifstream in(AssetDir() + "/data/StarNames.txt");
    ASSERT_TRUE(in.good());
    std::set<std::string> names;
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(line.find('\r'), std::string::npos);
        for (char c : line)
            EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(c)) || c == ' ') << line;
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(line[0]))) << line;
        names.insert(line);
    }
    EXPECT_GE(lines, 120);
    EXPECT_EQ(names.size(), static_cast<size_t>(lines)) << "a name repeats";
}

// The generator writes exactly the files the game's list names, the skins its models name and
// the icon sizes, the same bytes on every run.
TEST(AssetGenerator, WritesTheListedFilesWithTheSameBytesOnEveryRun) {
    namespace fs = std::filesystem;
    // A second run into the test's own folder of the build tree.
    const fs::path again = fs::absolute("assets-again");
    fs::remove_all(again);
    const std::string out = again.string();
    ASSERT_EQ(RunProgram({VELMORA_ASSETGEN, out}, false).Status, 0);
    std::set<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(again)) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), again);
        SCOPED_TRACE(rel.string());
        EXPECT_TRUE(ReadFileBytes(entry.path().string()) ==
                    ReadFileBytes((fs::path(AssetDir()) / rel).string()));
        written.insert(rel.generic_string());
    }
    std::set<std::string> expected;
    for (const char* file : AssetFilePaths)
        expected.insert(Slashed(file));
    for (const TTextureCase& skin : ShipSkins())
        expected.insert(skin.Path);
    for (int size : IconSizes)
        expected.insert(IconPath(size));
    auto notIn = [](const std::set<std::string>& a, const std::set<std::string>& b) {
        std::string names;
        for (const std::string& name : a)
            if (!b.contains(name)) names += " " + name;
        return names;
    };
    EXPECT_EQ(notIn(expected, written), "") << "listed but not written";
    EXPECT_EQ(notIn(written, expected), "") << "written but not listed";
    fs::remove_all(again);
}

// A write that fails (here: a full disk) is reported, not taken for a written file.
TEST(AssetGenerator, PictureWritersReportAFailedWrite) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const assetgen::TImage picture(64, 32, assetgen::Rgb(0.2, 0.4, 0.6));
    EXPECT_FALSE(assetgen::SaveJPEG(picture, "/dev/full", 90));
    EXPECT_FALSE(assetgen::SavePNG(picture, "/dev/full", false));
}
