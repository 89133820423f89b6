// Bitmap.cpp -- the bitmap drawing surface over fontconfig (face lookup) and FreeType (rasterising).
#include "platform/canvas/Bitmap.h"

#include "platform/canvas/FontConfigFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// One FreeType library and one fontconfig configuration for the process, made on first use.
FT_Library g_ft = nullptr;
// Remembers a failed start, so FT_Init_FreeType is not tried again on later calls.
bool g_ftFailed = false;
FcConfig* g_fc = nullptr;
// The configuration file to load in place of the default; empty means DefaultFontConfigFile()
// decides.
std::string g_fcFile;
// Set once loading has been tried, whether or not it worked: g_fc may be null while this is true.
bool g_fcLoaded = false;

FT_Library FreeType() {
    if (g_ft == nullptr && !g_ftFailed && FT_Init_FreeType(&g_ft) != 0) {
        g_ft = nullptr;
        g_ftFailed = true;
    }
    return g_ft;
}

FcConfig* FontConfig() {
    if (g_fcLoaded) return g_fc;
    // Set before the attempt, so a failed load is kept as null and not repeated until
    // CanvasUseFontConfigFile clears the flag.
    g_fcLoaded = true;
    const std::string file = g_fcFile.empty() ? DefaultFontConfigFile() : g_fcFile;
    if (file.empty()) {
        g_fc = FcInitLoadConfigAndFonts();
    } else {
        // A configuration made this way starts empty, so only the fonts the file names are found.
        // Parsing must come before building the font list, and if either step fails the half-made
        // configuration is released.
        g_fc = FcConfigCreate();
        if (g_fc != nullptr &&
            (!FcConfigParseAndLoad(g_fc, reinterpret_cast<const FcChar8*>(file.c_str()), FcTrue) ||
             !FcConfigBuildFonts(g_fc))) {
            FcConfigDestroy(g_fc);
            g_fc = nullptr;
        }
    }
    return g_fc;
}

// The font file fontconfig picks for family (with its usual substitutions, so an unknown
// family ends at the default sans face); false when it offers none.
bool ResolveFont(const std::string& family, std::string& file, int& index) {
    FcConfig* cfg = FontConfig();
    if (cfg == nullptr) return false;
    FcPattern* pat = FcPatternCreate();
    if (pat == nullptr) return false;
    FcPatternAddString(pat, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(family.empty() ? "sans-serif" : family.c_str()));
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    // Both substitutions must run before FcFontMatch: the first applies the configuration's
    // aliases and fallback families, the second fills in properties the pattern leaves unset.
    FcConfigSubstitute(cfg, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* match = FcFontMatch(cfg, pat, &res);
    FcPatternDestroy(pat);
    if (match == nullptr) return false;
    FcChar8* path = nullptr;
    bool ok = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path != nullptr;
    if (ok) {
        // path points into match, so it is copied before match is destroyed. The index picks a
        // face within a file that holds several, and is 0 when fontconfig gives none.
        file = reinterpret_cast<const char*>(path);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    }
    FcPatternDestroy(match);
    return ok;
}

// Next code point of UTF-8 text at i (advancing i); malformed bytes give NoCodePoint, which
// is neither measured nor drawn.
constexpr char32_t NoCodePoint = 0xFFFFFFFF;

// Needs i < s.size(). The lead byte gives the number of continuation bytes, each adding six bits:
// C3 A9 starts with 3 and becomes (3 << 6) | 0x29 = 0xE9. At least one byte is consumed each time,
// so the callers' loops end.
char32_t NextCodePoint(const std::string& s, size_t& i) {
    const auto b0 = static_cast<uint8_t>(s[i++]);
    int extra = 0;
    char32_t cp = 0;
    if (b0 < 0x80) return b0;
    if (b0 >= 0xC2 && b0 < 0xE0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 < 0xF0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 < 0xF5) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        return NoCodePoint;
    }
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks a sequence is not consumed, so the next call reads it as a fresh
        // start: after C3 41 the 'A' is still drawn.
        if (i >= s.size() || (static_cast<uint8_t>(s[i]) & 0xC0) != 0x80) return NoCodePoint;
        cp = (cp << 6) | (static_cast<uint8_t>(s[i++]) & 0x3F);
    }
    return cp;
}

} // namespace

