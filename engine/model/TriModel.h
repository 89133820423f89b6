// The model the engine draws: shared per-vertex data, triangles of three 16-bit indices and
// face groups that are contiguous runs of triangles with one material.
#pragma once

#include "engine/model/3DModel.h"

// Handed to the GL as it is: three packed 16-bit indices per triangle.
using TTriFaceIndices = std::array<uint16_t, 3>;
static_assert(sizeof(TTriFaceIndices) == 6);

class TTriModel : public T3DModel {
  public:
    // The base's Clear; Reserved := 0; no faces and no frames.
    void Clear();
    // FaceCount := n with the vertex list's growth rule.
    void SetFaceCount(int n);
    // Replaces the model with the file's contents, the reader chosen by the extension
    // (".w3d", ".obj", ".ms3d", any letter case). A missing file records
    // "[TriModel] File "<name>" not found."; a malformed one the reader's message. Either way
    // the model stays as it was and the result is false. Any other extension loads nothing,
    // records nothing and returns false.
    bool LoadFromFile(std::string FileName);

    int32_t Reserved = 0;
    std::vector<TTriFaceIndices> Faces; // length FaceCapacity
    std::vector<TVertexFrame> Frames;   // no reader fills it
    int32_t FaceCount = 0;
};
