// The image loaders: extension dispatch, size fitting, alpha and colour-key rules, edge
// padding, and the refusal of broken or oversized files.
#include "engine/graph/TextureSet.h"

#include "platform/canvas/Canvas.h"
#include "tests/graph/ImageFixtures.h"

#include <cmath>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// Writes small pictures to a scratch folder, loads them into slots of a texture set, and compares
// sizes, pixels and error text with values worked out beforehand. The set's Options and
// TransparentColor steer scaling, padding and alpha; they must be set before a load and stay in
// force for later loads in the same test. The slot's bytes per pixel, fixed when it is added,
// decide whether alpha is stored. The error text is global and keeps its first message, so tests
// that check several messages reset it between loads.
class ImageLoaders : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetErrorForTesting();
        dir = ScratchDir();
    }

    // A slot ready for loading with the given bytes per pixel.
    TTexture& Slot(int bpp) {
        // The running count gives each slot its own name, t0, then t1, so a second call does not
        // hand back the first slot.
        std::string name = "t";
        name += std::to_string(set.Count);
        const int i = set.AddTexture2(name, "", bpp == 4);
        return set.Items[i];
    }

    static const uint8_t* Px(const TTexture& t, int x, int y) {
        // Rows are as long as the texture, not the picture: a picture 300 wide, padded to 512, has
        // its second row at pixel 512.
        return t.Data.get() + (static_cast<size_t>(y) * t.Width + x) * t.BytesPerPixel;
    }

    TTextureSet set;
    std::string dir;
};

// A picture whose pixels tell where they came from: R = x mod 256, G = x div 256, B = y.
std::vector<uint8_t> CoordinatePicture(int w, int h) {
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            // Two bytes are needed because x can pass 255: column 299 is stored as 43 and 1, and
            // 43 + 256 * 1 gives 299 back. The row has a single byte, so y must stay below 256 to
            // be told apart.
            p[0] = static_cast<uint8_t>(x & 255);
            p[1] = static_cast<uint8_t>(x >> 8);
            p[2] = static_cast<uint8_t>(y);
        }
    return rgb;
}

std::vector<uint8_t> Solid(int w, int h, std::vector<uint8_t> pixel) {
    std::vector<uint8_t> out;
    for (int i = 0; i < w * h; ++i)
        out.insert(out.end(), pixel.begin(), pixel.end());
    return out;
}

} // namespace

TEST_F(ImageLoaders, SizeRules) {
    // The flag up picks the rounding. Nearest turns 300 into 256, which is 44 away while 512 is
    // 212 away; up turns it into 512. Halfway, nearest goes up: 96 gives 128, but 95 gives 64.
    // Both stop at 4096, so 5000 shrinks even when rounding up.
    struct Case {
        uint16_t w, h;
        bool up;
        uint16_t w2, h2;
        bool changed;
    } cases[] = {
        {300, 200, false, 256, 256, true}, {300, 200, true, 512, 256, true}, {96, 95, false, 128, 64, true},
        {256, 1, false, 256, 1, false},    {5000, 2, false, 4096, 2, true},  {9000, 3, false, 4096, 4, true},
        {5000, 2, true, 4096, 2, true},    {1, 1, true, 1, 1, false},
    };
    for (const Case& c : cases) {
        uint16_t w = c.w, h = c.h;
        // No valid scale is negative, so an xs that the function leaves unset fails the check
        // below.
        float xs = -1, ys = -1;
        const bool changed = c.up ? PowerOfTwoSizeUp(w, h, xs, ys) : PowerOfTwoSizeNearest(w, h, xs, ys);
        EXPECT_EQ(w, c.w2) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.h2) << c.w << "x" << c.h;
        EXPECT_EQ(changed, c.changed) << c.w << "x" << c.h;
        // The scale maps the last target column to the last source column, 299 / 255 for 300 to
        // 256. A side of 1 would give 0 / 0, so its scale must be 0; the next check covers the
        // same for the height.
        EXPECT_FLOAT_EQ(xs, c.w2 > 1 ? float(c.w - 1) / float(c.w2 - 1) : 0.f);
        EXPECT_FALSE(std::isnan(ys));
    }
}

