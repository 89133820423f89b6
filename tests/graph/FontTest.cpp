// The font-bitmap builder: cell layout, width rules, alpha from brightness, text measuring;
// and the engine base's error text.
#include "engine/graph/qxGraph.h"

#include "platform/canvas/Canvas.h"
#include "tests/graph/ImageFixtures.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace {

// Builds font bitmaps into a texture set owned by the fixture, then reads back cell sizes,
// character widths and pixels. The builder finds the set through the global GraphTextures, so
// SetUp must point it at this set before a font is made. Text measuring needs only the width
// table, which some tests fill by hand. The last test works without the fixture and covers the
// error text that engine instances share.
class Font : public ::testing::Test {
  protected:
    void SetUp() override {
        // The first recorded error stays, so one left by an earlier test would hide this test's
        // own.
        ResetErrorForTesting();
        GraphTextures = &set;
    }
    void TearDown() override {
        // The set is destroyed with the fixture soon after this, and the global must not keep
        // pointing at it.
        GraphTextures = nullptr;
        CanvasUseFontConfigFile("");
    }
    const TTexture& Texture(const TQXFont& f) const { return set.Items[f.TextureIndex]; }
    static uint8_t Alpha(const TTexture& t, int x, int y) {
        // Four bytes per pixel with alpha last: (17, 36) in a texture 256 wide is byte (36 * 256 +
        // 17) * 4 + 3 = 36935.
        return t.Data[(static_cast<size_t>(y) * t.Width + x) * 4 + 3];
    }

    TTextureSet set;
};

} // namespace

