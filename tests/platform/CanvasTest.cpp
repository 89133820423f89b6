// The bitmap drawing surface: font lookup by name, metrics at 96 dpi, clipped text, pixels and
// the BMP writer.
#include "platform/canvas/Canvas.h"

#include "tests/graph/ImageFixtures.h"

#include <fstream>

#include <gtest/gtest.h>

TEST(Canvas, ArialResolvesToAMetricCompatibleFace) {
    TBitmap bmp(8, 8);
    bmp.Font.Name = "Arial";
    bmp.Font.Size = 9;
    EXPECT_EQ(bmp.FontError(), "");
    // Only part of the path is matched, so the font's folder and file extension may differ between
    // machines.
    EXPECT_NE(bmp.FontFile().find("LiberationSans-Regular"), std::string::npos) << bmp.FontFile();
    // 9 points are 12 pixels at 96 dpi: Arial's advances at that size.
    EXPECT_EQ(bmp.TextWidth("0123456789"), 70);
    EXPECT_EQ(bmp.TextWidth(""), 0);
    // The text is a capital A with a ring, in UTF-8, then letters with descenders, so the height
    // has to cover both extremes.
    EXPECT_GE(bmp.TextHeight("\xC3\x85jq@"), 13);
    EXPECT_LE(bmp.TextHeight("\xC3\x85jq@"), 15);
    bmp.Font.Size = 18;
    // Unhinted, a digit is about 0.556 em wide: 13.3 pixels here, or 133 for ten. Rounding each
    // advance to 13 gives 130.
    EXPECT_EQ(bmp.TextWidth("0123456789"), 130); // 24 px: hinted advances of 13
}

TEST(Canvas, UnknownNameFallsBackToTheDefaultSans) {
    TBitmap bmp(8, 8);
    bmp.Font.Name = "Surely Not A Font 42";
    EXPECT_EQ(bmp.FontError(), "");
    EXPECT_NE(bmp.FontFile(), "");
    EXPECT_GT(bmp.TextWidth("abc"), 10);
}

TEST(Canvas, NoFontsAtAllIsAnErrorNotACrash) {
    const std::string dir = ScratchDir();
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is used. It names a cache folder but no font folder, so fontconfig finds no fonts.
    std::ofstream(dir + "empty.conf")
        << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" << dir << "</cachedir></fontconfig>\n";
    CanvasUseFontConfigFile(dir + "empty.conf");
    TBitmap bmp(16, 16);
    bmp.Brush.Color = clBlack;
    bmp.FillRect({0, 0, 16, 16});
    bmp.Font.Name = "Arial";
    bmp.Font.Color = clWhite;
    EXPECT_EQ(bmp.FontError(), "[Canvas] No usable system font for \"Arial\"");
    EXPECT_EQ(bmp.TextWidth("abc"), 0);
    EXPECT_EQ(bmp.TextHeight("abc"), 0);
    // White text on black: any glyph drawn here would show up in the pixel loop below.
    bmp.TextRect({0, 0, 16, 16}, 0, 0, "abc");
    // Restored before the loop, because a failing ASSERT leaves the test at once and later tests
    // would then run without fonts.
    CanvasUseFontConfigFile("");
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(bmp.GetPixel(x, y), clBlack);
    bmp.Font.Name = "Arial "; // a new lookup with the system's fonts again
    EXPECT_EQ(bmp.FontError(), "");
}

TEST(Canvas, TextIsClippedToItsRectangle) {
    TBitmap bmp(64, 32);
    bmp.Brush.Color = clBlack;
    bmp.FillRect({0, 0, 64, 32});
    bmp.Brush.Clear = true;
    bmp.Font.Name = "Arial";
    bmp.Font.Size = 20;
    bmp.Font.Color = clWhite;
    const TCanvasRect clip{10, 5, 30, 20};
    // The text starts 2 pixels left of the clip, and at about 27 pixels an em three W's run well
    // past its right edge.
    bmp.TextRect(clip, 8, 0, "WWW");
    int inside = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            // Right and Bottom are exclusive: the clip covers x 10 to 29 and y 5 to 19, 300
            // pixels.
            const bool in = x >= clip.Left && x < clip.Right && y >= clip.Top && y < clip.Bottom;
            if (!in) {
                ASSERT_EQ(bmp.GetPixel(x, y), clBlack) << x << "," << y;
            }
            inside += in && bmp.GetPixel(x, y) != clBlack;
        }
    // Without this count the test would also pass if no text were drawn at all.
    EXPECT_GT(inside, 20);
}

