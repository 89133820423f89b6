// The W3D model: its reader (objects, materials, grouping, the exchange sort and the
// splitting of vertices shared between groups) and its conversion to polygons.
#include "engine/model/ModelW3D.h"

#include "engine/graph/TextHelpers.h"
#include "engine/model/ModelParse.h"
#include "engine/model/PolyModel.h"
#include "engine/model/TriModel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

// The most values a value line contributes; a face therefore has at most 64 corners (its
// texture line holds two values per corner).
constexpr int MaxLineValues = 128;
constexpr int MaxW3DCorners = MaxLineValues / 2;

// round(value * 255) with ties to even, kept modulo 256.
uint8_t ColorByte(float value) {
    double r = std::nearbyint(static_cast<double>(value) * 255.0);
    r = std::fmod(r, 256.0);
    // fmod keeps the sign of its first operand, so negative results are lifted into 0..255. A
    // value of 2.0 gives 510 and then 254; -1.0 gives -255 and then 1.
    if (r < 0) r += 256.0;
    return static_cast<uint8_t>(r);
}

class TW3DReader {
  public:
    // The text, the file name and the model are held by reference, so they must outlive the
    // reader. Parts gets its slots once and is reused for each value line.
    TW3DReader(const std::string& text, const std::string& fileName, TModelW3D& model, int objectIndex)
        : Cursor(text), FileName(fileName), M(model), ObjectIndex(objectIndex), Parts(MaxLineValues) {}

    bool Read();

  private:
    bool Fail(const std::string& what) {
        SetError(LoaderFileError("LoadW3D", FileName) + what);
        return false;
    }
    bool FailAt(int line, const std::string& what) {
        return Fail(", line " + std::to_string(line) + ": " + what);
    }
    bool NextLine(std::string& line) {
        LineNo = Cursor.Line();
        if (Cursor.ReadLine(line)) return true;
        return Fail(" ends early: line " + std::to_string(LineNo) + " is missing.");
    }
    bool SkipLine() {
        std::string dummy;
        return NextLine(dummy);
    }
    bool SkipLines(int64_t n) {
        for (int64_t i = 0; i < n; ++i)
            if (!SkipLine()) return false;
        return true;
    }
    bool Token(std::string& t) {
        if (Cursor.ReadToken(t)) {
            LineNo = Cursor.Line();
            return true;
        }
        return Fail(" ends early: a number is missing at the end.");
    }
    bool IntToken(int32_t& v) {
        std::string t;
        if (!Token(t)) return false;
        if (!qxmodel::TryStrToInt(t, v)) return FailAt(LineNo, QuoteForError(t) + " is not a whole number.");
        return true;
    }
    bool CountToken(int32_t& v) {
        if (!IntToken(v)) return false;
        if (v < 0) return FailAt(LineNo, "the count " + std::to_string(v) + " is negative.");
        return true;
    }
    bool RealToken(float& v) {
        std::string t;
        if (!Token(t)) return false;
        if (!TryStrToFloat(t, v)) return FailAt(LineNo, QuoteForError(t) + " is not a number.");
        return true;
    }
    // Splits the next line into Parts; ValueCount values are valid.
    bool ValueLine() {
        std::string line;
        if (!NextLine(line)) return false;
        ValueCount = SplitText(line, " ", Parts);
        return true;
    }
    std::string Value(int i) const { return i < ValueCount ? Parts[i] : std::string(); }
    bool RealValue(int i, float& v) {
        if (i >= ValueCount) return FailAt(LineNo, "value " + std::to_string(i + 1) + " is missing.");
        if (!TryStrToFloat(Parts[i], v)) return FailAt(LineNo, QuoteForError(Parts[i]) + " is not a number.");
        return true;
    }
    bool IntValue(int i, int32_t& v) {
        if (i >= ValueCount) return FailAt(LineNo, "value " + std::to_string(i + 1) + " is missing.");
        if (!qxmodel::TryStrToInt(Parts[i], v))
            return FailAt(LineNo, QuoteForError(Parts[i]) + " is not a whole number.");
        return true;
    }
    float LenientValue(int i) const { return StrToFloatDef(Value(i), 0); }

    // One object: its counts, position, vertices, normals and faces. vertexBase and faceBase
    // are where its vertices and faces go in the model; merging moves them past the object.
    bool ReadObject(int object, int& vertexBase, int& faceBase);
    // The steps of ReadObject. MakeRoom sizes the model for the object (refusing more than
    // 65535 vertices or faces); the position is in file units / 100, as the vertices are.
    bool MakeRoom(bool merge, int32_t vertices, int32_t faces);
    bool ReadPosition(TVector3f& position);
    bool ReadVertices(int vertexBase, int32_t count, bool merge, const TVector3f& position);
    bool ReadNormals(int32_t count, std::vector<TVector3f>& normals);
    // A face's three lines; its vertex indices count from the object's first vertex.
    bool ReadFace(TW3DFace& face, int vertexBase, int objectVertices, const std::vector<TVector3f>& normals);
    bool ReadMaterial(TMaterial& mat);
    bool GroupSortAndSplit();
    // The steps of GroupSortAndSplit.
    std::vector<int> NumberGroups();
    void SortFaces(std::vector<int>& g);
    bool SplitSharedVertices(const std::vector<int>& g);