TEST_F(ImageLoaders, ResampledPictureFillsTheNearestPowerOfTwo) {
    ASSERT_TRUE(WritePNG(dir + "grid.png", 300, 200, 3, CoordinatePicture(300, 200)));
    TTexture& t = Slot(3);
    ASSERT_TRUE(set.LoadTextureData(t, dir + "grid.png"));
    EXPECT_EQ(t.Width, 256);
    EXPECT_EQ(t.Height, 256);
    // A scaled picture fills its texture, so the image and pattern sizes are the texture's and not
    // the file's 300 x 200.
    EXPECT_EQ(t.ImageWidth, 256);
    EXPECT_EQ(t.ImageHeight, 256);
    EXPECT_EQ(t.PatternWidth, 256);
    EXPECT_EQ(t.PatternHeight, 256);
    const float xs = 299.f / 255.f, ys = 199.f / 255.f;
    for (int y : {0, 1, 100, 255})
        for (int x : {0, 7, 128, 255}) {
            // Each target pixel copies one source pixel, with the fraction dropped and no
            // blending: x = 128 gives 128 * 299 / 255 = 150.09, so column 150.
            const int sx = static_cast<int>(float(x) * xs), sy = static_cast<int>(float(y) * ys);
            const uint8_t* p = Px(t, x, y);
            EXPECT_EQ(p[0] + 256 * p[1], sx) << x << "," << y;
            EXPECT_EQ(p[2], sy) << x << "," << y;
        }
    // The last column must reach the source's last one; a scale that comes out slightly low would
    // end at 298.
    EXPECT_EQ(Px(t, 255, 255)[0] + 256 * Px(t, 255, 255)[1], 299);
}

TEST_F(ImageLoaders, JpegSizesWithAndWithoutPadding) {
    ASSERT_TRUE(WriteJPEG(dir + "photo.jpg", 300, 200, CoordinatePicture(300, 200)));
    TTexture& a = Slot(3);
    ASSERT_TRUE(set.LoadTextureData(a, dir + "photo.jpg"));
    EXPECT_EQ(std::make_tuple(a.Width, a.Height, a.ImageWidth, a.ImageHeight),
              std::make_tuple(256, 256, 256, 256));

    // Padding keeps the picture at 300 x 200 and rounds each texture side up, to 512 x 256, where
    // scaling chose 256 x 256.
    set.Options = toPadSize;
    TTexture& b = Slot(3);
    ASSERT_TRUE(set.LoadTextureData(b, dir + "photo.jpg"));
    EXPECT_EQ(std::make_tuple(b.Width, b.Height, b.ImageWidth, b.ImageHeight),
              std::make_tuple(512, 256, 300, 200));
    EXPECT_EQ(b.PatternWidth, 300);
    // The padding repeats the right column and the bottom row; the corner repeats the corner.
    for (int y : {0, 50, 199})
        for (int x : {300, 400, 511})
            EXPECT_EQ(std::memcmp(Px(b, x, y), Px(b, 299, y), 3), 0);
    for (int x : {0, 150, 299})
        for (int y : {200, 255})
            EXPECT_EQ(std::memcmp(Px(b, x, y), Px(b, x, 199), 3), 0);
    // JPEG is lossy, so the padding is compared with the loaded edge pixels and not with the
    // values written to the file.
    EXPECT_EQ(std::memcmp(Px(b, 511, 255), Px(b, 299, 199), 3), 0);
}

TEST_F(ImageLoaders, PaddedPngKeepsThePictureUnscaled) {
    set.Options = toPadSize;
    ASSERT_TRUE(WritePNG(dir + "grid.png", 300, 200, 3, CoordinatePicture(300, 200)));
    TTexture& t = Slot(4);
    ASSERT_TRUE(set.LoadTextureData(t, dir + "grid.png"));
    for (int y : {0, 123, 199})
        for (int x : {0, 77, 299}) {
            EXPECT_EQ(Px(t, x, y)[0] + 256 * Px(t, x, y)[1], x);
            EXPECT_EQ(Px(t, x, y)[2], y);
            // The file has three channels and the slot four, so the loader has to supply an opaque
            // alpha.
            EXPECT_EQ(Px(t, x, y)[3], 255);
        }
}

