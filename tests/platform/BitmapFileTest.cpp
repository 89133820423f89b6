// The canvas's Windows bitmap reader: the pixel layouts it decodes, and the files it refuses
// before allocating their pictures.
#include "platform/canvas/Canvas.h"
#include "tests/graph/ImageFixtures.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using TBytes = std::vector<uint8_t>;

struct TBMPSpec {
    TBMPSpec(int32_t w, int32_t h, uint16_t bits, uint32_t compression, TBytes data,
             std::vector<uint32_t> masks = {}, TBytes palette = {}, uint32_t colorsUsed = 0,
             uint32_t headerSize = 40)
        : W(w), H(h), Bits(bits), Compression(compression), Data(std::move(data)), Masks(std::move(masks)),
          Palette(std::move(palette)), ColorsUsed(colorsUsed), HeaderSize(headerSize) {}
    int32_t W, H; // a negative H stores the rows top-down
    uint16_t Bits;
    uint32_t Compression;
    TBytes Data;                 // the pixel data as stored
    std::vector<uint32_t> Masks; // after the 40-byte header
    TBytes Palette;              // stored entries, as bytes
    uint32_t ColorsUsed;
    uint32_t HeaderSize;
};

void Put(TBytes& b, uint32_t v, int bytes) {
    for (int k = 0; k < bytes; ++k)
        b.push_back(static_cast<uint8_t>(v >> (8 * k)));
}

TBytes BuildBMP(const TBMPSpec& s) {
    TBytes info;
    Put(info, s.HeaderSize, 4);
    if (s.HeaderSize == 12) {
        Put(info, static_cast<uint32_t>(s.W), 2);
        Put(info, static_cast<uint32_t>(s.H), 2);
        Put(info, 1, 2);
        Put(info, s.Bits, 2);
    } else {
        Put(info, static_cast<uint32_t>(s.W), 4);
        Put(info, static_cast<uint32_t>(s.H), 4);
        Put(info, 1, 2);
        Put(info, s.Bits, 2);
        Put(info, s.Compression, 4);
        Put(info, static_cast<uint32_t>(s.Data.size()), 4);
        Put(info, 2835, 4);
        Put(info, 2835, 4);
        Put(info, s.ColorsUsed, 4);
        Put(info, 0, 4);
        info.resize(s.HeaderSize, 0);
    }
    TBytes masks;
    for (uint32_t m : s.Masks)
        Put(masks, m, 4);
    const uint32_t dataAt = static_cast<uint32_t>(14 + info.size() + masks.size() + s.Palette.size());
    TBytes b = {'B', 'M'};
    Put(b, dataAt + static_cast<uint32_t>(s.Data.size()), 4);
    Put(b, 0, 4);
    Put(b, dataAt, 4);
    b.insert(b.end(), info.begin(), info.end());
    b.insert(b.end(), masks.begin(), masks.end());
    b.insert(b.end(), s.Palette.begin(), s.Palette.end());
    b.insert(b.end(), s.Data.begin(), s.Data.end());
    return b;
}

// Four palette entries (blue, green, red, reserved): black, red, green, blue; FourW has white
// in place of black.
const TBytes Four = {0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};
const TBytes FourW = {255, 255, 255, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};

struct TGoodBMP {
    const char* Name;
    TBMPSpec Spec;
    int W, H;
    TBytes Rgb; // rows top to bottom
};