    qxmodel::TTextCursor Cursor;
    const std::string& FileName;
    TModelW3D& M;
    int ObjectIndex;
    std::vector<std::string> Parts;
    int ValueCount = 0;
    int LineNo = 1;
};

bool TW3DReader::Read() {
    M.Clear();
    M.SetFaceCount(0);
    M.UseMaterials = true;
    M.UseColors = true;
    int32_t objects = 0, materials = 0;
    if (!SkipLine()) return false;
    if (!CountToken(objects)) return false;
    Cursor.SkipRestOfLine();
    if (!CountToken(materials)) return false;
    Cursor.SkipRestOfLine();

    int vertexBase = 0, faceBase = 0;
    for (int object = 0; object < objects; ++object)
        if (!ReadObject(object, vertexBase, faceBase)) return false;

    // Materials are appended as they are read, so a count larger than the file cannot
    // allocate more than the file holds.
    for (int i = 0; i < materials; ++i) {
        TMaterial mat;
        if (!ReadMaterial(mat)) return false;
        M.Materials.push_back(std::move(mat));
    }
    M.MaterialCount = materials;
    if (M.FaceCount >= 1) return GroupSortAndSplit();
    return true;
}

bool TW3DReader::ReadObject(int object, int& vertexBase, int& faceBase) {
    if (!SkipLine()) return false;
    int32_t V = 0, F = 0, N = 0;
    if (!CountToken(V) || !CountToken(F) || !CountToken(N)) return false;
    Cursor.SkipRestOfLine();
    const bool merge = ObjectIndex == -1;
    const bool read = merge || ObjectIndex == object;
    if (read && !MakeRoom(merge, V, F)) return false;

    // The position line is converted even for objects that are not read.
    TVector3f position;
    if (!ReadPosition(position)) return false;
    if (!read) return SkipLines(V) && SkipLines(N) && SkipLines(int64_t(F) * 3);

    std::vector<TVector3f> normals;
    if (!ReadVertices(vertexBase, V, merge, position) || !ReadNormals(N, normals)) return false;
    for (int f = 0; f < F; ++f)
        if (!ReadFace(M.Faces[faceBase + f], vertexBase, V, normals)) return false;
    if (merge) {
        vertexBase += V;
        faceBase += F;
    }
    return true;
}

bool TW3DReader::MakeRoom(bool merge, int32_t vertices, int32_t faces) {
    const int64_t vertexCount = (merge ? int64_t(M.VertexCount) : 0) + vertices;
    const int64_t faceCount = (merge ? int64_t(M.FaceCount) : 0) + faces;
    if (vertexCount > MaxModelVertices)
        return Fail(" has more than " + std::to_string(MaxModelVertices) + " vertices.");
    if (faceCount > MaxModelFaces) return Fail(" has more than " + std::to_string(MaxModelFaces) + " faces.");
    M.SetVertexCount(static_cast<int>(vertexCount));
    M.SetFaceCount(static_cast<int>(faceCount));
    return true;
}

bool TW3DReader::ReadPosition(TVector3f& position) {
    if (!ValueLine()) return false;
    float ox = 0, oy = 0, oz = 0;
    if (!RealValue(0, ox) || !RealValue(1, oy) || !RealValue(2, oz)) return false;
    position.x = static_cast<float>(ox * 0.01);
    position.y = static_cast<float>(oy * 0.01);
    position.z = static_cast<float>(oz * 0.01);
    return true;
}

bool TW3DReader::ReadVertices(int vertexBase, int32_t count, bool merge, const TVector3f& position) {
    for (int k = 0; k < count; ++k) {
        float x = 0, y = 0, z = 0;
        if (!RealToken(x) || !RealToken(y) || !RealToken(z)) return false;
        Cursor.SkipRestOfLine();
        TVector3f& v = M.Vertices[vertexBase + k];
        v.x = static_cast<float>(x * 0.01);
        v.y = static_cast<float>(y * 0.01);
        v.z = static_cast<float>(z * 0.01);
        if (merge) {
            v.x += position.x;
            v.y += position.y;
            v.z += position.z;
        }
    }
    return true;
}

