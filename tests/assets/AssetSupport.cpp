// Independent PNG and JPEG decoding for the asset tests.
#include "tests/assets/AssetSupport.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <png.h>

namespace assettest {

// The result has no trailing slash, so callers begin what they append with one, as in AssetDir() +
// "/textures/".
std::string AssetDir() {
    return std::string(VELMORA_BUILD_DIR) + "/assets";
}

TDecoded DecodePNG(const std::string& path) {
    TDecoded d;
    png_image pi{};
    pi.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&pi, path.c_str())) return d;
    // Until it is overwritten below, format describes the file itself, so both flags must be read
    // here.
    const bool alpha = (pi.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    const bool colour = (pi.format & PNG_FORMAT_FLAG_COLOR) != 0;
    if (!colour || (pi.format & PNG_FORMAT_FLAG_COLORMAP) != 0) {
        // The image is only released by a finished read, so leaving early has to free it.
        png_image_free(&pi);
        return d;
    }
    // PNG_IMAGE_SIZE depends on this format, so it is set first: 10 x 10 pixels need 400 bytes as
    // RGBA, 300 as RGB.
    pi.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    d.Pixels.resize(PNG_IMAGE_SIZE(pi));
    if (!png_image_finish_read(&pi, nullptr, d.Pixels.data(), 0, nullptr)) return TDecoded{};
    d.Width = static_cast<int>(pi.width);
    d.Height = static_cast<int>(pi.height);
    d.Channels = alpha ? 4 : 3;
    return d;
}

namespace {
// Mgr must stay the first member: libjpeg hands back a pointer to it, which OnJpegError casts to
// the whole struct.
struct TJpegError {
    jpeg_error_mgr Mgr;
    std::jmp_buf Jump;
};
// libjpeg's default handler ends the process and error_exit must not return, so control jumps back
// to the setjmp in DecodeJPEG.
void OnJpegError(j_common_ptr c) {
    std::longjmp(reinterpret_cast<TJpegError*>(c->err)->Jump, 1);
}
} // namespace

TDecoded DecodeJPEG(const std::string& path) {
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    TDecoded d;
    if (bytes.empty()) return d;
    jpeg_decompress_struct c{};
    TJpegError err{};
    // jpeg_std_error fills in the whole manager, so error_exit can only be replaced afterwards.
    c.err = jpeg_std_error(&err.Mgr);
    err.Mgr.error_exit = OnJpegError;
    if (setjmp(err.Jump)) {
        jpeg_destroy_decompress(&c);
        return TDecoded{};
    }
    jpeg_create_decompress(&c);
    jpeg_mem_src(&c, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&c, TRUE);
    // Reading the header picks a default colour space, so RGB is requested after it and before
    // decompression starts.
    c.out_color_space = JCS_RGB;
    jpeg_start_decompress(&c);
    d.Width = static_cast<int>(c.output_width);
    d.Height = static_cast<int>(c.output_height);
    d.Channels = 3;
    d.Pixels.resize(static_cast<size_t>(d.Width) * d.Height * 3);
    while (c.output_scanline < c.output_height) {
        // output_scanline advances with each row read, so it both ends the loop and places the
        // next row.
        JSAMPROW row = &d.Pixels[static_cast<size_t>(c.output_scanline) * d.Width * 3];
        jpeg_read_scanlines(&c, &row, 1);
    }
    jpeg_finish_decompress(&c);
    jpeg_destroy_decompress(&c);
    return d;
}

} // namespace assettest
