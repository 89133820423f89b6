// The MS3D reader: a bounds-checked sequential read of the binary file, then the conversion
// to a triangle model with one vertex per corner.
#include "engine/model/ModelMS3D.h"

#include "engine/model/ModelParse.h"
#include "engine/model/TriModel.h"

#include <cstring>
#include <type_traits>
#include <utility>

namespace {

// Turns the bytes of an MS3D file into a TModelMS3D, and that into a triangle model. LoadFromFile
// holds the whole file in memory while a TMS3DReader walks it front to back, filling a fresh
// object; the indices are compared with the counts only after the last section. The caller's
// object is replaced only when every step has passed. ToTriModel is a separate later step that
// repeats the index checks it depends on, because the public fields can also be filled by hand.
constexpr size_t VertexSize = 15, TriangleSize = 70, MaterialSize = 361, KeyframeSize = 16;
// These are packed file bytes, not sizeof of the structs: a triangle is 2 + 6 + 36 + 24 + 1 + 1 =
// 70. The group head leaves out the triangle list and the material byte after it, the joint head
// its key frames.
constexpr size_t GroupHeadSize = 1 + 32 + 2, JointHeadSize = 1 + 32 + 32 + 12 + 12 + 2 + 2;

// Little-endian reads over the file's bytes. The caller checks Left() before each run of
// reads, so the reads themselves never pass the end.
class TByteReader {
  public:
    explicit TByteReader(const std::string& data) : Data(data) {}
    // Pos must never pass the end, or this unsigned difference would wrap to a huge number and
    // every later check would pass.
    size_t Left() const { return Data.size() - Pos; }
    void Skip(size_t n) { Pos += n; }
    uint8_t U8() { return static_cast<uint8_t>(Data[Pos++]); }
    int8_t S8() { return static_cast<int8_t>(U8()); }
    uint16_t U16() {
        // The low byte is read in a statement of its own, because C++ does not fix the order in
        // which the two operands of | are evaluated. Bytes 34 12 (hex) give 0x1234.
        const uint16_t lo = U8();
        return static_cast<uint16_t>(lo | (U8() << 8));
    }
    uint32_t U32() {
        const uint32_t lo = U16();
        return lo | (static_cast<uint32_t>(U16()) << 16);
    }
    int32_t S32() { return static_cast<int32_t>(U32()); }
    float F32() {
        const uint32_t bits = U32();
        float f;
        // Copies the bit pattern unchanged; a cast would convert the integer's value instead.
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    TVector3f Vec3() {
        TVector3f v;
        v.x = F32();
        v.y = F32();
        v.z = F32();
        return v;
    }
    // A fixed-size text field, up to its first zero byte.
    std::string Text(size_t size) {
        const char* p = Data.data() + Pos;
        // The position moves by the whole field however short the text is, so the next field
        // starts in the right place. A field without a zero byte yields all its characters.
        Pos += size;
        return std::string(p, strnlen(p, size));
    }

  private:
    // Held by reference: the string must outlive the reader and stay unchanged.
    const std::string& Data;
    size_t Pos = 0;
};

// Serves one file. A failed Read leaves the model partly filled, so it has to be given an object
// that can be thrown away.
class TMS3DReader {
  public:
    TMS3DReader(const std::string& data, const std::string& fileName, TModelMS3D& model)
        : In(data), FileName(fileName), M(model) {}
    bool Read();