// A loaded face at one pixel size.
class TCanvasFace {
  public:
    FT_Face Face = nullptr;
    std::string File;
    int Ascent = 0;  // pixels above the baseline
    int Descent = 0; // pixels below it

    // Also runs when CurrentFace gives up on a face it has opened but could not size.
    ~TCanvasFace() {
        if (Face != nullptr) FT_Done_Face(Face);
    }
};

// Drops the loaded configuration; the next font lookup loads the new one. A bitmap that already
// holds a face keeps it until its font name or size changes.
void CanvasUseFontConfigFile(const std::string& configFile) {
    if (g_fc != nullptr) FcConfigDestroy(g_fc);
    g_fc = nullptr;
    g_fcLoaded = false;
    g_fcFile = configFile;
}

TBitmap::TBitmap(int width, int height) {
    SetSize(width, height);
}

// Defined here, where TCanvasFace is complete, because the unique_ptr member needs the full type
// to delete it.
TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // assign overwrites the old contents too, so even an unchanged size gives a white bitmap.
    // Three bytes per pixel, with no padding between rows.
    pixels_.assign(static_cast<size_t>(width_) * height_ * 3, 0xFF);
}

void TBitmap::FillRect(const TCanvasRect& r) {
    // Clipping first keeps the loops within the bitmap however large r is; an empty or inverted r
    // fills nothing.
    const int x0 = std::max(r.Left, 0), x1 = std::min(r.Right, width_);
    const int y0 = std::max(r.Top, 0), y1 = std::min(r.Bottom, height_);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            SetPixel(x, y, Brush.Color);
}

void TBitmap::Rectangle(const TCanvasRect& r) {
    if (!Brush.Clear) FillRect(r);
    // Right and Bottom are exclusive, so the outline lies on Right - 1 and Bottom - 1, inside the
    // filled area. SetPixel drops the parts outside the bitmap.
    if (r.Right <= r.Left || r.Bottom <= r.Top) return;
    for (int x = r.Left; x < r.Right; ++x) {
        SetPixel(x, r.Top, Pen.Color);
        SetPixel(x, r.Bottom - 1, Pen.Color);
    }
    for (int y = r.Top; y < r.Bottom; ++y) {
        SetPixel(r.Left, y, Pen.Color);
        SetPixel(r.Right - 1, y, Pen.Color);
    }
}

// Returns the face for the present Font, or null with fontError_ set. Font is a public field that
// can change unnoticed, so each use compares it with the name and size the cached face was made
// for. After a failure face_ stays null, and the next call tries again.
TCanvasFace* TBitmap::CurrentFace() {
    if (face_ != nullptr && faceKeyName_ == Font.Name && faceKeySize_ == Font.Size) return face_.get();
    face_.reset();
    faceKeyName_ = Font.Name;
    faceKeySize_ = Font.Size;
    fontError_.clear();

    FT_Library ft = FreeType();
    if (ft == nullptr) {
        fontError_ = "[Canvas] The font rasteriser could not be started";
        return nullptr;
    }
    auto face = std::make_unique<TCanvasFace>();
    int index = 0;
    // The named family first, then the default sans face should that file fail to load.
    for (const std::string& family : {Font.Name, std::string("sans-serif")}) {
        std::string file;
        if (!ResolveFont(family, file, index)) continue;
        if (FT_New_Face(ft, file.c_str(), index, &face->Face) == 0) {
            face->File = file;
            break;
        }
        face->Face = nullptr;
    }
    if (face->Face == nullptr) {
        fontError_ = "[Canvas] No usable system font for \"" + Font.Name + "\"";
        return nullptr;
    }
    // FreeType takes sizes in 1/64 point; at 96 dpi, 12 points give 16 pixels per em. The clamp
    // turns a zero or negative size into 1.
    const int points = std::clamp(Font.Size, 1, 1000);
    if (FT_Set_Char_Size(face->Face, 0, points * 64, 96, 96) != 0) {
        fontError_ = "[Canvas] Font \"" + Font.Name + "\" cannot be sized";
        return nullptr;
    }
    const FT_Size_Metrics& m = face->Face->size->metrics;
    // Metrics are in 1/64 pixel and are rounded up so that no part of a row is lost: 850 gives
    // (850 + 63) >> 6 = 14. The descender is negative below the baseline, hence the sign change.
    face->Ascent = static_cast<int>((m.ascender + 63) >> 6);
    face->Descent = static_cast<int>((-m.descender + 63) >> 6);
    face_ = std::move(face);
    return face_.get();
}

