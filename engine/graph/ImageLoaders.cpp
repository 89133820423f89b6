// The image loaders of the texture set: BMP (the canvas's bitmap reader), PNG (libpng) and JPEG
// (libjpeg) files decoded and fitted into a slot's power-of-two pixel buffer.
#include "engine/graph/TextureSet.h"

#include "engine/math/GameMath.h"
#include "platform/canvas/Canvas.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace {

// ---------------------------------------------------------------------------------------
// Decoders. libpng and libjpeg report errors by longjmp, so each decoder is a C-style function
// whose locals are plain data: the jump skips no destructor, and the handler frees by hand
// what was allocated. The caller owns the malloc'd pixels of a successful decode.

// Why a decode failed, in words for the error text: the decoder's own message or ours.
struct TReason {
    char Text[400];
    char Warning[200]; // libpng's first warning, which often says what its error does not
};

struct TDecoded {
    uint8_t* Pixels; // rows top to bottom, 8-bit samples
    uint32_t Width;
    uint32_t Height;
    uint32_t Channels; // 3 (RGB) or 4 (RGBA)
    TReason Reason;    // set when the decode fails
};

template <size_t N> void SetReason(char (&text)[N], const char* message) {
    (void)std::snprintf(text, N, "%s", message);
}

// True when a w x h picture may be decoded; otherwise the reason names the limit it passes.
bool SizeAllowed(uint64_t w, uint64_t h, TReason& reason) {
    if (w == 0 || h == 0) {
        SetReason(reason.Text, "the picture has no pixels");
        return false;
    }
    if (w > MaxPictureSide || h > MaxPictureSide) {
        (void)std::snprintf(
            reason.Text, sizeof reason.Text, "%llu x %llu pixels, larger than the %u-pixel limit",
            static_cast<unsigned long long>(w), static_cast<unsigned long long>(h), MaxPictureSide);
        return false;
    }
    if (w * h * 4 > MaxPictureBytes) {
        (void)std::snprintf(reason.Text, sizeof reason.Text,
                            "%llu x %llu pixels, larger than the %llu MiB limit",
                            static_cast<unsigned long long>(w), static_cast<unsigned long long>(h),
                            static_cast<unsigned long long>(MaxPictureBytes >> 20));
        return false;
    }
    return true;
}

void PngError(png_structp png, png_const_charp message) {
    auto* reason = static_cast<TReason*>(png_get_error_ptr(png));
    // libpng's stdio reader says only "Read Error" when the file ends before the picture does.
    if (std::strcmp(message, "Read Error") == 0) message = "file ends early";
    // Our own checks set the reason before raising an empty error.
    if (reason->Text[0] == '\0') {
        if (reason->Warning[0] != '\0')
            (void)std::snprintf(reason->Text, sizeof reason->Text, "%s (%s)", message, reason->Warning);
        else
            SetReason(reason->Text, message);
    }
    png_longjmp(png, 1);
}
// The first warning: libpng warns of each fault it finds in a header, then raises its error.
void PngWarning(png_structp png, png_const_charp message) {
    auto* reason = static_cast<TReason*>(png_get_error_ptr(png));
    if (reason->Warning[0] == '\0') SetReason(reason->Warning, message);
}

bool DecodePNG(FILE* file, TDecoded* out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &out->Reason, PngError, PngWarning);
    if (png == nullptr) {
        SetReason(out->Reason.Text, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        SetReason(out->Reason.Text, "out of memory");
        return false;
    }
    uint8_t* volatile pixels = nullptr;
    png_bytep* volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::free(pixels);
        std::free(rows);
        return false;
    }
    png_init_io(png, file);
    png_set_user_limits(png, MaxPictureSide, MaxPictureSide);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    if (!SizeAllowed(w, h, out->Reason)) png_error(png, "");
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_byte channels = png_get_channels(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    if ((channels != 3 && channels != 4) || rowBytes != static_cast<size_t>(w) * channels)
        png_error(png, "unexpected pixel layout");
    pixels = static_cast<uint8_t*>(std::malloc(rowBytes * h));
    rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * h));
    if (pixels == nullptr || rows == nullptr) png_error(png, "out of memory");
    for (png_uint_32 y = 0; y < h; ++y)
        rows[y] = pixels + y * rowBytes;
    png_read_image(png, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    std::free(rows);
    out->Pixels = pixels;
    out->Width = w;
    out->Height = h;
    out->Channels = channels;
    return true;
}