  private:
    // Always returns false, so that a check can report and leave in one statement.
    bool Fail(const std::string& what) {
        SetError(LoaderFileError("LoadMS3D", FileName) + what);
        return false;
    }
    // The next `bytes` bytes, needed for `what`, are in the file.
    bool Need(size_t bytes, const std::string& what) {
        if (In.Left() >= bytes) return true;
        return Fail(" ends early: " + what + ": " + std::to_string(bytes) + " bytes needed, " +
                    std::to_string(In.Left()) + " left.");
    }
    // Every triangle corner becomes a vertex of the converted model.
    bool CornersFit() {
        // 21845 triangles make exactly 65535 corners and pass; 21846 would make 65538 and are
        // refused.
        if (size_t(M.NumTriangles) * 3 <= size_t(MaxModelVertices)) return true;
        return Fail(" has more than " + std::to_string(MaxModelVertices) + " triangle corners.");
    }
    // The file's sections in order; each reads its count and its records.
    bool ReadVertices();
    bool ReadTriangles();
    bool ReadGroups();
    bool ReadMaterials();
    // The optional tail: animation values and joints.
    bool ReadAnimation();
    bool ReadJoint(TMS3DJoint& j);
    // The indices between the records, once everything is read.
    bool Check();

    TByteReader In;
    const std::string& FileName;
    TModelMS3D& M;
};

bool TMS3DReader::Read() {
    // The sections carry no offsets: each starts where the one before ended, so this order is
    // fixed. The chain stops at the first failure, which leaves a single error message.
    return ReadVertices() && ReadTriangles() && ReadGroups() && ReadMaterials() && ReadAnimation() && Check();
}

bool TMS3DReader::ReadVertices() {
    if (!Need(14 + 2, "the header and vertex count")) return false;
    In.Skip(14);
    M.NumVertices = In.U16();
    // Checked before the resize, so a count that the file cannot back allocates nothing.
    if (!Need(M.NumVertices * VertexSize, "the vertices")) return false;
    M.Vertices.resize(M.NumVertices);
    for (TMS3DVertex& v : M.Vertices) {
        v.Flags = In.U8();
        v.Position = In.Vec3();
        v.BoneId = In.S8();
        v.ReferenceCount = In.U8();
    }
    return true;
}

bool TMS3DReader::ReadTriangles() {
    if (!Need(2, "the triangle count")) return false;
    M.NumTriangles = In.U16();
    if (!CornersFit()) return false;
    if (!Need(M.NumTriangles * TriangleSize, "the triangles")) return false;
    M.Triangles.resize(M.NumTriangles);
    for (TMS3DTri& t : M.Triangles) {
        t.Flags = In.U16();
        for (uint16_t& i : t.VertexIndices)
            i = In.U16();
        for (TVector3f& n : t.VertexNormals)
            n = In.Vec3();
        for (float& s : t.S)
            s = In.F32();
        for (float& s : t.T)
            s = In.F32();
        t.SmoothingGroup = In.U8();
        t.GroupIndex = In.U8();
    }
    return true;
}

bool TMS3DReader::ReadGroups() {
    if (!Need(2, "the group count")) return false;
    M.NumGroups = In.U16();
    // A lower bound only, as if every triangle list were empty: 10 groups need at least 10 * 36 =
    // 360 bytes. The real list lengths are checked group by group below.
    if (!Need(M.NumGroups * (GroupHeadSize + 1), "the groups")) return false;
    M.Groups.resize(M.NumGroups);
    for (TMS3DGroup& g : M.Groups) {
        // Needed again for each group, since the lists of earlier groups may have used up the
        // bytes counted above.
        if (!Need(GroupHeadSize, "a group")) return false;
        g.Flags = In.U8();
        g.Name = In.Text(32);
        g.NumTriangles = In.U16();
        // The extra byte is the material index that follows the list.
        if (!Need(g.NumTriangles * size_t(2) + 1, "a group's triangle list")) return false;
        g.TriangleIndices.resize(g.NumTriangles);
        for (uint16_t& i : g.TriangleIndices)
            i = In.U16();
        g.MaterialIndex = In.S8();
    }
    return true;
}

bool TMS3DReader::ReadMaterials() {
    if (!Need(2, "the material count")) return false;
    M.NumMaterials = In.U16();
    if (!Need(M.NumMaterials * MaterialSize, "the materials")) return false;
    M.Materials.resize(M.NumMaterials);
    for (TMS3DMaterial& m : M.Materials) {
        m.Name = In.Text(32);
        for (float& f : m.Ambient)
            f = In.F32();
        for (float& f : m.Diffuse)
            f = In.F32();
        for (float& f : m.Specular)
            f = In.F32();
        for (float& f : m.Emissive)
            f = In.F32();
        m.Shininess = In.F32();
        m.Transparency = In.F32();
        m.Mode = In.U8();
        m.Texture = In.Text(128);
        m.AlphaMap = In.Text(128);
    }
    return true;
}

// Everything after the materials is optional: a value the file does not hold stays 0.
bool TMS3DReader::ReadAnimation() {
    if (In.Left() >= 4) M.AnimationFPS = In.F32();
    if (In.Left() >= 4) M.CurrentTime = In.F32();
    if (In.Left() >= 4) M.TotalFrames = In.S32();
    // A file without a joint count is complete and has no joints. Once a count is there, all the
    // joints it announces must be there too.
    if (In.Left() < 2) return true;
    M.NumJoints = In.U16();
    if (!Need(M.NumJoints * JointHeadSize, "the joints")) return false;
    M.Joints.resize(M.NumJoints);
    for (TMS3DJoint& j : M.Joints)
        if (!ReadJoint(j)) return false;
    return true;
}

bool TMS3DReader::ReadJoint(TMS3DJoint& j) {
    if (!Need(JointHeadSize, "a joint")) return false;
    j.Flags = In.U8();
    j.Name = In.Text(32);
    j.ParentName = In.Text(32);
    j.Rotation = In.Vec3();
    j.Position = In.Vec3();
    j.NumKeyFramesRot = In.U16();
    j.NumKeyFramesTrans = In.U16();
    // One check covers both key frame lists. At 16 bytes a frame (a time and three floats), two
    // full counts of 65535 come to 2097120 bytes.
    if (!Need((size_t(j.NumKeyFramesRot) + j.NumKeyFramesTrans) * KeyframeSize, "a joint's key frames"))
        return false;
    j.KeyFramesRot.resize(j.NumKeyFramesRot);
    for (TMS3DKeyframe_rot& k : j.KeyFramesRot) {
        k.Time = In.F32();
        k.Rotation = In.Vec3();
    }
    j.KeyFramesTrans.resize(j.NumKeyFramesTrans);
    for (TMS3DKeyframe_pos& k : j.KeyFramesTrans) {
        k.Time = In.F32();
        k.Position = In.Vec3();
    }
    return true;
}

// Groups come before materials in the file, so a group's material index cannot be checked while
// the group is being read.
bool TMS3DReader::Check() {
    for (size_t t = 0; t < M.Triangles.size(); ++t)
        for (uint16_t v : M.Triangles[t].VertexIndices)
            if (v >= M.NumVertices)
                return Fail(": triangle " + std::to_string(t) + " names vertex " + std::to_string(v) +
                            " of " + std::to_string(M.NumVertices) + ".");
    size_t listed = 0;
    for (size_t g = 0; g < M.Groups.size(); ++g) {
        const TMS3DGroup& group = M.Groups[g];
        for (uint16_t t : group.TriangleIndices)
            if (t >= M.NumTriangles)
                return Fail(": group " + std::to_string(g) + " names triangle " + std::to_string(t) + " of " +
                            std::to_string(M.NumTriangles) + ".");
        // -1 stands for no material and passes. The count is cast to int to keep the comparison
        // signed.
        if (group.MaterialIndex < -1 || group.MaterialIndex >= static_cast<int>(M.NumMaterials))
            return Fail(": group " + std::to_string(g) + " names material " +
                        std::to_string(group.MaterialIndex) + " of " + std::to_string(M.NumMaterials) + ".");
        listed += group.NumTriangles;
    }
    // ToTriModel writes one face per listed triangle into arrays sized by the triangle count, so
    // the lists together must not exceed it: with 10 triangles, two groups of 6 are refused. A
    // triangle listed twice passes if the total still fits.
    if (listed > M.NumTriangles)
        return Fail(": its groups list " + std::to_string(listed) + " triangles, the file has " +
                    std::to_string(M.NumTriangles) + ".");
    return true;
}

} // namespace

// LoadFromFile moves the loaded model into place; without its move assignment that would copy
// every list.
static_assert(std::is_nothrow_move_assignable_v<TModelMS3D>);

TModelMS3D::TModelMS3D(const std::string& FileName) {
    LoadFromFile(FileName);
}

bool TModelMS3D::LoadFromFile(std::string FileName) {
    FixPath(FileName);
    std::string data;
    if (!qxmodel::ReadWholeFile(FileName, data)) {
        SetError(LoaderFileError("LoadMS3D", FileName) + " cannot be opened.");
        return false;
    }
    // Reading into a local object keeps the current one intact on failure. It also starts from
    // zeros, so a file without the optional tail does not inherit joints or animation values from
    // an earlier load.
    TModelMS3D loaded;
    TMS3DReader reader(data, FileName, loaded);
    if (!reader.Read()) return false;
    loaded.Loaded = true;
    *this = std::move(loaded);
    return true;
}

bool TModelMS3D::ToTriModel(TTriModel& T) const {
    // Everything is checked before T.Clear, so a false return leaves T as it was. The lengths of
    // the lists themselves are summed, not the separate NumTriangles fields.
    size_t listed = 0;
    for (const TMS3DGroup& g : Groups) {
        listed += g.TriangleIndices.size();
        for (uint16_t t : g.TriangleIndices)
            if (t >= Triangles.size()) return false;
    }
    for (const TMS3DTri& t : Triangles)
        for (uint16_t v : t.VertexIndices)
            if (v >= Vertices.size()) return false;
    // These limits keep f and v below inside the arrays, and v within the 16 bits of a face index.
    if (listed > Triangles.size() || Triangles.size() * 3 > size_t(MaxModelVertices)) return false;

    T.Clear();
    T.SetFaceCount(static_cast<int>(Triangles.size()));
    T.SetVertexCount(static_cast<int>(Triangles.size() * 3));
    T.GroupCount = static_cast<int>(Groups.size());
    T.Groups.assign(Groups.size(), TFaceGroup{});
    T.MaterialCount = static_cast<int>(Materials.size());
    T.Materials.assign(Materials.size(), TMaterial{});
    int v = 0, f = 0;
    for (size_t g = 0; g < Groups.size(); ++g) {
        const TMS3DGroup& group = Groups[g];
        // f is the number of faces written so far, so each group becomes one consecutive run:
        // groups of 4 and 6 triangles get First 0, Count 4 and First 4, Count 6.
        T.Groups[g] = TFaceGroup{static_cast<uint16_t>(f),
                                 static_cast<uint16_t>(group.TriangleIndices.size()), group.MaterialIndex};
        for (uint16_t ti : group.TriangleIndices) {
            const TMS3DTri& tri = Triangles[ti];
            for (int c = 0; c < 3; ++c) {
                // Normals and texture coordinates belong to corners, not to the file's vertices,
                // so no vertex is shared: face f uses 3f, 3f + 1 and 3f + 2.
                T.Faces[f][c] = static_cast<uint16_t>(v);
                T.Vertices[v] = Vertices[tri.VertexIndices[c]].Position;
                T.Normals[v] = tri.VertexNormals[c];
                T.TexCoords[v] = TVector2f{tri.S[c], tri.T[c]};
                ++v;
            }
            ++f;
        }
    }
    // Only the texture name is carried over; the other material fields keep their defaults.
    for (size_t i = 0; i < Materials.size(); ++i)
        T.Materials[i].TextureName = Materials[i].Texture;
    return true;
}