const std::string& TBitmap::FontError() {
    // Resolves the face first, so that the message belongs to the present Font and not to an
    // earlier one.
    CurrentFace();
    return fontError_;
}

std::string TBitmap::FontFile() {
    TCanvasFace* f = CurrentFace();
    return f != nullptr ? f->File : std::string();
}

int TBitmap::TextWidth(const std::string& text) {
    TCanvasFace* f = CurrentFace();
    if (f == nullptr) return 0;
    long total = 0;
    for (size_t i = 0; i < text.size();) {
        const char32_t cp = NextCodePoint(text, i);
        if (cp == NoCodePoint) continue;
        const FT_UInt glyph = FT_Get_Char_Index(f->Face, cp);
        if (FT_Load_Glyph(f->Face, glyph, FT_LOAD_DEFAULT) != 0) continue;
        // Each advance is rounded to whole pixels on its own, exactly as TextRect moves its pen,
        // so the measured width matches the drawn one. An advance of 480/64 = 7.5 pixels counts as
        // 8.
        total += (f->Face->glyph->advance.x + 32) >> 6;
    }
    return static_cast<int>(total);
}

int TBitmap::TextHeight(const std::string& /*text*/) {
    TCanvasFace* f = CurrentFace();
    return f != nullptr ? f->Ascent + f->Descent : 0;
}

// Mixes c over the present pixel, with coverage from 0 to 255; adding 127 rounds the division to
// the nearest value. Black over white at coverage 128 gives (255 * 127 + 127) / 255 = 127, and
// coverage 255 gives c exactly.
void TBitmap::BlendPixel(int x, int y, TCanvasColor c, unsigned coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage == 0) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 3];
    const uint8_t src[3] = {ColorRed(c), ColorGreen(c), ColorBlue(c)};
    for (int k = 0; k < 3; ++k)
        p[k] = static_cast<uint8_t>((src[k] * coverage + p[k] * (255 - coverage) + 127) / 255);
}