TEST_F(ImageLoaders, AlphaPerFormatAndOption) {
    // Pixels: transparent red, half-transparent grey, opaque black, opaque (30, 60, 90).
    const std::vector<uint8_t> rgba = {255, 0, 0, 0, 100, 100, 100, 128, 0, 0, 0, 255, 30, 60, 90, 255};
    std::vector<uint8_t> rgb;
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    ASSERT_TRUE(WritePNG(dir + "a.png", 2, 2, 4, rgba));
    ASSERT_TRUE(WritePNG(dir + "b.png", 2, 2, 3, rgb));
    ASSERT_TRUE(WriteBMP(dir + "c.bmp", 2, 2, rgb));
    // Quality 100 keeps flat 1-pixel colours close; alpha does not depend on them here.
    ASSERT_TRUE(WriteJPEG(dir + "d.jpg", 2, 2, rgb, 100));

    // Alpha from colour is the mean of the channels, and the file's own alpha is ignored: (255 + 0
    // + 0) / 3 = 85 for red and (30 + 60 + 90) / 3 = 60 for the last pixel. With no option, a PNG
    // pixel of alpha 0 also loses its colour, so transparent red loads as four zeros.
    struct Case {
        const char* file;
        uint32_t options;
        // Pixels equal to the key become transparent. In a PNG they lose their colour too; in a
        // bitmap only the alpha changes, so keyed red stays (255, 0, 0, 0).
        TColor3b key;
        std::vector<int> expected; // RGBA of the four pixels; -1 = any
    } cases[] = {
        {"a.png", 0, {}, {0, 0, 0, 0, 100, 100, 100, 128, 0, 0, 0, 255, 30, 60, 90, 255}},
        {"a.png", toAlphaFromColor, {}, {255, 0, 0, 85, 100, 100, 100, 100, 0, 0, 0, 0, 30, 60, 90, 60}},
        {"a.png", toColorKey, {30, 60, 90}, {255, 0, 0, 255, 100, 100, 100, 255, 0, 0, 0, 255, 0, 0, 0, 0}},
        {"b.png", 0, {}, {255, 0, 0, 255, 100, 100, 100, 255, 0, 0, 0, 255, 30, 60, 90, 255}},
        {"b.png", toColorKey, {}, {255, 0, 0, 255, 100, 100, 100, 255, 0, 0, 0, 0, 30, 60, 90, 255}},
        // Bitmaps: the colour key always applies, pure black by default.
        {"c.bmp", 0, {}, {255, 0, 0, 255, 100, 100, 100, 255, 0, 0, 0, 0, 30, 60, 90, 255}},
        {"c.bmp", 0, {255, 0, 0}, {255, 0, 0, 0, 100, 100, 100, 255, 0, 0, 0, 255, 30, 60, 90, 255}},
        {"c.bmp", toAlphaFromColor, {}, {255, 0, 0, 85, 100, 100, 100, 100, 0, 0, 0, 0, 30, 60, 90, 60}},
        {"d.jpg", 0, {}, {-1, -1, -1, 255, -1, -1, -1, 255, -1, -1, -1, 255, -1, -1, -1, 255}},
    };
    for (const Case& c : cases) {
        set.Options = c.options;
        set.TransparentColor = c.key;
        // A new slot for each case, so bytes left by an earlier load cannot satisfy the checks.
        TTexture& t = Slot(4);
        ASSERT_TRUE(set.LoadTextureData(t, dir + c.file)) << c.file;
        // Both sides are already powers of two, so no pixel moves and the 16 bytes below are the
        // whole texture.
        ASSERT_EQ(t.Width, 2);
        for (int i = 0; i < 16; ++i)
            if (c.expected[i] >= 0) {
                EXPECT_EQ(t.Data[i], c.expected[i]) << c.file << " option " << c.options << " byte " << i;
            }
    }
}

