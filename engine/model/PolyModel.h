// Polygons of any corner count over shared per-vertex data: the step between the file
// readers and the drawn triangle model, with the Wavefront OBJ reader.
#pragma once

#include "engine/model/3DModel.h"

class TTriModel;

struct TPolyFaceIndices {
    uint16_t Count = 0;
    std::vector<uint16_t> Indices; // Count vertex indices
};

class TPolyModel : public T3DModel {
  public:
    // The base's Clear, then no faces.
    void Clear();
    // FaceCount := n with the vertex list's growth rule.
    void SetFaceCount(int n);
    // Appends a face of the first count indices (reversed unless keepOrder) and returns its
    // index; refuses (returns 0, adds nothing) once the model holds 65535 faces.
    uint16_t AddFace(const uint16_t* indices, int count, bool keepOrder);
    // Fan-splits every face of more than three corners (corners 0, i+1, i+2 appended), then
    // puts the faces in group order with the W3D reader's exchange sort and recounts the groups.
    void Triangulate();
    // The number of triangles Triangulate would leave (faces of fewer corners count as one).
    int64_t TriangleCount() const;
    // Reads a Wavefront OBJ file (v, vt, vn, f, g and usemtl lines). On failure (missing file,
    // a value that is not a number, more than 65535 faces, or more than 65535 vertices kept
    // after welding) records one message with SetError, leaves the model as it was and returns
    // false.
    bool LoadOBJ(std::string FileName);
    // Triangulates this model in place, then copies it into T.
    void ToTriModel(TTriModel& T);

    std::vector<TPolyFaceIndices> Faces; // length FaceCapacity
    int32_t FaceCount = 0;
};
