// FuzzModelMS3D.cpp -- the MilkShape 3D binary reader and its conversion to a triangle model.
#include "engine/model/qxModel.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ResetErrorForTesting();
    const std::string path = WriteFuzzInput(data, size, ".ms3d");
    if (path.empty()) return 0;
    TTriModel tri;
    tri.LoadFromFile(path);
    ResetErrorForTesting();
    return 0;
}
