// Reading Windows bitmap files into the drawing surface: 1, 2, 4 and 8 bits per pixel with a
// palette (uncompressed, RLE8 or RLE4), and 16, 24 and 32 bits direct or with bit-field masks.
#include "platform/canvas/Bitmap.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <vector>

namespace {

constexpr uint32_t BiRGB = 0, BiRLE8 = 1, BiRLE4 = 2, BiBitFields = 3;

bool ReadWholeFile(const std::string& name, std::vector<uint8_t>& out) {
    FILE* f = std::fopen(name.c_str(), "rb");
    if (f == nullptr) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(f) : -1;
    ok = size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        out.resize(static_cast<size_t>(size));
        ok = std::fread(out.data(), 1, out.size(), f) == out.size();
    }
    (void)std::fclose(f); // read only: nothing is lost if closing fails
    return ok;
}

// A channel of a direct-colour pixel as 8 bits: a narrower channel is scaled to 0..255 and
// rounded down (5 bits: 30 gives 246), a wider one keeps its high byte; no mask gives 0.
uint8_t Channel(uint32_t pixel, uint32_t mask) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const uint32_t value = (pixel & mask) >> shift;
    const int bits = std::bit_width(mask >> shift);
    if (bits >= 8) return static_cast<uint8_t>(value >> (bits - 8));
    // mask != 0 makes bits >= 1; the analyzer does not follow std::countr_zero and std::bit_width.
    // NOLINTNEXTLINE(clang-analyzer-core.DivideZero)
    return static_cast<uint8_t>(value * 255 / ((1u << bits) - 1));
}

class TBMPDecoder {
  public:
    TBMPDecoder(const std::vector<uint8_t>& bytes, int maxSide, uint64_t maxPixels)
        : B(bytes), MaxSide(maxSide), MaxPixels(maxPixels) {}

    // Fills Rgb with Width x Height pixels, rows top to bottom; false for a file it refuses.
    bool Decode();

    int Width = 0, Height = 0;
    std::vector<uint8_t> Rgb;

  private:
    bool Has(uint64_t at, uint64_t n) const { return at <= B.size() && n <= B.size() - at; }
    uint32_t U16(size_t at) const { return B[at] | (B[at + 1] << 8); }
    uint32_t U32(size_t at) const { return U16(at) | (U16(at + 2) << 16); }
    bool ReadHeader();
    bool ReadPalette();
    bool DecodeRows();
    bool DecodeRLE();
    uint8_t* Out(int x, int y) { return &Rgb[(static_cast<size_t>(y) * Width + x) * 3]; }

    const std::vector<uint8_t>& B;
    const int MaxSide;
    const uint64_t MaxPixels;
    uint32_t DataAt = 0, HeaderSize = 0, Compression = BiRGB, ColorsUsed = 0;
    int Bits = 0;
    bool TopDown = false;
    uint32_t Masks[3] = {0, 0, 0};
    // PaletteSize is how many colours pixels may name; entries the file does not hold are black.
    uint8_t Palette[256][3] = {};
    uint32_t PaletteSize = 0;
};

