// FuzzModelOBJ.cpp -- the Wavefront OBJ reader and the triangulation behind TTriModel.
#include "engine/model/qxModel.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ResetErrorForTesting();
    const std::string path = WriteFuzzInput(data, size, ".obj");
    if (path.empty()) return 0;
    TTriModel tri;
    tri.LoadFromFile(path);
    ResetErrorForTesting();
    return 0;
}
