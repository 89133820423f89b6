// An in-memory image of a MilkShape 3D (.ms3d) binary file, converted into a triangle model.
#pragma once

#include "engine/types/qxTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class TTriModel;

// The file's records, little-endian with 32-bit floats; names are cut at their first zero
// byte.
struct TMS3DVertex {
    uint8_t Flags = 0;
    TVector3f Position;
    int8_t BoneId = 0;
    uint8_t ReferenceCount = 0;
};

struct TMS3DTri {
    uint16_t Flags = 0;
    uint16_t VertexIndices[3] = {0, 0, 0};
    TVector3f VertexNormals[3]; // one per corner
    float S[3] = {0, 0, 0};
    float T[3] = {0, 0, 0};
    uint8_t SmoothingGroup = 0;
    uint8_t GroupIndex = 0;
};

struct TMS3DGroup {
    uint8_t Flags = 0;
    std::string Name;
    uint16_t NumTriangles = 0;
    std::vector<uint16_t> TriangleIndices;
    int8_t MaterialIndex = -1; // -1: none
};

struct TMS3DMaterial {
    std::string Name;
    float Ambient[4] = {0, 0, 0, 0};
    float Diffuse[4] = {0, 0, 0, 0};
    float Specular[4] = {0, 0, 0, 0};
    float Emissive[4] = {0, 0, 0, 0};
    float Shininess = 0;
    float Transparency = 0;
    uint8_t Mode = 0;
    std::string Texture;
    std::string AlphaMap;
};

struct TMS3DKeyframe_rot {
    float Time = 0;
    TVector3f Rotation;
};

struct TMS3DKeyframe_pos {
    float Time = 0;
    TVector3f Position;
};

struct TMS3DJoint {
    uint8_t Flags = 0;
    std::string Name;
    std::string ParentName;
    TVector3f Rotation;
    TVector3f Position;
    uint16_t NumKeyFramesRot = 0;
    uint16_t NumKeyFramesTrans = 0;
    std::vector<TMS3DKeyframe_rot> KeyFramesRot;
    std::vector<TMS3DKeyframe_pos> KeyFramesTrans;
};

class TModelMS3D {
  public:
    TModelMS3D() = default;
    // Reads the file at once; check Loaded (the error text holds the reason when false).
    explicit TModelMS3D(const std::string& FileName);
    virtual ~TModelMS3D() = default;
    // Declared because the virtual destructor would otherwise leave only the copies: a loaded
    // model is moved into place, not copied.
    TModelMS3D(const TModelMS3D&) = default;
    TModelMS3D& operator=(const TModelMS3D&) = default;
    TModelMS3D(TModelMS3D&&) = default;
    TModelMS3D& operator=(TModelMS3D&&) = default;

    // Reads the file. The 14-byte identifier and version are not checked. The file may end
    // right after the materials (animation values and joints then stay zero). Rejected with one
    // SetError message, the object left as it was, false returned: a file that cannot be
    // opened, that ends before the materials do or whose counts exceed its size, indices
    // outside their arrays (triangle vertices, group triangles, group materials), groups
    // listing more triangles than the file has, and more than 65535 triangle corners.
    bool LoadFromFile(std::string FileName);
    // Fills T (after T.Clear) with one vertex per triangle corner, the faces in the order in
    // which the groups list them, and the materials' texture names. The caller sets T's flags.
    // False, with T untouched, for a hand-filled object whose indices are out of range.
    bool ToTriModel(TTriModel& T) const;

    bool Loaded = false;
    uint16_t NumVertices = 0;
    uint16_t NumTriangles = 0;
    uint16_t NumGroups = 0;
    uint16_t NumMaterials = 0;
    uint16_t NumJoints = 0;
    float AnimationFPS = 0;
    float CurrentTime = 0;
    int32_t TotalFrames = 0;
    std::vector<TMS3DVertex> Vertices;
    std::vector<TMS3DTri> Triangles;
    std::vector<TMS3DGroup> Groups;
    std::vector<TMS3DMaterial> Materials;
    std::vector<TMS3DJoint> Joints;
};
