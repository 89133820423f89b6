// Small picture files made with the image libraries, and a scratch folder per test.
#pragma once

#include "tests/support/FileBytes.h"
#include "tools/pngwriter/PNGWriter.h"

#include <cstdint>
#include <string>
#include <vector>

// A fresh empty folder under the build folder (path ending in '/'), for the running test: the
// next call removes it, and the end of the program the last one.
std::string ScratchDir();

// RGB pixels, quality 0..100.
bool WriteJPEG(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb, int quality = 95);
// A 24-bit BMP of RGB pixels.
bool WriteBMP(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb);