TEST_F(ImageLoaders, ThreeBytesPerPixelHoldNoAlpha) {
    ASSERT_TRUE(WritePNG(dir + "a.png", 2, 1, 4, {1, 2, 3, 0, 4, 5, 6, 255}));
    TTexture& t = Slot(3);
    ASSERT_TRUE(set.LoadTextureData(t, dir + "a.png"));
    EXPECT_EQ(t.BytesPerPixel, 3);
    // The transparent first pixel keeps its colour here; a four-byte slot would clear it.
    const uint8_t expected[] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(std::memcmp(t.Data.get(), expected, 6), 0);
}

TEST_F(ImageLoaders, GreyPngGivesItsValueToEveryChannel) {
    // Two bytes per pixel, grey then alpha: the first pixel is grey 10 and opaque, the second grey
    // 200 and transparent.
    ASSERT_TRUE(WritePNG(dir + "g.png", 2, 1, 2, {10, 255, 200, 0}));
    TTexture& t = Slot(4);
    ASSERT_TRUE(set.LoadTextureData(t, dir + "g.png"));
    // The second pixel loses its grey value because its alpha is 0.
    const uint8_t expected[] = {10, 10, 10, 255, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(t.Data.get(), expected, 8), 0);
}

TEST_F(ImageLoaders, OnePixelHighPicture) {
    ASSERT_TRUE(WritePNG(dir + "line.png", 5, 1, 3, CoordinatePicture(5, 1)));
    for (uint32_t options : {0u, uint32_t(toPadSize)}) {
        set.Options = options;
        TTexture& t = Slot(3);
        ASSERT_TRUE(set.LoadTextureData(t, dir + "line.png"));
        EXPECT_EQ(t.Height, 1);
        EXPECT_EQ(t.ImageHeight, 1);
        // The nearest power of two to 5 is 4; padding needs the next one up, 8.
        EXPECT_EQ(t.Width, options ? 8 : 4);
        // Padded, column 3 is still source column 3. Scaled, the factor is (5 - 1) / (4 - 1), so
        // column 3 takes source column 4.
        EXPECT_EQ(Px(t, 3, 0)[0], options ? 3 : int(3 * 4.f / 3.f));
        EXPECT_EQ(Px(t, 3, 0)[2], 0);
    }
    ASSERT_TRUE(WritePNG(dir + "dot.png", 1, 1, 3, {9, 8, 7}));
    TTexture& d = Slot(3);
    ASSERT_TRUE(set.LoadTextureData(d, dir + "dot.png"));
    EXPECT_EQ(std::make_tuple(d.Width, d.Height, d.Data[0]), std::make_tuple(1, 1, 9));
}

TEST_F(ImageLoaders, PictureWiderThanTheLargestTextureIsScaledDown) {
    ASSERT_TRUE(WritePNG(dir + "wide.png", 5000, 2, 3, CoordinatePicture(5000, 2)));
    // Padding cannot hold 5000 columns either: that side is scaled as well.
    for (uint32_t options : {0u, uint32_t(toPadSize)}) {
        set.Options = options;
        TTexture& t = Slot(3);
        ASSERT_TRUE(set.LoadTextureData(t, dir + "wide.png"));
        EXPECT_EQ(t.Width, 4096);
        EXPECT_EQ(t.ImageWidth, 4096);
        EXPECT_EQ(t.Height, 2);
        // The height is already a power of two, so row 1 is still source row 1 while the width is
        // scaled.
        EXPECT_EQ(Px(t, 0, 1)[2], 1);
        const uint8_t* last = Px(t, 4095, 0);
        // The last column should come from source column 4999; one less is accepted, since float
        // rounding before the fraction is dropped can cost a column.
        EXPECT_GE(last[0] + 256 * last[1], 4998);
    }
}

