// A model exactly as a W3D file describes it: polygons whose corners carry their own normals
// and texture coordinates, with the reader of the engine's W3D text format.
#pragma once

#include "engine/model/3DModel.h"

class TPolyModel;
class TTriModel;

struct TW3DFace {
    uint8_t Material = 0; // 255 (written -1 in the file) means none
    uint8_t CornerCount = 0;
    uint16_t GroupKey = 0; // faces with different keys never share a face group
    std::vector<uint16_t> Indices;
    std::vector<TVector3f> Normals;
    std::vector<TVector2f> TexCoords;
};

// Only Vertices is used among the base's vertex arrays; normals and texture coordinates live
// in the face corners until the conversion.
class TModelW3D : public T3DModel {
  public:
    TModelW3D() = default;
    ~TModelW3D() override;
    TModelW3D(const TModelW3D&) = default;
    TModelW3D& operator=(const TModelW3D&) = default;
    TModelW3D(TModelW3D&&) = default;
    TModelW3D& operator=(TModelW3D&&) = default;

    // FaceCount := n, with the vertex list's growth rule held in FaceCapacity.
    void SetFaceCount(int n);

    // Reads a W3D file. ObjectIndex -1 merges every object (adding each object's position);
    // ObjectIndex >= 0 reads only that object, with object-local indices and no position.
    // On failure (missing file, malformed or truncated contents, indices outside their lists,
    // more than 65535 vertices or faces) records one message with SetError, leaves the model
    // as it was and returns false.
    bool LoadFromFile(std::string FileName, int ObjectIndex);

    // Copies into P: each vertex takes the normal and texture coordinate of the last corner
    // naming it; the groups carry the materials.
    void ToPolyModel(TPolyModel& P) const;
    // Through a temporary polygon model, triangulated and regrouped.
    void ToTriModel(TTriModel& T) const;

    std::vector<TW3DFace> Faces; // length FaceCapacity
    int32_t FaceCount = 0;
};