struct TJpegState {
    jpeg_decompress_struct Info;
    jpeg_error_mgr Errors;
    jmp_buf Jump;
    TReason* Reason;
};

// libjpeg's own text of the error or warning it raises.
void JpegErrorExit(j_common_ptr info) {
    auto* st = reinterpret_cast<TJpegState*>(info->client_data);
    char message[JMSG_LENGTH_MAX] = {};
    (*info->err->format_message)(info, message);
    SetReason(st->Reason->Text, message);
    longjmp(st->Jump, 1);
}

// Warnings (a premature end of data, corrupt segments) would let libjpeg return a picture
// padded with grey; treat them as the errors they are.
void JpegEmitMessage(j_common_ptr info, int level) {
    // Warnings carry a negative level; trace messages have levels from 0 up and are ignored.
    if (level < 0) JpegErrorExit(info);
}

// Replaces the default, which prints to stderr.
void JpegOutputMessage(j_common_ptr) {}

bool DecodeJPEG(FILE* file, TDecoded* out) {
    // On the heap, so that its address, fixed before setjmp, is all the handler relies on.
    TJpegState* st = static_cast<TJpegState*>(std::calloc(1, sizeof(TJpegState)));
    if (st == nullptr) {
        SetReason(out->Reason.Text, "out of memory");
        return false;
    }
    st->Reason = &out->Reason;
    uint8_t* volatile pixels = nullptr;
    st->Info.err = jpeg_std_error(&st->Errors);
    st->Errors.error_exit = JpegErrorExit;
    st->Errors.emit_message = JpegEmitMessage;
    st->Errors.output_message = JpegOutputMessage;
    st->Info.client_data = st;
    if (setjmp(st->Jump)) {
        jpeg_destroy_decompress(&st->Info);
        std::free(pixels);
        std::free(st);
        return false;
    }
    jpeg_create_decompress(&st->Info);
    st->Info.client_data = st;
    jpeg_stdio_src(&st->Info, file);
    jpeg_read_header(&st->Info, TRUE);
    if (!SizeAllowed(st->Info.image_width, st->Info.image_height, out->Reason)) longjmp(st->Jump, 1);
    st->Info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&st->Info);
    const uint32_t w = st->Info.output_width;
    const uint32_t h = st->Info.output_height;
    if (!SizeAllowed(w, h, out->Reason)) longjmp(st->Jump, 1);
    if (st->Info.output_components != 3) {
        SetReason(out->Reason.Text, "unexpected pixel layout");
        longjmp(st->Jump, 1);
    }
    const size_t rowBytes = static_cast<size_t>(w) * 3;
    pixels = static_cast<uint8_t*>(std::malloc(rowBytes * h));
    if (pixels == nullptr) {
        SetReason(out->Reason.Text, "out of memory");
        longjmp(st->Jump, 1);
    }
    while (st->Info.output_scanline < h) {
        JSAMPROW row = pixels + static_cast<size_t>(st->Info.output_scanline) * rowBytes;
        if (jpeg_read_scanlines(&st->Info, &row, 1) != 1) {
            SetReason(out->Reason.Text, "the picture's rows end early");
            longjmp(st->Jump, 1);
        }
    }
    jpeg_finish_decompress(&st->Info);
    jpeg_destroy_decompress(&st->Info);
    std::free(st);
    out->Pixels = pixels;
    out->Width = w;
    out->Height = h;
    out->Channels = 3;
    return true;
}

// Lets a unique_ptr own the decoders' pixels, which come from malloc and must not go to delete.
struct TMallocFree {
    void operator()(void* p) const { std::free(p); }
};

// ---------------------------------------------------------------------------------------
// Fitting a picture into a slot's buffer.