bool TBMPDecoder::ReadHeader() {
    if (!Has(0, 18) || B[0] != 'B' || B[1] != 'M') return false;
    DataAt = U32(10);
    HeaderSize = U32(14);
    int64_t w = 0, h = 0;
    if (HeaderSize == 12) {
        if (!Has(14, 12)) return false;
        w = U16(18);
        h = U16(20);
        Bits = static_cast<int>(U16(24));
    } else if (HeaderSize >= 40) {
        if (!Has(14, 40)) return false;
        w = static_cast<int32_t>(U32(18));
        h = static_cast<int32_t>(U32(22));
        Bits = static_cast<int>(U16(28));
        Compression = U32(30);
        ColorsUsed = U32(46);
        // The masks follow the 40-byte header whatever its size; a 64-byte (OS/2) header uses
        // compression 3 for something else.
        if (Compression == BiBitFields) {
            if (HeaderSize == 64 || !Has(54, 12)) return false;
            for (int c = 0; c < 3; ++c)
                Masks[c] = U32(54 + 4 * c);
        }
    } else {
        return false;
    }
    TopDown = h < 0;
    h = h < 0 ? -h : h;
    if (w <= 0 || h == 0 || w > MaxSide || h > MaxSide || static_cast<uint64_t>(w * h) > MaxPixels)
        return false;
    Width = static_cast<int>(w);
    Height = static_cast<int>(h);

    switch (Compression) {
    case BiRGB:
        if (Bits == 15 || Bits == 16) {
            Masks[0] = 0x7C00;
            Masks[1] = 0x03E0;
            Masks[2] = 0x001F;
        } else if (Bits == 24 || Bits == 32) {
            Masks[0] = 0xFF0000;
            Masks[1] = 0x00FF00;
            Masks[2] = 0x0000FF;
        } else if (Bits != 1 && Bits != 2 && Bits != 4 && Bits != 8) {
            return false;
        }
        return true;
    case BiRLE8:
        return Bits == 8;
    case BiRLE4:
        return Bits == 4;
    case BiBitFields:
        return Bits == 15 || Bits == 16 || Bits == 24 || Bits == 32;
    default:
        return false;
    }
}

// A palette of up to 256 entries (ColorsUsed, 0 meaning all 256) right after the header; only
// the entries the pixel size can name are read, and they must be in the file.
bool TBMPDecoder::ReadPalette() {
    PaletteSize = ColorsUsed == 0 || ColorsUsed > 256 ? 256 : ColorsUsed;
    const uint32_t entries = std::min<uint32_t>(PaletteSize, 1u << Bits);
    const uint32_t entrySize = HeaderSize == 12 ? 3 : 4;
    const uint64_t at = 14 + uint64_t(HeaderSize);
    if (!Has(at, uint64_t(entries) * entrySize)) return false;
    for (uint32_t i = 0; i < entries; ++i) {
        const uint8_t* e = &B[at + i * entrySize];
        Palette[i][0] = e[2];
        Palette[i][1] = e[1];
        Palette[i][2] = e[0];
    }
    return true;
}

bool TBMPDecoder::DecodeRows() {
    const int bits = Bits == 15 ? 16 : Bits;
    const uint64_t stride = (uint64_t(Width) * bits + 31) / 32 * 4;
    // The padding of the last row may be missing from a palette picture of under 8 bits.
    const uint64_t need =
        bits < 8 ? (Height - 1) * stride + (uint64_t(Width) * bits + 7) / 8 : Height * stride;
    if (!Has(DataAt, need)) return false;
    const bool bgr = bits >= 24 && Masks[0] == 0xFF0000 && Masks[1] == 0x00FF00 && Masks[2] == 0x0000FF;
    Rgb.resize(static_cast<size_t>(Width) * Height * 3);
    for (int r = 0; r < Height; ++r) {
        const uint8_t* row = &B[DataAt + r * stride];
        uint8_t* out = Out(0, TopDown ? r : Height - 1 - r);
        if (bits <= 8) {
            const uint32_t top = (1u << bits) - 1;
            for (int x = 0; x < Width; ++x, out += 3) {
                const uint32_t bit = static_cast<uint32_t>(x) * bits;
                const uint32_t index = (row[bit / 8] >> (8 - bits - bit % 8)) & top;
                if (index >= PaletteSize) return false;
                std::copy_n(Palette[index], 3, out);
            }
        } else if (bgr) {
            const int step = bits / 8;
            for (int x = 0; x < Width; ++x, out += 3, row += step) {
                out[0] = row[2];
                out[1] = row[1];
                out[2] = row[0];
            }
        } else {
            for (int x = 0; x < Width; ++x, out += 3) {
                const uint8_t* p = row + static_cast<size_t>(x) * (bits / 8);
                uint32_t pixel = p[0] | (p[1] << 8);
                if (bits >= 24) pixel |= p[2] << 16;
                if (bits == 32) pixel |= static_cast<uint32_t>(p[3]) << 24;
                for (int c = 0; c < 3; ++c)
                    out[c] = Channel(pixel, Masks[c]);
            }
        }
    }
    return true;
}

