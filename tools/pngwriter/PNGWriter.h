// PNGWriter.h -- 8-bit pictures written as PNG files: the one writer of the tools, tests and
// benchmarks (the game itself writes no files).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes width x height pixels of `channels` samples each (1 grey, 2 grey and alpha, 3 RGB, 4 RGBA),
// rows top first and packed, as the PNG file path. Returns false when the picture is empty, the
// channels are out of range or the file cannot be written; *error, when given, then reads
// "cannot write PATH" or "PNG error writing PATH".
bool WritePNG(const std::string& path, int width, int height, int channels, const uint8_t* pixels,
              std::string* error = nullptr);

// The same from a buffer, which must hold the whole picture (false otherwise).
bool WritePNG(const std::string& path, int width, int height, int channels,
              const std::vector<uint8_t>& pixels);
// RGB pixels.
inline bool WritePNG(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
    return WritePNG(path, width, height, 3, rgb);
}
