// Picture storage and compositing, and the picture files: PNGs through the shared writer, JPEGs
// and the readers over libjpeg / libpng.
#include "tools/assetgen/Image.h"

#include "tools/pngwriter/PNGWriter.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <thread>

#include <jpeglib.h>
#include <png.h>

namespace assetgen {

// Pixels are kept as floating-point colours with alpha not multiplied in, and become bytes only
// when a picture is saved. Colour helpers mix single values, and the picture's methods apply them
// by position, with whole-picture fills spread over threads row by row. The writers round each
// channel to 8 bits, then hand the samples to the PNG writer or to libjpeg; the readers turn bytes
// back into values from 0 to 1. On the JPEG writing path a libjpeg error returns by a long jump,
// which decides where buffers and file handles may live.
TRgba Lerp(TRgba a, TRgba b, double t) {
    auto m = [t](float x, float y) { return static_cast<float>(x + (y - x) * t); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

TRgba Scale(TRgba c, double s) {
    return {static_cast<float>(c.r * s), static_cast<float>(c.g * s), static_cast<float>(c.b * s), c.a};
}

TRgba Add(TRgba a, TRgba b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a};
}

// With n stops, t is stretched to 0 ... n - 1: the whole part picks the segment and the rest is
// the blend within it. For three stops, t = 0.75 becomes 1.5, halfway between the second and
// third. No stops give the default opaque black.
TRgba Ramp(const std::vector<TRgba>& stops, double t) {
    if (stops.empty()) return {};
    if (stops.size() == 1) return stops[0];
    t = std::clamp(t, 0.0, 1.0) * static_cast<double>(stops.size() - 1);
    // At t = 1 the whole part is the last stop, which has no successor; the cap keeps i + 1 in
    // range and the blend factor becomes 1.
    size_t i = std::min(static_cast<size_t>(t), stops.size() - 2);
    return Lerp(stops[i], stops[i + 1], t - static_cast<double>(i));
}

TImage::TImage(int w, int h, TRgba fill) : W(w), H(h), Pixels(static_cast<size_t>(w) * h, fill) {}

// Needs at least one pixel, as the clamps have no valid range in an empty picture. At x = 2.0 the
// shift gives 1.5, an equal mix of columns 1 and 2.
TRgba TImage::Sample(double x, double y) const {
    x -= 0.5;
    y -= 0.5;
    // A cast alone would round towards zero: x = 0.2 shifts to -0.3, which must give column -1 and
    // fraction 0.7, not column 0 and a negative fraction.
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    double fx = x - x0, fy = y - y0;
    auto px = [this](int xi, int yi) { return At(std::clamp(xi, 0, W - 1), std::clamp(yi, 0, H - 1)); };
    return Lerp(Lerp(px(x0, y0), px(x0 + 1, y0), fx), Lerp(px(x0, y0 + 1), px(x0 + 1, y0 + 1), fx), fy);
}

void TImage::Fill(const std::function<TRgba(double, double)>& f) {
    ParallelRows(H, [&](int y) {
        double v = (y + 0.5) / H;
        for (int x = 0; x < W; ++x)
            At(x, y) = f((x + 0.5) / W, v);
    });
}

// Sums are not limited here, so overlapping glows may pass 1; ToByte cuts them when the picture is
// saved.
void TImage::AddAt(int x, int y, TRgba c, double cover) {
    if (x < 0 || y < 0 || x >= W || y >= H) return;
    TRgba& p = At(x, y);
    p.r += static_cast<float>(c.r * cover);
    p.g += static_cast<float>(c.g * cover);
    p.b += static_cast<float>(c.b * cover);
    p.a += static_cast<float>(c.a * cover);
}

// Colours are not premultiplied, so the weighted sum is divided by the resulting alpha. Half
// coverage over a pixel of alpha 0.5 gives 0.5 + 0.25 = 0.75, of which the new colour has two
// thirds.
void TImage::BlendAt(int x, int y, TRgba c, double cover) {
    if (x < 0 || y < 0 || x >= W || y >= H) return;
    TRgba& p = At(x, y);
    double a = std::clamp(c.a * cover, 0.0, 1.0);
    double outA = a + p.a * (1 - a);
    if (outA <= 0) {
        p = {0, 0, 0, 0};
        return;
    }
    // Reads the pixel's old alpha through p, so p may be replaced only once all channels are
    // computed, as the single assignment below does.
    auto ch = [&](float s, float d) { return static_cast<float>((s * a + d * p.a * (1 - a)) / outA); };
    p = {ch(c.r, p.r), ch(c.g, p.g), ch(c.b, p.b), static_cast<float>(outA)};
}

// Rows are dealt out in turn: with four threads, thread 1 takes rows 1, 5, 9 and so on, which
// evens out costly regions. The body runs concurrently for different rows, so it must not write
// state shared between them.
void ParallelRows(int rows, const std::function<void(int)>& body) {
    // The library may report 0 when the core count is unknown; at least one thread is needed to do
    // the work.
    unsigned n = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < n; ++t)
        pool.emplace_back([&, t] {
            for (int y = static_cast<int>(t); y < rows; y += static_cast<int>(n))
                body(y);
        });
    // The threads hold references to body and to locals of this call, so all must end before it
    // returns.
    for (auto& th : pool)
        th.join();
}

namespace {
// Rounds to nearest after clamping: 0.5 gives 127.5 and so 128, while 1.7 gives 255 instead of
// wrapping.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// For files opened to read: a failed close loses nothing.
struct TFileCloser {
    void operator()(FILE* f) const { (void)std::fclose(f); }
};
using TFilePtr = std::unique_ptr<FILE, TFileCloser>;
} // namespace

bool SavePNG(const TImage& img, const std::string& path, bool withAlpha) {
    const int ch = withAlpha ? 4 : 3;
    // Rows are packed without padding, ch bytes per pixel, the layout the index below relies on.
    std::vector<uint8_t> pixels(static_cast<size_t>(img.Width()) * img.Height() * ch);
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            const TRgba& p = img.At(x, y);
            uint8_t* o = &pixels[(static_cast<size_t>(y) * img.Width() + x) * ch];
            o[0] = ToByte(p.r);
            o[1] = ToByte(p.g);
            o[2] = ToByte(p.b);
            if (withAlpha) o[3] = ToByte(p.a);
        }
    std::string error;
    if (!WritePNG(path, img.Width(), img.Height(), ch, pixels.data(), &error)) {
        std::fprintf(stderr, "velmora-assetgen: %s\n", error.c_str());
        return false;
    }
    return true;
}