TEST_F(ImageLoaders, ExtensionDispatch) {
    const auto rgb = Solid(4, 4, {200, 10, 10});
    ASSERT_TRUE(WritePNG(dir + "a.PNG", 4, 4, 3, rgb));
    // This name has no dot and still loads as a JPEG, so only the end of the name counts. The
    // other names show that letter case does not matter.
    ASSERT_TRUE(WriteJPEG(dir + "photojpeg", 4, 4, rgb));
    ASSERT_TRUE(WriteJPEG(dir + "b.JpG", 4, 4, rgb));
    ASSERT_TRUE(WriteBMP(dir + "c.Bmp", 4, 4, rgb));
    // Holds valid PNG data: the loader goes by the name and must refuse it without looking at the
    // content.
    ASSERT_TRUE(WritePNG(dir + "a.gif", 4, 4, 3, rgb));
    for (const char* name : {"a.PNG", "photojpeg", "b.JpG", "c.Bmp"}) {
        TTexture& t = Slot(3);
        EXPECT_TRUE(set.LoadTextureData(t, dir + name)) << name;
        EXPECT_EQ(t.Width, 4) << name;
    }
    TTexture& g = Slot(3);
    EXPECT_FALSE(set.LoadTextureData(g, dir + "a.gif"));
    EXPECT_EQ(LastErrorText(), "");
}

TEST_F(ImageLoaders, ShortNamesFailWithoutMessage) {
    const auto cwd = std::filesystem::current_path();
    // The length of the whole path matters, so the test moves into the folder and passes the bare
    // four-character name.
    std::filesystem::current_path(dir);
    ASSERT_TRUE(WritePNG("a.pn", 1, 1, 3, {1, 2, 3}));
    TTexture& t = Slot(3);
    EXPECT_FALSE(set.LoadTextureData(t, "a.pn"));
    std::filesystem::current_path(cwd);
    EXPECT_EQ(LastErrorText(), "");
}

TEST_F(ImageLoaders, MissingFileAndStoredFileName) {
    ASSERT_TRUE(WritePNG(dir + "x.png", 1, 1, 3, {1, 2, 3}));
    set.Options = toStoreFileName;
    TTexture& t = Slot(3);
    // Backslashes must be turned into slashes before the file is opened, and the stored name is
    // the converted one.
    std::string backslashed = dir + "x.png";
    for (char& c : backslashed)
        if (c == '/') c = '\\';
    ASSERT_TRUE(set.LoadTextureData(t, backslashed));
    EXPECT_EQ(t.FileName, dir + "x.png");

    EXPECT_FALSE(set.LoadTextureData(t, dir + "none.png"));
    EXPECT_EQ(LastErrorText(), "[LoadTextureData] File \"" + dir + "none.png\" not found.");
}

TEST_F(ImageLoaders, LoaderLeavesSlotIdentityAlone) {
    ASSERT_TRUE(WritePNG(dir + "x.png", 3, 3, 3, Solid(3, 3, {1, 2, 3})));
    TTexture& t = Slot(4);
    // Marks to be found unchanged after the load: the loader replaces the picture and its sizes,
    // not the slot's GL fields.
    t.GLTexture = 17;
    t.GLFormat = 6408;
    ASSERT_TRUE(set.LoadTextureData(t, dir + "x.png"));
    EXPECT_EQ(t.Name, "t0");
    EXPECT_TRUE(t.InUse);
    EXPECT_EQ(t.BytesPerPixel, 4);
    EXPECT_EQ(t.GLTexture, 17u);
    EXPECT_EQ(t.GLFormat, 6408);
    // Empty because toStoreFileName is not set.
    EXPECT_EQ(t.FileName, "");
}