std::vector<TGoodBMP> GoodFiles() {
    const TBytes k = {0, 0, 0}, w = {255, 255, 255}, r = {255, 0, 0}, g = {0, 255, 0}, b = {0, 0, 255};
    auto rgb = [](std::initializer_list<TBytes> pixels) {
        TBytes out;
        for (const TBytes& p : pixels)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    return {
        // 3 x 2, 24 bits: 9 bytes a row padded to 12, bottom row first.
        {"rgb24",
         {3, 2, 24, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0}},
         3,
         2,
         {12, 11, 10, 15, 14, 13, 18, 17, 16, 3, 2, 1, 6, 5, 4, 9, 8, 7}},
        {"rgb24TopDown", {1, -2, 24, 0, {1, 2, 3, 0, 4, 5, 6, 0}}, 1, 2, {3, 2, 1, 6, 5, 4}},
        {"rgb32IgnoresAlpha", {2, 1, 32, 0, {1, 2, 3, 0, 4, 5, 6, 255}}, 2, 1, {3, 2, 1, 6, 5, 4}},
        // 5-bit channels scaled and rounded down: 30 gives 246.
        {"rgb16", {3, 1, 16, 0, {0xFF, 0x7F, 0x00, 0x7C, 0x00, 0x78, 0, 0}}, 3, 1, rgb({w, r, {246, 0, 0}})},
        {"bitFields565",
         {2, 1, 16, 3, {0x00, 0xF8, 0x00, 0x07}, {0xF800, 0x07E0, 0x001F}},
         2,
         1,
         rgb({r, {0, 226, 0}})},
        {"bitFields32", {1, 1, 32, 3, {1, 2, 3, 4}, {0x000000FF, 0x0000FF00, 0x00FF0000}}, 1, 1, {1, 2, 3}},
        // 5 pixels of 1 bit in one byte, rows padded to 4 bytes; the last row's padding may be
        // missing.
        {"palette1",
         {5, 2, 1, 0, {0b01010000, 0, 0, 0, 0b10001000}, {}, {0, 0, 0, 0, 255, 255, 255, 0}},
         5,
         2,
         rgb({w, k, k, k, w, k, w, k, w, k})},
        {"palette2", {4, 1, 2, 0, {0b00011011, 0, 0, 0}, {}, Four}, 4, 1, rgb({k, r, g, b})},
        {"palette4", {3, 1, 4, 0, {0x32, 0x10, 0, 0}, {}, Four, 4}, 3, 1, rgb({b, g, r})},
        {"palette8", {2, 1, 8, 0, {2, 3, 0, 0}, {}, Four, 4}, 2, 1, rgb({g, b})},
        {"os2Header",
         {2, 1, 1, 0, {0b01000000, 0, 0, 0}, {}, TBytes{0, 0, 0, 0, 0, 255}, 0, 12},
         2,
         1,
         rgb({k, r})},
        // RLE8, bottom row first: a delta one right and one up, a run of 2 colour 3, end of line,
        // an absolute run of 3 (padded to 4 bytes) in which colour 7 lies past the 4 colours
        // used, end of bitmap. Pixels no code reaches keep colour 0 (white here).
        {"rle8",
         {3, 3, 8, 1, {0, 2, 1, 1, 2, 3, 0, 0, 0, 3, 2, 7, 1, 0, 0, 1}, {}, FourW, 4},
         3,
         3,
         rgb({g, k, r, w, b, b, w, w, w})},
        // RLE4: a run of 3 alternating colours 1 and 2, end of line, an absolute run of 3
        // (colours 3, 0, 1; padded to an even byte count), end of bitmap.
        {"rle4",
         {3, 2, 4, 2, {3, 0x12, 0, 0, 0, 3, 0x30, 0x10, 0, 1}, {}, FourW, 4},
         3,
         2,
         rgb({b, w, r, r, g, r})},
    };
}

TEST(BitmapFile, ReadsEachPixelLayout) {
    const std::string dir = ScratchDir();
    for (const TGoodBMP& c : GoodFiles()) {
        const std::string file = dir + c.Name + ".bmp";
        ASSERT_TRUE(WriteFileBytes(file, BuildBMP(c.Spec)));
        TBitmap bmp;
        ASSERT_TRUE(bmp.LoadFromFile(file, 16384, 1 << 20)) << c.Name;
        ASSERT_EQ(bmp.Width(), c.W) << c.Name;
        ASSERT_EQ(bmp.Height(), c.H) << c.Name;
        EXPECT_EQ(TBytes(bmp.Pixels(), bmp.Pixels() + c.Rgb.size()), c.Rgb) << c.Name;
    }
}

