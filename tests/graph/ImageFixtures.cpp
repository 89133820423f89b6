// Writers of the fixture pictures: libjpeg and the canvas's BMP writer (PNGs: the shared writer).
#include "tests/graph/ImageFixtures.h"

#include "platform/canvas/Canvas.h"
#include "tests/support/ScratchFolder.h"

#include <cstdio>
#include <memory>

#include <gtest/gtest.h>
#include <jpeglib.h>

// Makes the scratch folder and the JPEG and BMP files that the picture tests load. Both writers
// read rgb as packed rows, top row first, so it must hold at least w * h * 3 bytes.
std::string ScratchDir() {
    static std::unique_ptr<TScratchFolder> folder;
    // Removes the old folder before the new one is made; the assignment alone would create the new
    // one first.
    folder.reset();
    folder = std::make_unique<TScratchFolder>("graph-");
    return folder->File("");
}

bool WriteJPEG(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb, int quality) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // Must be set before the create call, which can already report errors. This handler prints the
    // message and exits on a fatal one.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // Needs the input colour space set above, and would overwrite a quality set earlier.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(rgb.data()) + static_cast<size_t>(c.next_scanline) * w * 3;
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // Buffered bytes may be written only here, so a full disk can first show in this result.
    return std::fclose(f) == 0;
}

bool WriteBMP(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb) {
    TBitmap bmp(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            bmp.SetPixel(x, y, RGBToColor(p[0], p[1], p[2]));
        }
    return bmp.SaveToFile(path);
}