struct TFit {
    // When false, buffer and picture coordinates are the same and the scales are not used by
    // SourceIndex.
    bool Resample = false;
    // Picture pixels per buffer pixel, measured between first and last pixel so that both ends
    // meet.
    float XScale = 1, YScale = 1;
};

// Sizes tex for a picW x picH picture and gives it a buffer of that size, not yet filled: the
// converters write every byte of it. False for a bad BytesPerPixel or picture size.
bool FitPicture(TTexture& tex, uint32_t picW, uint32_t picH, bool pad, TFit& fit) {
    if (tex.BytesPerPixel != 3 && tex.BytesPerPixel != 4) return false;
    // The sides are stored as uint16_t below, so MaxPictureSide has to fit into 16 bits for the
    // casts to keep their value.
    if (picW == 0 || picH == 0 || picW > MaxPictureSide || picH > MaxPictureSide) return false;
    tex.Width = tex.ImageWidth = static_cast<uint16_t>(picW);
    tex.Height = tex.ImageHeight = static_cast<uint16_t>(picH);
    if (pad) {
        // ImageWidth and ImageHeight keep the picture's own size while Width and Height grow: a
        // 100 x 60 picture in a 128 x 64 buffer leaves 28 columns and 4 rows of padding.
        PowerOfTwoSizeUp(tex.Width, tex.Height, fit.XScale, fit.YScale);
        fit.Resample = false;
        // A side beyond the largest buffer cannot be padded: that side is scaled down instead.
        if (picW > tex.Width || picH > tex.Height) {
            // Resample applies to both axes, so both scales are set anew. A side that fits gets (n
            // - 1) / (n - 1) = 1 and is copied unchanged; a one-pixel side gets 0 to avoid
            // dividing by zero.
            fit.Resample = true;
            tex.ImageWidth = static_cast<uint16_t>(std::min<uint32_t>(picW, tex.Width));
            tex.ImageHeight = static_cast<uint16_t>(std::min<uint32_t>(picH, tex.Height));
            fit.XScale = tex.ImageWidth > 1
                             ? static_cast<float>(picW - 1) / static_cast<float>(tex.ImageWidth - 1)
                             : 0.0f;
            fit.YScale = tex.ImageHeight > 1
                             ? static_cast<float>(picH - 1) / static_cast<float>(tex.ImageHeight - 1)
                             : 0.0f;
        }
    } else {
        // Without padding the picture is stretched or shrunk to fill the whole buffer, so the
        // image size becomes the buffer size.
        fit.Resample = PowerOfTwoSizeNearest(tex.Width, tex.Height, fit.XScale, fit.YScale);
        tex.ImageWidth = tex.Width;
        tex.ImageHeight = tex.Height;
    }
    tex.PatternWidth = tex.ImageWidth;
    tex.PatternHeight = tex.ImageHeight;
    // The old pixels are released before the new block is requested, so the two are not held
    // together, and Data is null if the allocation throws.
    tex.Data.reset();
    tex.Data.reset(new uint8_t[static_cast<size_t>(tex.Width) * tex.Height * tex.BytesPerPixel]);
    return true;
}

// Picks one source pixel by rounding down, without blending. Shrinking 5 pixels to 4 uses a scale
// of 4/3 and takes pixels 0, 1, 2 and 4. The final clamp keeps a product that rounds up inside the
// picture; size must be at least 1.
inline uint32_t SourceIndex(uint32_t i, bool resample, float scale, uint32_t size) {
    if (!resample) return i;
    const auto s = static_cast<uint32_t>(static_cast<float>(i) * scale);
    return std::min(s, size - 1);
}

