// FuzzModelW3D.cpp -- the W3D text reader: whole-file and single-object reads, then the
// conversion the game draws from.
#include "engine/model/qxModel.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ResetErrorForTesting();
    const std::string path = WriteFuzzInput(data, size, ".w3d");
    if (path.empty()) return 0;
    TTriModel tri;
    tri.LoadFromFile(path);
    ResetErrorForTesting();
    TModelW3D w3d;
    if (w3d.LoadFromFile(path, 1)) w3d.ToTriModel(tri);
    ResetErrorForTesting();
    return 0;
}