namespace {
// libjpeg's error handler jumps back into the writer with the message instead of ending the
// program.
struct TJpegError {
    // Must stay the first member: JumpOnJpegError casts libjpeg's pointer to it back to the whole
    // struct.
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

// libjpeg does not expect error_exit to return. The message is formatted before the jump, while
// cinfo is still intact.
[[noreturn]] void JumpOnJpegError(j_common_ptr cinfo) {
    TJpegError* error = reinterpret_cast<TJpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, error->Message);
    std::longjmp(error->Jump, 1);
}

// Compresses img into f (row holds one row of samples); false with libjpeg's message in error
// when it fails, a failed write among them. Only plain C objects live in this frame, so the
// jump back from libjpeg skips no destructor.
bool CompressJPEG(const TImage& img, FILE* f, int quality, std::vector<uint8_t>& row, TJpegError& error) {
    jpeg_compress_struct cinfo{};
    cinfo.err = jpeg_std_error(&error.Manager);
    error.Manager.error_exit = JumpOnJpegError;
    // Set before the first libjpeg call that can fail, since the handler needs a valid place to
    // jump to. The zeroed cinfo lets the destroy call work even if creation failed.
    if (setjmp(error.Jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = static_cast<JDIMENSION>(img.Width());
    cinfo.image_height = static_cast<JDIMENSION>(img.Height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline, which both ends the loop and selects the row.
    // Alpha is dropped.
    while (cinfo.next_scanline < cinfo.image_height) {
        int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < img.Width(); ++x) {
            const TRgba& p = img.At(x, y);
            row[x * 3 + 0] = ToByte(p.r);
            row[x * 3 + 1] = ToByte(p.g);
            row[x * 3 + 2] = ToByte(p.b);
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}
} // namespace

bool SaveJPEG(const TImage& img, const std::string& path, int quality) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "velmora-assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    // Allocated here and not in CompressJPEG, so a jump out of libjpeg cannot skip the vector's
    // destructor.
    std::vector<uint8_t> row(static_cast<size_t>(img.Width()) * 3);
    TJpegError error{};
    const bool compressed = CompressJPEG(img, f, quality, row, error);
    // A close that fails may have lost data: the write failed.
    const bool closed = std::fclose(f) == 0;
    if (compressed && closed) return true;
    std::fprintf(stderr, "velmora-assetgen: cannot write %s%s%s\n", path.c_str(), compressed ? "" : ": ",
                 compressed ? "" : error.Message);
    return false;
}

TImage LoadPNG(const std::string& path) {
    png_image pi{};
    pi.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&pi, path.c_str())) return {};
    // Chosen between the two read calls: libpng then converts any source to four 8-bit channels,
    // and PNG_IMAGE_SIZE depends on this format.
    pi.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> buf(PNG_IMAGE_SIZE(pi));
    if (!png_image_finish_read(&pi, nullptr, buf.data(), 0, nullptr)) return {};
    TImage img(static_cast<int>(pi.width), static_cast<int>(pi.height));
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            const uint8_t* p = &buf[(static_cast<size_t>(y) * img.Width() + x) * 4];
            img.At(x, y) = Rgb(p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0);
        }
    return img;
}

TImage LoadJPEG(const std::string& path) {
    TFilePtr f(std::fopen(path.c_str(), "rb"));
    if (!f) return {};
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f.get());
    jpeg_read_header(&cinfo, TRUE);
    // Set after the header is read, which fills in defaults, and before decompression starts,
    // which fixes the output size and sample layout used below.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    TImage img(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
    std::vector<uint8_t> row(static_cast<size_t>(cinfo.output_width) * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        int y = static_cast<int>(cinfo.output_scanline);
        JSAMPROW r = row.data();
        jpeg_read_scanlines(&cinfo, &r, 1);
        for (int x = 0; x < img.Width(); ++x)
            img.At(x, y) = Rgb(row[x * 3] / 255.0, row[x * 3 + 1] / 255.0, row[x * 3 + 2] / 255.0);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return img;
}

} // namespace assetgen
