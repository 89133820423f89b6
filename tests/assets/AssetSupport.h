// Shared helpers of the asset tests: where the generated folder is, and plain decoders
// (libpng, libjpeg) that do not go through the engine.
#pragma once

#include "tests/support/FileBytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace assettest {

// The asset folder the build generated.
std::string AssetDir();

struct TDecoded {
    int Width = 0, Height = 0, Channels = 0; // 3 (RGB) or 4 (RGBA); 0 when unreadable
    std::vector<uint8_t> Pixels;             // rows top to bottom
    int At(int x, int y, int c) const { return Pixels[(static_cast<size_t>(y) * Width + x) * Channels + c]; }
};

// PNG keeps its own channel count (grey or palette files report 0: we never write them).
TDecoded DecodePNG(const std::string& path);
TDecoded DecodeJPEG(const std::string& path);

} // namespace assettest