void TBitmap::TextRect(const TCanvasRect& clip, int x, int y, const std::string& text) {
    const int cx0 = std::max(clip.Left, 0), cx1 = std::min(clip.Right, width_);
    const int cy0 = std::max(clip.Top, 0), cy1 = std::min(clip.Bottom, height_);
    // Comes before the font check, so the background is painted even when no font is usable.
    if (!Brush.Clear) FillRect(clip);
    TCanvasFace* f = CurrentFace();
    if (f == nullptr || cx0 >= cx1 || cy0 >= cy1) return;
    // y is the top of the text, while FreeType places glyphs relative to the baseline.
    const int baseline = y + f->Ascent;
    long penX = x;
    for (size_t i = 0; i < text.size();) {
        const char32_t cp = NextCodePoint(text, i);
        if (cp == NoCodePoint) continue;
        // A character the face lacks gives glyph 0, the face's missing-glyph shape, which is drawn
        // and advanced like the others.
        const FT_UInt glyph = FT_Get_Char_Index(f->Face, cp);
        if (FT_Load_Glyph(f->Face, glyph, FT_LOAD_DEFAULT) != 0) continue;
        FT_GlyphSlot g = f->Face->glyph;
        if (FT_Render_Glyph(g, FT_RENDER_MODE_NORMAL) == 0 && g->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            const FT_Bitmap& b = g->bitmap;
            // bitmap_left and bitmap_top are offsets from the pen and baseline, the latter counted
            // upwards, so it is subtracted.
            const int left = static_cast<int>(penX) + g->bitmap_left;
            const int top = baseline - g->bitmap_top;
            for (unsigned row = 0; row < b.rows; ++row) {
                const int py = top + static_cast<int>(row);
                if (py < cy0 || py >= cy1) continue;
                // Rows are pitch bytes apart, which may differ from the width; the cast keeps the
                // product signed.
                const unsigned char* src = b.buffer + static_cast<long>(row) * b.pitch;
                for (unsigned col = 0; col < b.width; ++col) {
                    const int px = left + static_cast<int>(col);
                    if (px < cx0 || px >= cx1) continue;
                    BlendPixel(px, py, Font.Color, src[col]);
                }
            }
        }
        // Runs even when the glyph was not drawn, so spacing agrees with TextWidth.
        penX += (g->advance.x + 32) >> 6;
    }
}

TCanvasColor TBitmap::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return clBlack;
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 3];
    return RGBToColor(p[0], p[1], p[2]);
}

void TBitmap::SetPixel(int x, int y, TCanvasColor c) {
    // Ignoring outside points lets Rectangle draw its outline without clipping it first.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 3];
    p[0] = ColorRed(c);
    p[1] = ColorGreen(c);
    p[2] = ColorBlue(c);
}

bool TBitmap::SaveToFile(const std::string& fileName) const {
    // Rows in the file are padded to a multiple of four bytes: a width of 5 needs 15 bytes and
    // takes 16.
    const uint32_t rowBytes = (static_cast<uint32_t>(width_) * 3 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(height_);
    uint8_t header[54] = {};
    // Writes the low byte first, as the format requires, whatever the machine's own byte order.
    auto put32 = [&](int at, uint32_t v) {
        for (int k = 0; k < 4; ++k)
            header[at + k] = static_cast<uint8_t>(v >> (8 * k));
    };
    header[0] = 'B';
    header[1] = 'M';
    put32(2, 54 + imageBytes);
    // Pixel data starts after the 14-byte file header and the 40-byte information header. Fields
    // not set here stay 0, which for compression means none.
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width_));
    put32(22, static_cast<uint32_t>(height_)); // positive: rows stored bottom-up
    header[26] = 1;
    header[28] = 24;
    put32(34, imageBytes);
    put32(38, 3780); // 96 dpi in pixels per metre
    put32(42, 3780);

    FILE* f = std::fopen(fileName.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header;
    std::vector<uint8_t> row(rowBytes, 0);
    // Goes from the last row up to match the positive height, and stops at the first failed write.
    for (int y = height_ - 1; ok && y >= 0; --y) {
        const uint8_t* src = &pixels_[static_cast<size_t>(y) * width_ * 3];
        for (int x = 0; x < width_; ++x) {
            // The file stores blue, green, red, the reverse of pixels_. Padding bytes at the end
            // of row keep their initial 0.
            row[x * 3 + 0] = src[x * 3 + 2];
            row[x * 3 + 1] = src[x * 3 + 1];
            row[x * 3 + 2] = src[x * 3 + 0];
        }
        ok = std::fwrite(row.data(), 1, rowBytes, f) == rowBytes;
    }
    // fclose stands first so that the file is closed even after a failed write; it also flushes
    // buffered data, so its failure counts as a failed save.
    return std::fclose(f) == 0 && ok;
}