TEST(BitmapFile, ReadsWhatTheCanvasWrites) {
    const std::string dir = ScratchDir();
    TBitmap drawn(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            drawn.SetPixel(x, y, RGBToColor(static_cast<uint8_t>(x * 50), static_cast<uint8_t>(y * 90), 7));
    ASSERT_TRUE(drawn.SaveToFile(dir + "drawn.bmp"));
    TBitmap read;
    ASSERT_TRUE(read.LoadFromFile(dir + "drawn.bmp", 16384, 1 << 20));
    ASSERT_EQ(read.Width(), 5);
    ASSERT_EQ(read.Height(), 3);
    EXPECT_EQ(TBytes(read.Pixels(), read.Pixels() + 45), TBytes(drawn.Pixels(), drawn.Pixels() + 45));
}

struct TBadBitmap {
    const char* Name;
    TBytes Bytes;
};

const TBMPSpec Rgb24{2, 2, 24, 0, TBytes(16, 7)};
const TBMPSpec Rle8{3, 1, 8, 1, {3, 1, 0, 1}, {}, Four, 4};

template <typename TChange> TBytes With(TBMPSpec s, TChange change) {
    change(s);
    return BuildBMP(s);
}

// Files whose headers the loader must refuse: cut, of an unknown kind, or beyond the limits.
std::vector<TBadBitmap> BadHeaders() {
    const TBytes good = BuildBMP(Rgb24);
    // A header claiming 14088 x 1537 pixels in a file of 31 bytes.
    const TBytes claims = {'B', 'M', 0x60, 4,    0, 1, 0, 0x4B, 0x7A, 2, 0,    0, 0, 0, 0x28, 0,
                           0,   0,   8,    0x37, 0, 0, 1, 6,    0,    0, 0x33, 1, 8, 0, 1};
    return {
        {"empty", {}},
        {"notABitmap", TBytes{'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"headerCut", TBytes(good.begin(), good.begin() + 40)},
        {"sizeClaimedByACutHeader", claims},
        {"headerOfUnknownSize", With(Rgb24, [](TBMPSpec& s) { s.HeaderSize = 20; })},
        {"zeroWidth", With(Rgb24, [](TBMPSpec& s) { s.W = 0; })},
        {"zeroHeight", With(Rgb24, [](TBMPSpec& s) { s.H = 0; })},
        {"threeBits", With(Rgb24, [](TBMPSpec& s) { s.Bits = 3; })},
        {"jpegInside", With(Rgb24, [](TBMPSpec& s) { s.Compression = 4; })},
        {"widerThanAllowed", With(Rgb24, [](TBMPSpec& s) { s.W = 65; })},
        {"tallerThanAllowed", With(Rgb24, [](TBMPSpec& s) { s.H = -65; })},
        {"morePixelsThanAllowed", With(Rgb24,
                                       [](TBMPSpec& s) {
                                           s.W = 64;
                                           s.H = 64;
                                       })},
    };
}
// Files whose pixel data the loader must refuse: cut, past the palette, or not matching the
// kind of data the header announces.
std::vector<TBadBitmap> BadData() {
    const TBytes good = BuildBMP(Rgb24);
    return {
        {"rle8Of24Bits", With(Rle8, [](TBMPSpec& s) { s.Bits = 24; })},
        {"bitFieldsOf8Bits", With(Rgb24,
                                  [](TBMPSpec& s) {
                                      s.Bits = 8;
                                      s.Compression = 3;
                                      s.Masks = {0xE0, 0x1C, 0x03};
                                  })},
        {"masksCut", With(Rgb24,
                          [](TBMPSpec& s) {
                              s.Compression = 3;
                              s.Data.clear();
                          })},
        {"rowsCut", TBytes(good.begin(), good.end() - 1)},
        {"paletteCut", With(Rle8,
                            [](TBMPSpec& s) {
                                s.Palette.resize(12);
                                s.Data.clear();
                            })},
        {"colourPastThePalette", With(Rgb24,
                                      [](TBMPSpec& s) {
                                          s.Bits = 8;
                                          s.Palette = Four;
                                          s.ColorsUsed = 4;
                                          s.Data = {1, 4, 0, 0, 0, 0, 0, 0};
                                      })},
        {"rleWithoutItsEnd", With(Rle8, [](TBMPSpec& s) { s.Data.resize(2); })},
        {"rleAbsoluteRunCut", With(Rle8,
                                   [](TBMPSpec& s) {
                                       s.Data = {0, 5, 1, 1, 1};
                                   })},
        // 4 bytes of run-length data describe at most 512 pixels.
        {"rleLargerThanItsData", With(Rle8,
                                      [](TBMPSpec& s) {
                                          s.W = 33;
                                          s.H = 16;
                                      })},
    };
}

TEST(BitmapFile, RefusesWhatItCannotLoadAndKeepsTheBitmap) {
    std::vector<TBadBitmap> cases = BadHeaders();
    for (TBadBitmap& c : BadData())
        cases.push_back(std::move(c));
    const std::string dir = ScratchDir();
    for (const TBadBitmap& c : cases) {
        const std::string file = dir + c.Name + ".bmp";
        ASSERT_TRUE(WriteFileBytes(file, c.Bytes));
        TBitmap bmp(1, 1);
        bmp.SetPixel(0, 0, RGBToColor(1, 2, 3));
        EXPECT_FALSE(bmp.LoadFromFile(file, 64, 64 * 63)) << c.Name;
        EXPECT_EQ(bmp.Width(), 1) << c.Name;
        EXPECT_EQ(bmp.GetPixel(0, 0), RGBToColor(1, 2, 3)) << c.Name;
    }
    TBitmap bmp;
    EXPECT_FALSE(bmp.LoadFromFile(dir + "missing.bmp", 64, 4096));
    ASSERT_TRUE(
        WriteFileBytes(dir + "rle512.bmp", BuildBMP(TBMPSpec(32, 16, 8, 1, {3, 1, 0, 1}, {}, Four, 4))));
    EXPECT_TRUE(bmp.LoadFromFile(dir + "rle512.bmp", 64, 4096));
}

} // namespace