bool TW3DReader::ReadNormals(int32_t count, std::vector<TVector3f>& normals) {
    for (int k = 0; k < count; ++k) {
        TVector3f n;
        if (!RealToken(n.x) || !RealToken(n.y) || !RealToken(n.z)) return false;
        Cursor.SkipRestOfLine();
        normals.push_back(n);
    }
    return true;
}

bool TW3DReader::ReadFace(TW3DFace& face, int vertexBase, int objectVertices,
                          const std::vector<TVector3f>& normals) {
    if (!ValueLine()) return false;
    int32_t material = 0, n = 0, key = 0;
    if (!IntValue(0, material) || !IntValue(1, n) || !IntValue(2, key)) return false;
    if (n < 0 || n > MaxW3DCorners)
        return FailAt(LineNo, "a face has " + std::to_string(n) + " corners (at most " +
                                  std::to_string(MaxW3DCorners) + ").");
    face.Material = static_cast<uint8_t>(material);
    face.CornerCount = static_cast<uint8_t>(n);
    face.GroupKey = static_cast<uint16_t>(key);
    face.Indices.assign(n, 0);
    face.Normals.assign(n, TVector3f{});
    face.TexCoords.assign(n, TVector2f{});
    for (int i = 0; i < n; ++i) {
        int32_t idx = 0;
        if (!IntValue(3 + i, idx)) return false;
        if (idx < 0 || idx >= objectVertices)
            return FailAt(LineNo, "vertex index " + std::to_string(idx) + " is outside the object's " +
                                      std::to_string(objectVertices) + " vertices.");
        face.Indices[i] = static_cast<uint16_t>(idx + vertexBase);
    }
    if (!ValueLine()) return false;
    for (int i = 0; i < n; ++i) {
        int32_t idx = 0;
        if (!IntValue(i, idx)) return false;
        if (idx < 0 || idx >= static_cast<int>(normals.size()))
            return FailAt(LineNo, "normal index " + std::to_string(idx) + " is outside the object's " +
                                      std::to_string(normals.size()) + " normals.");
        face.Normals[i] = normals[idx];
    }
    if (!ValueLine()) return false;
    for (int i = 0; i < n; ++i)
        if (!RealValue(2 * i, face.TexCoords[i].x) || !RealValue(2 * i + 1, face.TexCoords[i].y))
            return false;
    return true;
}

bool TW3DReader::ReadMaterial(TMaterial& mat) {
    mat.TextureIndex = -1;
    mat.Additive = false;
    mat.TextureAlpha = false;
    if (!SkipLine()) return false;
    // The whole line is the name, so it may contain spaces.
    if (!NextLine(mat.TextureName)) return false;
    if (!ValueLine()) return false;
    // Alpha stands on an earlier line than the colour and is saved now, because the next ValueLine
    // overwrites Parts.
    const uint8_t alpha = ColorByte(LenientValue(0));
    mat.Shininess = LenientValue(1);
    // A third value on this line announces one more line, which is passed over.
    if (ValueCount > 2 && !SkipLine()) return false;
    if (!SkipLine()) return false;
    if (!ValueLine()) return false;
    mat.Color =
        TColor4b{ColorByte(LenientValue(0)), ColorByte(LenientValue(1)), ColorByte(LenientValue(2)), alpha};
    if (!ValueLine()) return false;
    // The model keeps one specular strength, the largest of the three channels: 0.2 0.5 0.3 gives
    // 0.5.
    mat.Specular = std::max({LenientValue(0), LenientValue(1), LenientValue(2)});
    return true;
}

// Groups are the distinct (Material, GroupKey) pairs in order of first occurrence; faces are
// put in group order by the exchange sort (so the order inside a group is the sort's, not the
// file's), and every corner whose vertex is also used by a face of a later group gets a copy
// of that vertex of its own.
bool TW3DReader::GroupSortAndSplit() {
    std::vector<int> g = NumberGroups();
    SortFaces(g);
    return SplitSharedVertices(g);
}

// The group number of every face, making the groups as their pairs first occur.
std::vector<int> TW3DReader::NumberGroups() {
    const int F = M.FaceCount;
    std::vector<int> g(F);
    std::map<std::pair<int, int>, int> groupOf;
    M.Groups.clear();
    for (int i = 0; i < F; ++i) {
        const TW3DFace& face = M.Faces[i];
        auto [it, added] = groupOf.try_emplace({face.Material, face.GroupKey}, M.GroupCount);
        if (added) {
            M.Groups.push_back(TFaceGroup{static_cast<uint16_t>(i), 0, static_cast<int8_t>(face.Material)});
            ++M.GroupCount;
        }
        g[i] = it->second;
    }
    return g;
}