TEST(Canvas, OpaqueBrushFillsBehindTheText) {
    TBitmap bmp(20, 20);
    bmp.Brush.Color = RGBToColor(0, 0, 255);
    bmp.Font.Color = RGBToColor(255, 0, 0);
    // Even an empty string fills the rectangle with the brush colour; (1, 1) lies just outside and
    // keeps the white of a new bitmap.
    bmp.TextRect({2, 2, 18, 18}, 2, 2, "");
    EXPECT_EQ(bmp.GetPixel(2, 2), RGBToColor(0, 0, 255));
    EXPECT_EQ(bmp.GetPixel(1, 1), clWhite);
}

TEST(Canvas, PixelsRectanglesAndBounds) {
    TBitmap bmp(4, 3);
    EXPECT_EQ(bmp.GetPixel(0, 0), clWhite);
    // Reads outside the bitmap give black, which differs from the white of its untouched pixels.
    EXPECT_EQ(bmp.GetPixel(-1, 0), clBlack);
    EXPECT_EQ(bmp.GetPixel(4, 0), clBlack);
    bmp.SetPixel(10, 10, clBlack); // ignored
    bmp.Pen.Color = RGBToColor(1, 2, 3);
    bmp.Brush.Color = RGBToColor(9, 9, 9);
    bmp.Rectangle({-5, -5, 50, 50}); // drawn partly outside: clipped
    EXPECT_EQ(bmp.GetPixel(2, 1), RGBToColor(9, 9, 9));
    // Right and bottom are exclusive, so the outline's far corner is (3, 2) and only (1, 1) and
    // (2, 1) are left for the brush.
    bmp.Rectangle({0, 0, 4, 3});
    EXPECT_EQ(bmp.GetPixel(0, 0), RGBToColor(1, 2, 3));
    EXPECT_EQ(bmp.GetPixel(3, 2), RGBToColor(1, 2, 3));
    EXPECT_EQ(bmp.GetPixel(1, 1), RGBToColor(9, 9, 9));
    EXPECT_EQ(ColorRed(RGBToColor(1, 2, 3)), 1);
    EXPECT_EQ(ColorBlue(RGBToColor(1, 2, 3)), 3);
}

TEST(Canvas, SavesAWindowsBitmap) {
    const std::string dir = ScratchDir();
    TBitmap bmp(3, 2); // 9 bytes a row: padded to 12
    bmp.SetPixel(0, 0, RGBToColor(10, 20, 30));
    bmp.SetPixel(2, 1, RGBToColor(40, 50, 60));
    ASSERT_TRUE(bmp.SaveToFile(dir + "x.bmp"));
    const auto b = ReadFileBytes(dir + "x.bmp");
    // A 14-byte file header and a 40-byte info header, then two rows of 12 bytes.
    ASSERT_EQ(b.size(), 54u + 24u);
    EXPECT_EQ(b[0], 'B');
    // Offset 28 holds the low byte of the bits per pixel.
    EXPECT_EQ(b[28], 24);
    // Bottom-up rows of B, G, R: the top-left pixel starts the second stored row.
    EXPECT_EQ(b[54 + 12], 30);
    EXPECT_EQ(b[54 + 12 + 2], 10);
    // Pixel (2, 1) is in the bottom row, stored first: two pixels of 3 bytes precede it, and its
    // blue comes first.
    EXPECT_EQ(b[54 + 6], 60);
    EXPECT_FALSE(bmp.SaveToFile(dir + "no/such/dir/x.bmp"));
}