TEST_F(ImageLoaders, RawImageDescriptionIsHonoured) {
    // 16-bit pixels, 5-6-5 with blue in the low bits, rows padded to 32 bits.
    TRawImage raw;
    raw.Width = 2;
    raw.Height = 2;
    raw.BitsPerPixel = 16;
    // A row takes 8 bytes although its two pixels fill only 4, so the second row starts at byte 8.
    // A converter that stepped by width would read the unused bytes.
    raw.BitsPerLine = 64;
    raw.RedPrec = 5;
    raw.RedShift = 11;
    raw.GreenPrec = 6;
    raw.GreenShift = 5;
    raw.BluePrec = 5;
    raw.BlueShift = 0;
    const uint16_t px[4] = {0xF800, 0x07E0, 0x001F, 0x8410};
    raw.Data.resize(16);
    for (int i = 0; i < 2; ++i) {
        std::memcpy(&raw.Data[i * 2], &px[i], 2);
        std::memcpy(&raw.Data[8 + i * 2], &px[2 + i], 2);
    }
    TTexture& t = Slot(4);
    ASSERT_TRUE(set.RawImageToTexture(t, raw));
    // Narrow channels are stretched to the full range: 31 of 31 becomes 255, not 248. The last
    // pixel, 0x8410, holds red 16, green 32 and blue 16, which become 132, 130 and 132. The
    // description has no alpha, so it is 255.
    const uint8_t expected[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 132, 130, 132, 255};
    EXPECT_EQ(std::memcmp(t.Data.get(), expected, 16), 0);

    // Two rows of 8 bytes need 16; with 10 the second row is cut inside its pixels, and the
    // converter must refuse instead of reading past the end.
    raw.Data.resize(10); // shorter than described
    EXPECT_FALSE(set.RawImageToTexture(t, raw));
}

TEST_F(ImageLoaders, BrokenFilesFailWithTheirReadersMessage) {
    // Noise, so that every format needs a few kilobytes.
    std::vector<uint8_t> rgb(64 * 64 * 3);
    // Computed noise compresses badly, yet is the same on every run.
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
    ASSERT_TRUE(WritePNG(dir + "ok.png", 64, 64, 3, rgb));
    ASSERT_TRUE(WriteJPEG(dir + "ok.jpg", 64, 64, rgb));
    ASSERT_TRUE(WriteBMP(dir + "ok.bmp", 64, 64, rgb));
    // After the reader's message, the reason: the decoder's own words, or ours before it. The
    // bitmap reader tells only an empty file.
    struct Case {
        const char* source;
        const char* ext;
        const char* reader;
        const char* reasons[4]; // truncated, header cut, corrupt, empty
    } kinds[] = {{"ok.png",
                  ".png",
                  "LoadPNGData",
                  {"file ends early", "file ends early", "IHDR: CRC error", "file is empty"}},
                 {"ok.jpg",
                  ".jpg",
                  "LoadJPGData",
                  {"Premature end of JPEG file", "Premature end of JPEG file",
                   "Corrupt JPEG data: 63 extraneous bytes before marker 0x24", "file is empty"}},
                 {"ok.bmp", ".bmp", "LoadBMPDataFile", {"", "", "", "file is empty"}}};
    for (const Case& k : kinds) {
        const auto bytes = ReadFileBytes(dir + k.source);
        ASSERT_GT(bytes.size(), 200u);
        std::vector<uint8_t> garbage = bytes;
        // The first 20 bytes stay, so the file still starts like its format. The rest depends only
        // on the position, which makes the JPEG message exact: byte 83 is 83 * 37 = 3071, or 0xFF
        // in eight bits, and byte 84 is 0x24, read as a marker. Bytes 20 to 82 before it are the
        // 63 extraneous ones.
        for (size_t i = 20; i < garbage.size(); ++i)
            garbage[i] = static_cast<uint8_t>(i * 37);
        const std::vector<std::vector<uint8_t>> broken = {
            std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2), // truncated
            std::vector<uint8_t>(bytes.begin(), bytes.begin() + 10),               // header cut
            garbage,                                                               // corrupt
            {},                                                                    // empty
        };
        for (size_t i = 0; i < broken.size(); ++i) {
            // Without this, the first case's message would stay and be compared with every later
            // one.
            ResetErrorForTesting();
            const std::string file = dir + "broken" + std::to_string(i) + k.ext;
            ASSERT_TRUE(WriteFileBytes(file, broken[i]));
            TTexture& t = Slot(4);
            EXPECT_FALSE(set.LoadTextureData(t, file)) << k.reader << " case " << i;
            const std::string reason = k.reasons[i];
            // Where no reason is expected, the colon must be absent too.
            EXPECT_EQ(LastErrorText(), std::string("[") + k.reader + "] Error \"" + file + "\"" +
                                           (reason.empty() ? "" : ": " + reason));
        }
    }
}