// Faces into group order (g sorted along with them), and the groups' runs recounted.
void TW3DReader::SortFaces(std::vector<int>& g) {
    const int F = M.FaceCount;
    const std::vector<int> perm = qxmodel::ExchangeSort(g);
    std::vector<TW3DFace> sorted(M.Faces.size());
    for (int i = 0; i < F; ++i)
        sorted[i] = std::move(M.Faces[perm[i]]);
    M.Faces = std::move(sorted);
    qxmodel::RecountGroups(g, M.Groups);
}

// With g sorted, "a face of another group after face i" means a face from the end of i's run
// on. A corner's split happens at the first such face naming its vertex, corners of one face
// in that order, which fixes the numbering of the new vertices.
bool TW3DReader::SplitSharedVertices(const std::vector<int>& g) {
    const int F = M.FaceCount;
    std::vector<std::vector<int>> facesOf(M.VertexCount);
    for (int i = 0; i < F; ++i)
        for (uint16_t v : M.Faces[i].Indices)
            facesOf[v].push_back(i);
    std::vector<std::vector<std::pair<int, int>>> splits(F); // per face: (first face, corner)
    int added = 0;
    int runEnd = 0;
    for (int i = 0; i + 1 < F; ++i) {
        if (i >= runEnd) {
            runEnd = i + 1;
            while (runEnd < F && g[runEnd] == g[i])
                ++runEnd;
        }
        if (runEnd >= F) break;
        const TW3DFace& face = M.Faces[i];
        for (int a = 0; a < face.CornerCount; ++a) {
            const std::vector<int>& users = facesOf[face.Indices[a]];
            auto it = std::lower_bound(users.begin(), users.end(), runEnd);
            if (it != users.end()) splits[i].emplace_back(*it, a);
        }
        added += static_cast<int>(splits[i].size());
    }
    if (M.VertexCount + added > MaxModelVertices)
        return Fail(" has more than " + std::to_string(MaxModelVertices) +
                    " vertices once vertices shared between groups are split.");
    for (int i = 0; i < F; ++i) {
        std::sort(splits[i].begin(), splits[i].end());
        for (auto [first, a] : splits[i]) {
            (void)first;
            const TVector3f pos = M.Vertices[M.Faces[i].Indices[a]];
            M.SetVertexCount(M.VertexCount + 1);
            M.Vertices[M.VertexCount - 1] = pos;
            M.Faces[i].Indices[a] = static_cast<uint16_t>(M.VertexCount - 1);
        }
    }
    return true;
}

} // namespace

TModelW3D::~TModelW3D() {
    Vertices.clear();
    Faces.clear();
}

void TModelW3D::SetFaceCount(int n) {
    SetListCount(FaceCount, FaceCapacity, n, Faces);
}

bool TModelW3D::LoadFromFile(std::string FileName, int ObjectIndex) {
    std::string text;
    if (!qxmodel::ReadModelText(FileName, "LoadW3D", text)) return false;
    // Everything is read into a temporary that replaces this model only on success, which is how a
    // failed load leaves the old contents in place.
    TModelW3D loaded;
    TW3DReader reader(text, FileName, loaded, ObjectIndex);
    if (!reader.Read()) return false;
    *this = std::move(loaded);
    return true;
}

void TModelW3D::ToPolyModel(TPolyModel& P) const {
    P.Clear();
    P.UseColors = UseColors;
    P.UseMaterials = UseMaterials;
    // The counts must be set before the copying loops, which write into P's lists by index.
    P.SetVertexCount(VertexCount);
    P.SetFaceCount(FaceCount);
    CopyTablesTo(P);
    for (int v = 0; v < VertexCount; ++v)
        P.Vertices[v] = Vertices[v];
    for (int f = 0; f < FaceCount; ++f) {
        const TW3DFace& face = Faces[f];
        // A hand-built face may have lists shorter than CornerCount, so the shortest length
        // decides how many corners are copied.
        const int n =
            std::min<int>({face.CornerCount, static_cast<int>(face.Indices.size()),
                           static_cast<int>(face.Normals.size()), static_cast<int>(face.TexCoords.size())});
        TPolyFaceIndices& pf = P.Faces[f];
        pf.Count = static_cast<uint16_t>(n);
        pf.Indices.assign(face.Indices.begin(), face.Indices.begin() + n);
        for (int i = 0; i < n; ++i) {
            const uint16_t v = face.Indices[i];
            if (v >= VertexCount) continue; // a hand-built model naming a missing vertex
            // Later corners overwrite earlier ones: if faces 3 and 7 both name vertex 12, the
            // values of face 7 remain.
            P.Normals[v] = face.Normals[i];
            P.TexCoords[v] = face.TexCoords[i];
        }
    }
}

void TModelW3D::ToTriModel(TTriModel& T) const {
    // The triangulation rewrites the polygon model it runs on, so it works on a temporary and this
    // model stays unchanged.
    TPolyModel P;
    ToPolyModel(P);
    P.ToTriModel(T);
}