// A channel of prec bits widened to 16 bits by repeating its bits, then cut to the high byte.
inline uint8_t HighByte16(uint64_t value, uint8_t prec) {
    if (prec == 0) return 0;
    // The value must already be masked to prec bits, so the shift leaves just its top eight.
    if (prec >= 16) return static_cast<uint8_t>(value >> (prec - 8));
    uint32_t wide = 0;
    int filled = 0;
    while (filled < 16) {
        const int shift = 16 - filled - prec;
        // A negative shift cuts the last copy to the bits still free. For the 5-bit value 22
        // (10110) the copies add up to 45056 + 1408 + 44 + 1 = 0xB5AD, whose high byte is 181; a
        // full value of 31 gives 255.
        wide |= shift >= 0 ? static_cast<uint32_t>(value << shift) : static_cast<uint32_t>(value >> -shift);
        filled += prec;
    }
    return static_cast<uint8_t>((wide & 0xFFFF) >> 8);
}

// Separates the pixels from their description, so decoded pixels can be converted where they lie,
// without a copy into a TRawImage. It owns neither, and both must outlive it.
struct TRawView {
    const uint8_t* Data;
    size_t Size;
    const TRawImage* Desc; // description only; its Data is not used
};

// Checks the description against the data, sizes the buffer with FitPicture, then converts pixel
// by pixel and fills the padding. The checks on the raw image come first, so a refused description
// leaves tex as it was.
bool RawToTexture(TTexture& tex, const TRawView& raw, uint32_t options, TColor3b key) {
    const TRawImage& d = *raw.Desc;
    // Pixels must be whole bytes and at most eight of them, because each is gathered in a 64-bit
    // integer below.
    if (d.BitsPerPixel == 0 || d.BitsPerPixel % 8 != 0 || d.BitsPerPixel > 64) return false;
    if (d.Width == 0 || d.Height == 0 || d.BitsPerLine % 8 != 0 ||
        d.BitsPerLine < static_cast<uint64_t>(d.Width) * d.BitsPerPixel)
        return false;
    // The last line needs only its pixels and no line padding: 3 x 2 pixels of 24 bits with 96-bit
    // lines need 12 + 9 = 21 bytes.
    if (raw.Size < (d.BitsPerLine / 8) * (d.Height - 1) + uint64_t(d.Width) * d.BitsPerPixel / 8)
        return false;
    TFit fit;
    if (!FitPicture(tex, d.Width, d.Height, (options & toPadSize) != 0, fit)) return false;

    const uint32_t bpp = tex.BytesPerPixel;
    const uint32_t pixelBytes = d.BitsPerPixel / 8;
    const bool hasAlpha = d.AlphaPrec > 0;
    // A shift by 64 is undefined for a 64-bit value, so that width gets its mask directly.
    auto mask = [](uint8_t prec) { return prec >= 64 ? ~0ull : (1ull << prec) - 1; };
    uint8_t* out = tex.Data.get();
    for (uint32_t y = 0; y < tex.ImageHeight; ++y) {
        const uint32_t sy = SourceIndex(y, fit.Resample, fit.YScale, d.Height);
        const uint8_t* line = raw.Data + sy * (d.BitsPerLine / 8);
        uint8_t* dst = out + static_cast<size_t>(y) * tex.Width * bpp;
        for (uint32_t x = 0; x < tex.ImageWidth; ++x, dst += bpp) {
            const uint32_t sx = SourceIndex(x, fit.Resample, fit.XScale, d.Width);
            const uint8_t* p = line + static_cast<size_t>(sx) * pixelBytes;
            // The first byte becomes the lowest bits whatever the machine's byte order, so a
            // channel with shift 8 is the second byte.
            uint64_t px = 0;
            for (uint32_t k = 0; k < pixelBytes; ++k)
                px |= static_cast<uint64_t>(p[k]) << (8 * k);
            const uint8_t r = HighByte16((px >> d.RedShift) & mask(d.RedPrec), d.RedPrec);
            const uint8_t g = HighByte16((px >> d.GreenShift) & mask(d.GreenPrec), d.GreenPrec);
            const uint8_t b = HighByte16((px >> d.BlueShift) & mask(d.BluePrec), d.BluePrec);
            dst[0] = r;
            dst[1] = g;
            dst[2] = b;
            if (bpp == 4) {
                uint8_t a;
                // The colour key wins over the other sources of alpha. Next, toAlphaFromColor
                // replaces the picture's own alpha with the mean of the channels, so 30, 60, 90
                // gives 60. With neither option nor an alpha channel the pixel is opaque.
                if (options & toColorKey)
                    a = (r == key.R && g == key.G && b == key.B) ? 0 : 255;
                else if (!(options & toAlphaFromColor) && hasAlpha)
                    a = HighByte16((px >> d.AlphaShift) & mask(d.AlphaPrec), d.AlphaPrec);
                else if (options & toAlphaFromColor)
                    a = static_cast<uint8_t>((r + g + b) / 3);
                else
                    a = 255;
                dst[3] = a;
                // A fully transparent pixel is stored as black whichever rule made it so, which
                // also keeps the key colour out of the buffer.
                if (a == 0) dst[0] = dst[1] = dst[2] = 0;
            }
        }
    }
    // Padding repeats the picture's right column, then its bottom row.
    auto at = [&](uint32_t x, uint32_t y) { return out + (static_cast<size_t>(y) * tex.Width + x) * bpp; };
    // Covers the columns right of the picture in all rows, taking the last picture row for those
    // below it; the loop after it fills the rest. For 100 x 60 in 128 x 64, this one writes
    // columns 100 to 127, the next one columns 0 to 99 of rows 60 to 63.
    for (uint32_t y = 0; y < tex.Height; ++y) {
        const uint8_t* src = at(tex.ImageWidth - 1, std::min<uint32_t>(y, tex.ImageHeight - 1u));
        for (uint32_t x = tex.ImageWidth; x < tex.Width; ++x)
            std::memcpy(at(x, y), src, bpp);
    }
    for (uint32_t y = tex.ImageHeight; y < tex.Height; ++y)
        std::memcpy(at(0, y), at(0, tex.ImageHeight - 1u), static_cast<size_t>(tex.ImageWidth) * bpp);
    return true;
}

