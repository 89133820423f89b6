// The common base of the engine's models: shared vertex arrays, materials and face groups,
// and the records the model classes and their file readers share.
#pragma once

#include "engine/types/qxTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Vertex indices are 16-bit everywhere in the model module, and so are face group bounds.
constexpr int MaxModelVertices = 65535;
constexpr int MaxModelFaces = 65535;

struct TMaterial {
    std::string Name;        // no reader fills it
    std::string TextureName; // the texture set's key, and the file's name (TextureFile)
    // Index into the engine's texture set, -1 for none. Zero-initialised like every other field:
    // the W3D reader sets -1 itself, the MS3D conversion leaves 0 until textures are loaded.
    int16_t TextureIndex = 0;
    bool Additive = false;
    bool TextureAlpha = false; // load the texture with an alpha channel
    TColor4b Color;            // handed to the GL as one RGBA colour
    float Shininess = 0;
    float Specular = 0; // grey level; drawing uses specular light only above 0.01

    // Where the texture is: TextureName in folder (either separator, a trailing one or not;
    // "" for the working folder). The drawing model loads it from there, and so do the asset
    // checker and the asset tests.
    std::string TextureFile(std::string folder) const;
};

// A run of consecutive faces drawn with one material (-1: none).
struct TFaceGroup {
    uint16_t First = 0;
    uint16_t Count = 0;
    int8_t Material = 0;
};

// No reader fills bones or vertex frames; models keep and copy them.
struct TBone {
    int32_t Parent = -1;
    TVector3f Position;
    TVector3f Rotation;
};

struct TVertexFrame {
    std::vector<TVector3f> Vertices;
    std::vector<TVector3f> Normals;
    std::vector<TVector2f> TexCoords;
};

class T3DModel {
  public:
    T3DModel() = default;
    virtual ~T3DModel() = default;
    T3DModel(const T3DModel&) = default;
    T3DModel& operator=(const T3DModel&) = default;
    T3DModel(T3DModel&&) = default;
    T3DModel& operator=(T3DModel&&) = default;

    // Empties the vertex arrays and the material, group and bone lists; the flags stay.
    void Clear();
    // VertexCount := n. Capacity is n up to 100, else the next multiple of 100 above n; the
    // three vertex arrays always have that length and keep their leading contents.
    void SetVertexCount(int n);
    // Multiplies every vertex position in use; normals are left alone.
    void Scale(float sx, float sy, float sz);

    int32_t GroupCount = 0;
    int32_t MaterialCount = 0;
    int32_t BoneCount = 0;
    std::vector<TVector3f> Vertices;
    std::vector<TVector3f> Normals;
    std::vector<TVector2f> TexCoords;
    std::vector<TMaterial> Materials;
    std::vector<TFaceGroup> Groups;
    std::vector<TBone> Bones;
    bool UseMaterials = false; // drawing binds each group's texture, blending and specular
    bool UseColors = false;    // drawing sends each group's material colour
    int32_t VertexCount = 0;
    int32_t VertexCapacity = 0;
    int32_t FaceCapacity = 0;

  protected:
    // Copies the live materials, groups and bones (and their counts) into dst, as the
    // conversions between model kinds need them.
    void CopyTablesTo(T3DModel& dst) const;
    // The growth rule shared by vertex and face lists.
    static int32_t CapacityFor(int32_t n) { return n <= 100 ? n : (n / 100 + 1) * 100; }
    // count := n over lists of capacity entries with that rule; lists cut to at most 100
    // entries also give their spare storage back.
    template <class... Lists>
    static void SetListCount(int32_t& count, int32_t& capacity, int n, Lists&... lists) {
        if (SetCountAndCapacity(count, capacity, n, CapacityFor, lists...) && capacity <= 100)
            (lists.shrink_to_fit(), ...);
    }
};
