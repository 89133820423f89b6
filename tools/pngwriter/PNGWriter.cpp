// The PNG writer over libpng.
#include "tools/pngwriter/PNGWriter.h"

#include <csetjmp>
#include <cstdio>
#include <memory>

#include <png.h>

namespace {
// Lets the unique_ptr in WritePNG own the FILE, so each early return after the open also closes
// it.
struct TFileCloser {
    // Closes only a file whose writing has failed already (success closes it and checks).
    void operator()(FILE* f) const { (void)std::fclose(f); }
};
} // namespace

bool WritePNG(const std::string& path, int width, int height, int channels, const uint8_t* pixels,
              std::string* error) {
    // Indexed by channel count, so 3 picks RGB; entry 0 only fills the slot, as the range check
    // below rejects 0 before the lookup.
    static const int colorTypes[] = {0, PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_COLOR_TYPE_RGB,
                                     PNG_COLOR_TYPE_RGB_ALPHA};
    auto fail = [&](const char* what) {
        if (error != nullptr) *error = what + path;
        return false;
    };
    if (width <= 0 || height <= 0 || channels < 1 || channels > 4 || pixels == nullptr)
        return fail("PNG error writing ");
    // Opened only after the arguments pass, because "wb" empties an existing file.
    std::unique_ptr<FILE, TFileCloser> f(std::fopen(path.c_str(), "wb"));
    if (!f) return fail("cannot write ");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // A null info covers both failed creations; the destroy call accepts a null png.
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return fail("PNG error writing ");
    }
    // libpng reports errors by jumping back here. Keep objects with destructors out of the code
    // below, since the jump would skip them, and leave png and info unchanged after this point so
    // their values stay valid.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return fail("PNG error writing ");
    }
    png_init_io(png, f.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 colorTypes[channels], PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    const size_t row = static_cast<size_t>(width) * static_cast<size_t>(channels);
    for (int y = 0; y < height; ++y)
        png_write_row(png, pixels + static_cast<size_t>(y) * row);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered bytes, so a full disk may show only here; release() prevents a
    // second close.
    if (std::fclose(f.release()) != 0) return fail("cannot write ");
    return true;
}

bool WritePNG(const std::string& path, int width, int height, int channels,
              const std::vector<uint8_t>& pixels) {
    // Signs are checked before the casts, which would turn negatives into huge sizes. A 4x2 RGB
    // picture needs 24 bytes; a longer buffer passes.
    if (width <= 0 || height <= 0 || channels < 1 || channels > 4 ||
        pixels.size() <
            static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels))
        return false;
    return WritePNG(path, width, height, channels, pixels.data());
}