// The shifts match the order in which RawToTexture gathers bytes: red is the first byte, alpha the
// fourth. Data stays empty, since the pixels travel in the TRawView.
TRawImage DescribeDecoded(const TDecoded& d) {
    TRawImage r;
    r.Width = d.Width;
    r.Height = d.Height;
    r.BitsPerPixel = d.Channels * 8;
    r.BitsPerLine = static_cast<uint64_t>(d.Width) * d.Channels * 8;
    r.RedPrec = r.GreenPrec = r.BluePrec = 8;
    r.RedShift = 0;
    r.GreenShift = 8;
    r.BlueShift = 16;
    if (d.Channels == 4) {
        r.AlphaPrec = 8;
        r.AlphaShift = 24;
    }
    return r;
}

// Rounds both sides to a power of two, upwards or to the nearest, and returns whether either
// changed. The scales map the last new pixel onto the last old one: going from 100 to 128 gives 99
// / 127, about 0.78. A one-pixel side gets 0, as its only pixel reads source pixel 0.
bool SizeRule(uint16_t& w, uint16_t& h, float& xScale, float& yScale, bool up) {
    const uint16_t oldW = w, oldH = h;
    auto fit = [up](uint16_t n) {
        const int32_t p = up ? NextPowerOfTwo(n) : NearestPowerOfTwo(n);
        // The clamp works on 32 bits before narrowing; a result of 65536 cast directly to uint16_t
        // would become 0.
        return static_cast<uint16_t>(std::clamp<int32_t>(p, 1, MaxTextureSide));
    };
    w = fit(w);
    h = fit(h);
    xScale = w > 1 ? static_cast<float>(oldW - 1) / static_cast<float>(w - 1) : 0.0f;
    yScale = h > 1 ? static_cast<float>(oldH - 1) / static_cast<float>(h - 1) : 0.0f;
    return w != oldW || h != oldH;
}

// The image loaders' own rule for the kind of a file: its last four characters with A-Z
// lowered (".bmp", ".png", ".jpg" or "jpeg", so "photo.jpeg" is a JPEG); the whole name when it
// is shorter. Not FileExtension: a name such as "skyjpeg" with no dot still loads as a JPEG.
std::string ImageKindSuffix(const std::string& fileName) {
    std::string suffix = fileName.size() >= 4 ? fileName.substr(fileName.size() - 4) : fileName;
    for (char& c : suffix)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return suffix;
}

} // namespace

