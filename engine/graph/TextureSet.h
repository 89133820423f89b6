// The texture set: named texture slots with their CPU-side pixel buffers and sprite frames,
// and the image loaders that fill a slot from a BMP, PNG or JPEG file.
#pragma once

#include "engine/types/qxTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TBitmap;

// Option bits of TTextureSet::Options.
constexpr uint32_t toMipMaps = 1;        // upload with mipmaps (GL side)
constexpr uint32_t toAlphaFromColor = 2; // alpha := (red + green + blue) div 3
constexpr uint32_t toKeepData = 4;       // keep Data after the upload (GL side)
constexpr uint32_t toPadSize = 8;        // pad to the next power of two instead of resampling
constexpr uint32_t toColorKey = 16;      // PNG/JPEG: pixels equal to TransparentColor get alpha 0
constexpr uint32_t toStoreFileName = 32; // the loader stores the file name in FileName
constexpr uint32_t toNoUpload = 64;      // load pixels only, no upload (GL side)

// The largest side of a texture buffer after fitting.
constexpr int MaxTextureSide = 4096;
// Decoders refuse pictures beyond these before allocating anything that size.
constexpr uint32_t MaxPictureSide = 16384;
constexpr uint64_t MaxPictureBytes = 256ull * 1024 * 1024;

// One slot of the set. Data holds Width x Height pixels of BytesPerPixel bytes (R, G, B[, A]),
// rows top to bottom with no padding; the picture is the top-left ImageWidth x ImageHeight.
// The slot owns Data; a null Data means no pixels are held.
struct TTexture {
    std::string Name;     // exact, case-sensitive key
    std::string FileName; // set by the loader only under toStoreFileName
    uint16_t Width = 0;
    uint16_t Height = 0;
    uint16_t Depth = 0;    // layers; 1 for an ordinary texture
    uint16_t RefCount = 0; // changed only through the set (AddReference, DropReference...)
    uint16_t ImageWidth = 0;
    uint16_t ImageHeight = 0;
    uint16_t PatternWidth = 0; // 0 = no sprite frames
    uint16_t PatternHeight = 0;
    uint16_t SkipWidth = 0;
    uint16_t SkipHeight = 0;
    uint8_t BytesPerPixel = 0; // 3 or 4; an input of the loaders, never changed by them
    bool InUse = false;
    bool Is3D = false;
    uint32_t GLTexture = 0; // GL texture name, 0 = none yet
    int32_t GLFormat = 0;   // GL_RGB (6407) or GL_RGBA (6408)
    std::unique_ptr<uint8_t[]> Data;
};

// A decoded picture as a raw pixel block. Pixel (x, y) starts at bit
// y * BitsPerLine + x * BitsPerPixel of Data (BitsPerPixel a multiple of 8, at most 64; the
// pixel's bytes are read little-endian). Each channel is Prec bits at bit Shift of the pixel;
// AlphaPrec 0 = no alpha. A grey picture gives red, green and blue the same Prec and Shift.
struct TRawImage {
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint32_t BitsPerPixel = 0;
    uint64_t BitsPerLine = 0;
    uint8_t RedPrec = 0, RedShift = 0;
    uint8_t GreenPrec = 0, GreenShift = 0;
    uint8_t BluePrec = 0, BlueShift = 0;
    uint8_t AlphaPrec = 0, AlphaShift = 0;
    std::vector<uint8_t> Data;
};

// Size rules of the loaders: w and h become powers of two (next, or nearest) clamped to
// 1..4096. The scales map buffer coordinates back to the picture ((old - 1) / (new - 1); 0 on
// an axis whose new size is 1, so every sample there comes from index 0). Returns whether the
// size changed.
bool PowerOfTwoSizeUp(uint16_t& w, uint16_t& h, float& xScale, float& yScale);
bool PowerOfTwoSizeNearest(uint16_t& w, uint16_t& h, float& xScale, float& yScale);

// Owns its slots and their pixel buffers. The GL side (TGLTextureSet) derives from it and
// adds names, uploads and binding. Not copyable.
class TTextureSet {
  public:
    std::vector<TTexture> Items; // length Capacity
    int32_t Count = 0;           // slots in use as a table; may include released slots
    int32_t Filter = 0;          // GL filter constant (GL side)
    uint32_t Options = 0;        // option bits above
    TColor3b TransparentColor;   // colour key, (0, 0, 0) unless changed
    int32_t CurrentTexture = 0;  // bound slot, negative = none (GL side)
    int32_t Tiles3DX = 0;
    int32_t Tiles3DY = 0;
    bool Mode3D = false;
    int32_t Capacity = 0; // length of Items: NextPowerOfTwo(Count)

    TTextureSet();
    virtual ~TTextureSet();
    TTextureSet(const TTextureSet&) = delete;
    TTextureSet& operator=(const TTextureSet&) = delete;

    // The slot for name, occupying the highest free slot or a new one when name is not in use;
    // an existing slot is returned unchanged. An empty name is derived from fileName
    // (textures\planet.tex.png -> planet). A non-empty fileName that does not exist records
    // "[AddTexture2] File "%s" not found." and gives -1. Loads no pixels.
    int32_t AddTexture2(const std::string& name, const std::string& fileName, bool alpha);
    // Highest index below Count with that Name, released or not; -1 when none.
    int32_t IndexOf(const std::string& name) const;
    // Highest index below Count whose record is at p; -1 when none.
    int32_t IndexOfTexture(const TTexture* p) const;
    // Frees slot index (pixels, use, references) and cuts trailing free slots off. Name,
    // FileName and GLTexture stay. index must be below Count.
    void ReleaseSlot(int32_t index);
    // The reference counts: the set changes RefCount only here, in AddTexture2 (a new slot
    // starts at 0) and in ReleaseSlot; its users (models, display lists, the GL side's adding
    // and releasing) go through these. One reference more, or one fewer without going below 0
    // (the slot stays, even at 0); an index outside 0..Count-1 changes nothing.
    void AddReference(int32_t index);
    void DropReference(int32_t index);
    // Count := n; Items is resized only when NextPowerOfTwo(n) differs from Capacity.
    void SetCount(int32_t n);
    // Frees every pixel buffer, then SetCount(0).
    void Clear();
    // Texture coordinates of sprite frame pattern of the bound slot (CurrentTexture);
    // (0, 0, 1, 1) when nothing is bound or the slot has no frames.
    void GetPatternRect(int32_t pattern, float& u, float& v, float& uSize, float& vSize) const;

    // Fills tex from an image file chosen by its extension (".bmp", ".png", ".jpg", "jpeg",
    // any case). False on failure; the messages name the loader and the file. On failure tex
    // may hold no Data. The caller sets tex.BytesPerPixel first.
    bool LoadTextureData(TTexture& tex, std::string fileName);
    bool LoadBMPDataFile(TTexture& tex, std::string fileName);
    bool LoadPNGData(TTexture& tex, std::string fileName);
    bool LoadJPGData(TTexture& tex, std::string fileName);
    // Copies a drawn or loaded bitmap into tex (size fitting, alpha rules of bitmaps);
    // false only when tex or bitmap is null.
    bool BitmapToTexture(TTexture* tex, const TBitmap* bitmap);
    // Copies a decoded raw picture into tex (size fitting, alpha, colour key, edge padding).
    // False (with no message) when the block is smaller than its description claims.
    bool RawImageToTexture(TTexture& tex, const TRawImage& raw);
};