namespace {

void Put32BE(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    // Highest byte first, as PNG stores its numbers: 300 becomes 0, 0, 1, 44.
    for (int k = 0; k < 4; ++k)
        b[at + k] = static_cast<uint8_t>(v >> (24 - 8 * k));
}

// A PNG with a real IHDR (valid CRC) claiming w x h, and no image data.
std::vector<uint8_t> PngHeaderClaiming(uint32_t w, uint32_t h) {
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // Room for 13 bytes of header data and 4 of checksum, 33 bytes in all. The added bytes are
    // zero, which leaves the compression, filter and interlace fields at valid values.
    b.resize(b.size() + 13 + 4);
    Put32BE(b, 16, w);
    Put32BE(b, 20, h);
    b[24] = 8; // bit depth
    b[25] = 6; // RGBA
    // The checksum covers the chunk's type and data, 4 + 13 = 17 bytes from offset 12, so it comes
    // after the fields are filled in. It is stored right behind the data, at 16 + 13 = 29.
    Put32BE(b, 29, static_cast<uint32_t>(crc32(0, b.data() + 12, 17)));
    return b;
}

} // namespace

TEST_F(ImageLoaders, OversizedPicturesAreRefused) {
    // The PNG claims are followed by the start of their image data, as a real picture's are, so
    // that libpng reads the whole header; the reasons are libpng's for a side over its limit,
    // ours for the decoded size.
    struct Claim {
        // 16385 is the first side over the limit. 16384 is allowed, so the square of that side
        // passes the side check and is refused for its decoded size alone.
        uint32_t w, h;
        const char* png; // the PNG's reason
        const char* jpg; // the JPEG's
    } claims[] = {
        {16385, 1, "Invalid IHDR data (Image width exceeds user limit in IHDR)",
         "16385 x 1 pixels, larger than the 16384-pixel limit"},
        {1, 20000, "Invalid IHDR data (Image height exceeds user limit in IHDR)",
         "1 x 20000 pixels, larger than the 16384-pixel limit"},
        {100000, 100000, "Invalid IHDR data (Image width exceeds user limit in IHDR)",
         "Maximum supported image dimension is 65500 pixels"},
        // 400 MB and 1 GiB decoded.
        {10000, 10000, "10000 x 10000 pixels, larger than the 256 MiB limit",
         "10000 x 10000 pixels, larger than the 256 MiB limit"},
        {16384, 16384, "16384 x 16384 pixels, larger than the 256 MiB limit",
         "16384 x 16384 pixels, larger than the 256 MiB limit"},
    };
    for (const Claim& c : claims) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        ResetErrorForTesting();
        std::vector<uint8_t> png = PngHeaderClaiming(c.w, c.h);
        // The start of a data chunk that claims 0x1000 = 4096 bytes, far more than the file will
        // hold.
        const uint8_t idat[] = {0, 0, 0x10, 0, 'I', 'D', 'A', 'T', 0x78, 0x9C};
        png.insert(png.end(), std::begin(idat), std::end(idat));
        png.resize(100); // 100 bytes in all, whatever the header claims
        ASSERT_TRUE(WriteFileBytes(dir + "big.png", png));
        TTexture& t = Slot(4);
        EXPECT_FALSE(set.LoadTextureData(t, dir + "big.png"));
        EXPECT_EQ(LastErrorText(), "[LoadPNGData] Error \"" + dir + "big.png\": " + c.png);

        // JPEG: patch the frame header of a real file.
        ASSERT_TRUE(WriteJPEG(dir + "s.jpg", 8, 8, Solid(8, 8, {1, 2, 3})));
        auto jpg = ReadFileBytes(dir + "s.jpg");
        // Zero can mean "not found", since a JPEG begins with its start marker and the frame
        // header comes later.
        size_t sof = 0;
        for (size_t i = 0; i + 9 < jpg.size(); ++i)
            if (jpg[i] == 0xFF && jpg[i + 1] == 0xC0) {
                sof = i;
                break;
            }
        ASSERT_NE(sof, 0u);
        // The frame header has 16 bits for each side, so 100000 is written as 65535, which is
        // still over libjpeg's own limit of 65500.
        const uint32_t jw = std::min<uint32_t>(c.w, 65535), jh = std::min<uint32_t>(c.h, 65535);
        // Height comes before width in this header, each with its high byte first.
        jpg[sof + 5] = static_cast<uint8_t>(jh >> 8);
        jpg[sof + 6] = static_cast<uint8_t>(jh);
        jpg[sof + 7] = static_cast<uint8_t>(jw >> 8);
        jpg[sof + 8] = static_cast<uint8_t>(jw);
        ASSERT_TRUE(WriteFileBytes(dir + "big.jpg", jpg));
        ResetErrorForTesting();
        EXPECT_FALSE(set.LoadTextureData(t, dir + "big.jpg"));
        EXPECT_EQ(LastErrorText(), "[LoadJPGData] Error \"" + dir + "big.jpg\": " + c.jpg);

        ASSERT_TRUE(WriteBMP(dir + "s.bmp", 4, 4, Solid(4, 4, {1, 2, 3})));
        auto bmp = ReadFileBytes(dir + "s.bmp");
        for (int k = 0; k < 4; ++k) {
            // A bitmap header keeps the width at byte 18 and the height at 22, low byte first:
            // 10000 is 0x2710 and is written as 0x10, 0x27, 0, 0.
            bmp[18 + k] = static_cast<uint8_t>(c.w >> (8 * k));
            bmp[22 + k] = static_cast<uint8_t>(c.h >> (8 * k));
        }
        ASSERT_TRUE(WriteFileBytes(dir + "big.bmp", bmp));
        ResetErrorForTesting();
        EXPECT_FALSE(set.LoadTextureData(t, dir + "big.bmp"));
        EXPECT_EQ(LastErrorText(), "[LoadBMPDataFile] Error \"" + dir + "big.bmp\"");
    }
}