// w and h are read as the old size and overwritten with the new one, so a caller that still needs
// the old size must keep it, as FitPicture does.
bool PowerOfTwoSizeUp(uint16_t& w, uint16_t& h, float& xScale, float& yScale) {
    return SizeRule(w, h, xScale, yScale, true);
}

bool PowerOfTwoSizeNearest(uint16_t& w, uint16_t& h, float& xScale, float& yScale) {
    return SizeRule(w, h, xScale, yScale, false);
}

bool TTextureSet::LoadTextureData(TTexture& tex, std::string fileName) {
    FixPath(fileName);
    const std::string ext = ImageKindSuffix(fileName);
    if (!IsRegularFile(fileName)) {
        SetError(LoaderFileError("LoadTextureData", fileName) + " not found.");
        return false;
    }
    if (fileName.size() < 5) return false;
    try {
        if (Options & toStoreFileName) tex.FileName = fileName;
        if (ext == ".bmp") return LoadBMPDataFile(tex, fileName);
        if (ext == ".png") return LoadPNGData(tex, fileName);
        if (ext == ".jpg" || ext == "jpeg") return LoadJPGData(tex, fileName);
        return false;
    } catch (...) {
        SetError("[LoadTextureData] Error loading texture " + QuoteForError(fileName, ErrorNameChars));
        return false;
    }
}

namespace {
// "[<loader>] Error "<file>"", and after it ": " and the reason when there is one.
std::string LoaderError(const char* loader, const std::string& fileName, const std::string& reason) {
    std::string text = std::string("[") + loader + "] Error " + QuoteForError(fileName, ErrorNameChars);
    if (!reason.empty()) text += ": " + reason;
    return text;
}

// Why a file cannot be read at all, before any decoder sees it: it does not open (the system's
// reason) or it is empty. "" when it can be read.
std::string UnreadableReason(const std::string& fileName) {
    FILE* f = std::fopen(fileName.c_str(), "rb");
    if (f == nullptr) return std::strerror(errno);
    const bool empty = std::fgetc(f) == EOF;
    (void)std::fclose(f); // read only: nothing is lost if closing fails
    return empty ? "file is empty" : "";
}

// Decodes fileName with decode and converts it into tex; on any failure records
// "[<loader>] Error "<file>": <reason>" and returns false.
bool LoadDecodedFile(TTexture& tex, std::string fileName, bool (*decode)(FILE*, TDecoded*),
                     const char* loader, uint32_t options, TColor3b transparent) {
    FixPath(fileName);
    if (std::string reason = UnreadableReason(fileName); !reason.empty()) {
        SetError(LoaderError(loader, fileName, reason));
        return false;
    }
    TDecoded d{};
    FILE* f = std::fopen(fileName.c_str(), "rb");
    const bool ok = f != nullptr && decode(f, &d);
    if (f == nullptr) SetReason(d.Reason.Text, std::strerror(errno));
    if (f != nullptr) (void)std::fclose(f); // read only: nothing is lost if closing fails
    std::unique_ptr<uint8_t, TMallocFree> pixels(d.Pixels);
    if (ok) {
        tex.ImageWidth = static_cast<uint16_t>(d.Width);
        tex.ImageHeight = static_cast<uint16_t>(d.Height);
        const TRawImage desc = DescribeDecoded(d);
        const TRawView view{pixels.get(), static_cast<size_t>(d.Width) * d.Height * d.Channels, &desc};
        if (RawToTexture(tex, view, options, transparent)) return true;
    }
    SetError(LoaderError(loader, fileName, d.Reason.Text));
    return false;
}
} // namespace