// Run-length data is decoded as if into an 8-bit picture buffer whose rows are padded to four
// bytes, bottom row first: runs that pass the end of a row go on in the next buffer row (or
// its padding), and pixels that fall outside the buffer are dropped. The data must end with its
// end-of-bitmap code. Pixels no code reaches keep colour 0; colours past the palette are black
// (palette entries from PaletteSize on were never read).
bool TBMPDecoder::DecodeRLE() {
    // A code describes at most 255 pixels in 2 bytes and every row but the last needs an end
    // code, so n bytes of run-length data describe fewer than 128 n pixels. A bigger picture
    // would be left mostly blank by skip codes: it is refused before it is allocated.
    const uint64_t dataBytes = DataAt < B.size() ? B.size() - DataAt : 0;
    if (uint64_t(Width) * Height > dataBytes * 128) return false;
    const bool rle8 = Compression == BiRLE8;
    const int64_t pitch = (Width + 3) & ~3;
    const int64_t size = pitch * Height;
    const size_t rowBytes = static_cast<size_t>(Width) * 3;
    Rgb.assign(rowBytes * Height, 0);
    if (Palette[0][0] != 0 || Palette[0][1] != 0 || Palette[0][2] != 0) {
        for (int x = 0; x < Width; ++x)
            std::copy_n(Palette[0], 3, Out(x, 0));
        for (int y = 1; y < Height; ++y)
            std::copy_n(Rgb.data(), rowBytes, Out(0, y));
    }
    int64_t rowAt = size - pitch, x = 0;
    auto put = [&](uint32_t value) {
        const int64_t spot = rowAt + x++;
        if (spot >= 0 && spot < size && spot % pitch < Width)
            std::copy_n(Palette[value], 3,
                        Out(static_cast<int>(spot % pitch), static_cast<int>(spot / pitch)));
    };
    size_t at = DataAt;
    auto next = [&](uint32_t& v) {
        if (at >= B.size()) return false;
        v = B[at++];
        return true;
    };
    for (;;) {
        uint32_t count = 0, value = 0;
        if (!next(count) || !next(value)) return false;
        if (count > 0) {
            for (uint32_t i = 0; i < count; ++i)
                put(rle8 ? value : (i % 2 == 0 ? value >> 4 : value & 15));
            continue;
        }
        if (value == 0) {
            x = 0;
            rowAt -= pitch;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            uint32_t dx = 0, dy = 0;
            if (!next(dx) || !next(dy)) return false;
            x += dx;
            rowAt -= dy * pitch;
        } else {
            const uint32_t bytes = rle8 ? value : (value + 1) / 2;
            if (!Has(at, bytes + bytes % 2)) return false;
            for (uint32_t i = 0; i < value; ++i)
                put(rle8 ? B[at + i] : (i % 2 == 0 ? B[at + i / 2] >> 4 : B[at + i / 2] & 15));
            at += bytes + bytes % 2;
        }
    }
    return true;
}

bool TBMPDecoder::Decode() {
    if (!ReadHeader()) return false;
    if (Bits <= 8 && !ReadPalette()) return false;
    return Compression == BiRLE8 || Compression == BiRLE4 ? DecodeRLE() : DecodeRows();
}

} // namespace

bool TBitmap::LoadFromFile(const std::string& fileName, int maxSide, uint64_t maxPixels) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(fileName, bytes)) return false;
    TBMPDecoder decoder(bytes, maxSide, maxPixels);
    if (!decoder.Decode()) return false;
    width_ = decoder.Width;
    height_ = decoder.Height;
    pixels_ = std::move(decoder.Rgb);
    return true;
}