TEST_F(Font, DefaultFontBitmapLayout) {
    TBitmapFont font;
    ASSERT_TRUE(font.CreateFontBitmap("Arial", 9, 256));
    EXPECT_EQ(font.TextureSize, 256);
    // Codes 32 to 255 are 224 glyphs, 16 to a row, which makes 14 rows. A cell is then 256 / 16 =
    // 16 wide and 256 / 14 = 18 high, remainder dropped.
    EXPECT_EQ(font.CellWidth, 16);
    EXPECT_EQ(font.CellHeight, 18);
    EXPECT_GT(font.LineHeight, 10);
    EXPECT_LT(font.LineHeight, 18);
    EXPECT_EQ(font.HalfHeight, font.LineHeight / 2);
    EXPECT_EQ(set.Options, toAlphaFromColor);
    EXPECT_EQ(set.IndexOf("*F Arial"), font.TextureIndex);

    const TTexture& t = Texture(font);
    EXPECT_EQ(std::make_tuple(t.Width, t.Height, t.ImageWidth, t.ImageHeight),
              std::make_tuple(256, 256, 256, 256));
    ASSERT_EQ(t.BytesPerPixel, 4);
    // Alpha is the brightness; glyphs are white (grey where antialiased).
    for (size_t i = 0; i < size_t(256) * 256 * 4; i += 4) {
        ASSERT_EQ(t.Data[i + 3], (t.Data[i] + t.Data[i + 1] + t.Data[i + 2]) / 3);
        ASSERT_TRUE(t.Data[i] == t.Data[i + 1] && t.Data[i] == t.Data[i + 2]);
    }
    // Rows below the 14 rows of cells stay transparent.
    for (int y = 252; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(Alpha(t, x, y), 0) << x << "," << y;

    // Each printable glyph has ink inside its own cell; the space has none.
    auto inkInCell = [&](int code) {
        // 'g' is 103: 103 - 32 = 71, column 71 % 16 = 7, row 71 / 16 = 4, so its cell starts at
        // (112, 72).
        const int cx = ((code - 32) % 16) * 16, cy = ((code - 32) / 16) * 18;
        int ink = 0;
        for (int y = cy; y < cy + 18; ++y)
            for (int x = cx; x < cx + 16; ++x)
                ink += Alpha(t, x, y) > 0;
        return ink;
    };
    EXPECT_EQ(inkInCell(32), 0);
    for (int code : {int('A'), int('g'), int('W'), int('@'), int('0'), 255, 128})
        EXPECT_GT(inkInCell(code), 5) << code;
    // 'A' sits in column 1 of row 2: its cell is (16, 36)-(32, 54), drawn from x = 17.
    int left = 99, right = -1;
    for (int y = 36; y < 54; ++y)
        for (int x = 16; x < 32; ++x)
            if (Alpha(t, x, y) > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GE(left, 16);
    // Ink is counted from the cell's edge but drawn from one pixel further in, so the limit is a
    // little more than the character's width.
    EXPECT_LT(right - 16, font.CharWidth['A'] + 2);
}

TEST_F(Font, WidthsAreMeasuredAndClampedToTheCell) {
    TBitmapFont font;
    ASSERT_TRUE(font.CreateFontBitmap("Arial", 9, 256));
    EXPECT_GT(font.CharWidth['W'], font.CharWidth['i']);
    EXPECT_GT(font.CharWidth[' '], 0);
    for (int c = 32; c <= 255; ++c) {
        EXPECT_GT(font.CharWidth[c], 0);
        // One less than the 16-pixel cell, the widest value a character may have at this texture
        // size.
        EXPECT_LE(font.CharWidth[c], 15);
    }
    EXPECT_EQ(font.CharWidth[31], 0);

    TBitmapFont big;
    ASSERT_TRUE(big.CreateFontBitmap("Arial", 40, 256));
    // The cell depends on the texture size and not on the font size, so wide letters of size 40
    // hit the clamp.
    EXPECT_EQ(big.CharWidth['W'], 15);
    EXPECT_EQ(big.CharWidth['M'], 15);
}

TEST_F(Font, TextWidthSumsCharacterWidths) {
    TBitmapFont font;
    // Hand-made widths of 1 to 13, so no system font is needed: 'A' (65) gets 65 % 13 + 1 = 1 and
    // 'B' gets 2.
    for (int c = 0; c < 256; ++c)
        font.CharWidth[c] = static_cast<int8_t>(c % 13 + 1);
    EXPECT_EQ(font.TextWidth(""), 0);
    EXPECT_EQ(font.TextWidth("AB"), font.CharWidth['A'] + font.CharWidth['B']);
    // Tab and newline have widths 10 and 11 in this table, so an equal sum proves that they are
    // skipped.
    EXPECT_EQ(font.TextWidth("A\tB\n"), font.CharWidth['A'] + font.CharWidth['B']);
    // The two UTF-8 bytes count as one character, whose width sits at index 128; the three bytes
    // of the next line lead to 255.
    EXPECT_EQ(font.TextWidth("\xC2\xA3"), font.CharWidth[128]);     // £
    EXPECT_EQ(font.TextWidth("\xE2\x82\xAC"), font.CharWidth[255]); // €
    EXPECT_EQ(font.TextWidth("\xC3\x85x"), font.CharWidth[UTF8ToFontChar("\xC3\x85")] + font.CharWidth['x']);
    EXPECT_EQ(font.TextWidth("A\xE2\x82"), font.CharWidth['A']); // a cut-off character adds nothing
}

// Measuring a huge text stops one character past the limit, and the sum never leaves 32 bits.
TEST_F(Font, TextWidthStopsPastItsLimit) {
    TBitmapFont font;
    font.CharWidth.fill(4);
    font.CharWidth['~'] = 127;
    // NOLINTNEXTLINE(bugprone-string-constructor): the size is the point, a width past int's range
    const std::string huge(20'000'000, '~'); // 2.5e9 pixels in all
    // Seven characters make 889, still within 1000; the eighth makes 1016, and measuring stops
    // there.
    EXPECT_EQ(font.TextWidth(huge, 1000), 1016);
    EXPECT_EQ(font.TextWidth(std::string(200, 'x'), 1000), 800); // shorter than the limit: whole
    const int32_t whole = font.TextWidth(huge);
    // With no limit given, the sum still ends past MaxTextWidth, so the result shows that the text
    // is too wide.
    EXPECT_GT(whole, TQXFont::MaxTextWidth);
    EXPECT_LE(whole, INT32_MAX);
}

TEST_F(Font, FontsOfOneNameShareTheirSlot) {
    TBitmapFont a, b;
    ASSERT_TRUE(a.CreateFontBitmap("Arial", 9, 256));
    ASSERT_TRUE(b.CreateFontBitmap("Arial", 12, 128));
    // The slot is found by the font's name alone, so the second build replaces the first one's
    // picture, and a's index now leads to b's 128-pixel texture.
    EXPECT_EQ(a.TextureIndex, b.TextureIndex);
    EXPECT_EQ(set.Count, 1);
    const TTexture& t = Texture(b);
    EXPECT_EQ(t.Width, 128);
    EXPECT_EQ(b.CellWidth, 8);
    EXPECT_EQ(b.CellHeight, 9);
}

TEST_F(Font, UnknownFaceFallsBackToTheDefaultSans) {
    TBitmapFont font;
    ASSERT_TRUE(font.CreateFontBitmap("No Such Face 9000", 9, 256));
    EXPECT_GT(font.CharWidth['A'], 3);
    EXPECT_EQ(LastErrorText(), "");
}

TEST_F(Font, NoUsableFontGivesAnErrorAndDefaultWidths) {
    const std::string dir = ScratchDir();
    // This configuration names a cache folder but no font folder, so there is not even a sans face
    // to fall back on.
    std::ofstream(dir + "empty.conf")
        << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" << dir << "</cachedir></fontconfig>\n";
    CanvasUseFontConfigFile(dir + "empty.conf");
    TBitmapFont font;
    EXPECT_FALSE(font.CreateFontBitmap("Arial", 9, 256));
    EXPECT_EQ(LastErrorText(), "[Canvas] No usable system font for \"Arial\"");
    // A failed build still fills the width table, so text can be measured without a font.
    for (int c = 32; c <= 255; ++c)
        ASSERT_EQ(font.CharWidth[c], 7);
    const TTexture& t = Texture(font);
    ASSERT_EQ(t.Width, 256);
    for (size_t i = 0; i < size_t(256) * 256 * 4; ++i)
        ASSERT_EQ(t.Data[i], 0);
}

TEST_F(Font, NeedsATextureSet) {
    // Undoes SetUp's assignment: with no set to hold the texture, the build must fail and leave an
    // error.
    GraphTextures = nullptr;
    TBitmapFont font;
    EXPECT_FALSE(font.CreateFontBitmap("Arial", 9, 256));
    EXPECT_NE(LastErrorText(), "");
}

TEST_F(Font, SaveSwitchWritesTheBitmap) {
    EXPECT_FALSE(SaveFontBitmap);
    const std::string dir = ScratchDir();
    const auto cwd = std::filesystem::current_path();
    // The bitmap is saved under a bare file name, so the current folder has to be the scratch
    // folder until the file has been read back.
    std::filesystem::current_path(dir);
    TBitmapFont font;
    font.CreateFontBitmap("Arial", 9, 64);
    EXPECT_FALSE(std::filesystem::exists("FontBitmap.bmp"));
    SaveFontBitmap = true;
    font.CreateFontBitmap("Arial", 9, 64);
    // The switch is global; left on, it would make later font builds write files too.
    SaveFontBitmap = false;
    EXPECT_TRUE(std::filesystem::exists("FontBitmap.bmp"));
    // The saved bitmap reads back as the same picture.
    TTexture& again = set.Items[set.AddTexture2("again", "", false)];
    ASSERT_TRUE(set.LoadTextureData(again, "FontBitmap.bmp"));
    std::filesystem::current_path(cwd);
    const TTexture& t = Texture(font);
    // The copy has 3 bytes per pixel and the font 4, so pixel 10 is byte 30 against byte 40. One
    // channel is enough, as the glyphs are grey.
    for (int i = 0; i < 64 * 64; ++i)
        ASSERT_EQ(again.Data[i * 3], t.Data[i * 4]);
}

TEST_F(Font, SetColorStoresTheColour) {
    TBitmapFont font;
    font.SetColor(0.25f, 0.5f, 0.75f, 1);
    EXPECT_EQ(font.Color.r, 0.25f);
    EXPECT_EQ(font.Color.b, 0.75f);
    EXPECT_EQ(font.Color.a, 1.f);
}

TEST(CustomEngine, ErrorTextIsTheFirstRecordedOneForEveryInstance) {
    ResetErrorForTesting();
    TQXCustomEngine a, b;
    EXPECT_EQ(a.GetErrorText(), "");
    EXPECT_EQ(a.FontCount, 0);
    EXPECT_EQ(a.Window, nullptr);
    // SetError names no engine: there is one text for all instances, and the second message does
    // not replace the first.
    SetError("first");
    SetError("second");
    EXPECT_EQ(a.GetErrorText(), "first");
    EXPECT_EQ(b.GetErrorText(), "first");
}