TEST_F(ImageLoaders, PaddedBitmapLeavesThePaddingBlackAndTransparent) {
    ASSERT_TRUE(WriteBMP(dir + "p.bmp", 3, 3, CoordinatePicture(3, 3)));
    set.Options = toPadSize;
    for (int bpp : {3, 4}) {
        TTexture& t = Slot(bpp);
        ASSERT_TRUE(set.LoadTextureData(t, dir + "p.bmp"));
        ASSERT_EQ(t.Width, 4);
        ASSERT_EQ(t.Height, 4);
        EXPECT_EQ(t.ImageWidth, 3);
        EXPECT_EQ(Px(t, 2, 1)[0], 2);
        EXPECT_EQ(Px(t, 2, 1)[2], 1);
        // One loop walks down column 3 and along row 3, the padding of a 3 x 3 picture in a 4 x 4
        // texture. Unlike a padded JPEG, a bitmap does not repeat its edge here.
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < bpp; ++k) {
                EXPECT_EQ(Px(t, 3, i)[k], 0) << bpp << " column 3, row " << i;
                EXPECT_EQ(Px(t, i, 3)[k], 0) << bpp << " row 3, column " << i;
            }
    }
}

TEST_F(ImageLoaders, BitmapConverterNeedsBothObjects) {
    TBitmap bmp(2, 2);
    TTexture& t = Slot(3);
    EXPECT_FALSE(set.BitmapToTexture(nullptr, &bmp));
    EXPECT_FALSE(set.BitmapToTexture(&t, nullptr));
    // The same slot and bitmap work once both are given, so the two refusals above come from the
    // null arguments.
    EXPECT_TRUE(set.BitmapToTexture(&t, &bmp));
    EXPECT_EQ(t.Data[0], 255); // a new bitmap is white
}