bool TTextureSet::LoadBMPDataFile(TTexture& tex, std::string fileName) {
    FixPath(fileName);
    // The bitmap reader says only whether it read the file: the reasons told here are those
    // found before it (a file that does not open, an empty one).
    const std::string reason = UnreadableReason(fileName);
    TBitmap bitmap;
    if (!reason.empty() || !bitmap.LoadFromFile(fileName, MaxPictureSide, MaxPictureBytes / 4) ||
        !BitmapToTexture(&tex, &bitmap)) {
        SetError(LoaderError("LoadBMPDataFile", fileName, reason));
        return false;
    }
    return true;
}

bool TTextureSet::LoadPNGData(TTexture& tex, std::string fileName) {
    return LoadDecodedFile(tex, std::move(fileName), DecodePNG, "LoadPNGData", Options, TransparentColor);
}

bool TTextureSet::LoadJPGData(TTexture& tex, std::string fileName) {
    return LoadDecodedFile(tex, std::move(fileName), DecodeJPEG, "LoadJPGData", Options, TransparentColor);
}

// Converts a bitmap of tightly packed three-byte pixels. Unlike RawToTexture, it tests
// toAlphaFromColor first and otherwise applies the transparent colour without asking for
// toColorKey, and a transparent pixel keeps its colour.
bool TTextureSet::BitmapToTexture(TTexture* tex, const TBitmap* bitmap) {
    if (tex == nullptr || bitmap == nullptr) return false;
    TFit fit;
    if (!FitPicture(*tex, static_cast<uint32_t>(bitmap->Width()), static_cast<uint32_t>(bitmap->Height()),
                    (Options & toPadSize) != 0, fit))
        return false;
    const uint32_t bpp = tex->BytesPerPixel;
    const auto bw = static_cast<uint32_t>(bitmap->Width());
    const auto bh = static_cast<uint32_t>(bitmap->Height());
    // The horizontal mapping is the same for every row, so it is worked out once.
    std::vector<uint32_t> column(tex->ImageWidth); // byte offset of each buffer column's source
    for (uint32_t x = 0; x < tex->ImageWidth; ++x)
        column[x] = SourceIndex(x, fit.Resample, fit.XScale, bw) * 3;
    const bool alphaFromColor = (Options & toAlphaFromColor) != 0;
    const TColor3b key = TransparentColor;
    for (uint32_t y = 0; y < tex->ImageHeight; ++y) {
        const uint8_t* line =
            bitmap->Pixels() + static_cast<size_t>(SourceIndex(y, fit.Resample, fit.YScale, bh)) * bw * 3;
        uint8_t* dst = tex->Data.get() + static_cast<size_t>(y) * tex->Width * bpp;
        // Three-byte pixels at their original size need no change, so the row is copied whole.
        if (bpp == 3 && !fit.Resample) {
            std::memcpy(dst, line, static_cast<size_t>(tex->ImageWidth) * 3);
            continue;
        }
        for (uint32_t x = 0; x < tex->ImageWidth; ++x, dst += bpp) {
            const uint8_t* src = line + column[x];
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            if (bpp == 4)
                dst[3] = alphaFromColor ? static_cast<uint8_t>((src[0] + src[1] + src[2]) / 3)
                                        : (src[0] == key.R && src[1] == key.G && src[2] == key.B ? 0 : 255);
        }
    }
    // The padding of a padded buffer stays black and transparent.
    const size_t rowBytes = static_cast<size_t>(tex->Width) * bpp,
                 pictureBytes = size_t(tex->ImageWidth) * bpp;
    // The buffer starts uninitialised, so the rest of each row has to be written here. For 100 x
    // 60 in 128 x 64 at four bytes, rows 0 to 59 are cleared from byte 400 to 511 and rows 60 to
    // 63 entirely.
    for (uint32_t y = 0; y < tex->Height; ++y) {
        const size_t from = y < tex->ImageHeight ? pictureBytes : 0;
        std::memset(tex->Data.get() + y * rowBytes + from, 0, rowBytes - from);
    }
    return true;
}

// The raw image serves as both data and description. The view only borrows it for the duration of
// the call.
bool TTextureSet::RawImageToTexture(TTexture& tex, const TRawImage& raw) {
    const TRawView view{raw.Data.data(), raw.Data.size(), &raw};
    return RawToTexture(tex, view, Options, TransparentColor);
}
