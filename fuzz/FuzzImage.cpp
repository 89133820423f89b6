// FuzzImage.cpp -- one picture loader through LoadTextureData (chosen by FUZZ_IMAGE_EXT,
// the file extension the target is built with), as RGB and as RGBA, with the
// colour key and the size-fitting rules on.
#include "engine/graph/TextureSet.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ResetErrorForTesting();
    const std::string path = WriteFuzzInput(data, size, FUZZ_IMAGE_EXT);
    if (path.empty()) return 0;
    TTextureSet set;
    for (uint8_t bytes : {3, 4}) {
        set.Options = bytes == 4 ? toAlphaFromColor | toColorKey : toPadSize;
        TTexture tex;
        tex.BytesPerPixel = bytes;
        set.LoadTextureData(tex, path);
        ResetErrorForTesting();
    }
    return 0;
}
