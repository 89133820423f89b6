// The polygon model: faces, fan triangulation with regrouping, conversion to triangles and
// the Wavefront OBJ reader.
#include "engine/model/PolyModel.h"

#include "engine/graph/TextHelpers.h"
#include "engine/math/qxMatrix.h"
#include "engine/model/ModelParse.h"
#include "engine/model/TriModel.h"

#include <algorithm>
#include <utility>

// Releases the face storage as well as the count. FaceCapacity must drop to 0 together with the
// emptied list, because SetFaceCount works from that capacity and would otherwise rely on entries
// that are gone.
void TPolyModel::Clear() {
    T3DModel::Clear();
    SetFaceCount(0);
    Faces.clear();
    Faces.shrink_to_fit();
    FaceCapacity = 0;
}

void TPolyModel::SetFaceCount(int n) {
    SetListCount(FaceCount, FaceCapacity, n, Faces);
}

// Copies count indices into a new face at the end; with keepOrder false they are stored reversed,
// which flips the winding. A full list leaves the model unchanged and returns 0, the same value as
// for the first face, so only FaceCount tells the two apart.
uint16_t TPolyModel::AddFace(const uint16_t* indices, int count, bool keepOrder) {
    if (FaceCount > MaxModelFaces - 1) return 0;
    const int index = FaceCount;
    SetFaceCount(FaceCount + 1);
    TPolyFaceIndices& face = Faces[index];
    face.Count = static_cast<uint16_t>(count);
    face.Indices.assign(indices, indices + count);
    if (!keepOrder) std::reverse(face.Indices.begin(), face.Indices.end());
    return static_cast<uint16_t>(index);
}

// Matches what Triangulate yields below the face limit: a 6-corner face counts 4, and a face of
// three or fewer corners, even an empty one, counts 1 because it stays a single face.
int64_t TPolyModel::TriangleCount() const {
    int64_t n = 0;
    for (int f = 0; f < FaceCount; ++f)
        n += Faces[f].Count > 3 ? Faces[f].Count - 2 : 1;
    return n;
}

// Triangles that would take the face list past 65535 faces are dropped; the readers reject
// such files before converting them, so this only meets hand-built models.
void TPolyModel::Triangulate() {
    std::vector<int> g(FaceCount, 0);
    // The regrouping needs at least one group, so a model without groups gets one that spans all
    // its faces.
    if (GroupCount == 0) {
        Groups.assign(1, TFaceGroup{0, static_cast<uint16_t>(std::min(FaceCount, MaxModelFaces)), 0});
        GroupCount = 1;
    }
    // g holds the group of each face. Faces outside every run stay in group 0, and where runs
    // overlap the later group wins. Clamping to FaceCount keeps a run that is too long from
    // writing past g.
    for (int b = 0; b < GroupCount; ++b) {
        const int last = std::min<int>(Groups[b].First + Groups[b].Count, FaceCount);
        for (int f = Groups[b].First; f < last; ++f)
            g[f] = b;
    }
    // Going down from the old last face means the triangles appended below are not visited
    // themselves.
    for (int f = FaceCount - 1; f >= 0; --f) {
        const int n = Faces[f].Count;
        if (n <= 3) continue;
        // A copy, since AddFace can grow Faces and move its entries while the corners are still
        // needed.
        const std::vector<uint16_t> corners = Faces[f].Indices;
        // The fan turns about corner 0. For five corners the loop appends (0,2,3) and (0,3,4), and
        // the face itself is then cut down to (0,1,2).
        for (int i = 1; i <= n - 3 && FaceCount < MaxModelFaces; ++i) {
            const uint16_t tri[3] = {corners[0], corners[i + 1], corners[i + 2]};
            AddFace(tri, 3, true);
            // Keeps g as long as the face list, with each new triangle in the group of the face it
            // came from.
            g.push_back(g[f]);
        }
        Faces[f].Count = 3;
        Faces[f].Indices.resize(3);
    }
    // RecountGroups requires a non-empty g.
    if (FaceCount == 0) return;
    const std::vector<int> perm = qxmodel::ExchangeSort(g);
    // Sized like Faces, not FaceCount, so the list keeps the length that FaceCapacity stands for.
    std::vector<TPolyFaceIndices> sorted(Faces.size());
    for (int i = 0; i < FaceCount; ++i)
        sorted[i] = std::move(Faces[perm[i]]);
    Faces = std::move(sorted);
    qxmodel::RecountGroups(g, Groups);
}

// Triangulates this model in place, so its own faces and groups change too. That has to happen
// before the counts and tables are copied, or T would get the old groups.
void TPolyModel::ToTriModel(TTriModel& T) {
    T.Clear();
    T.UseMaterials = UseMaterials;
    T.UseColors = UseColors;
    Triangulate();
    T.SetFaceCount(FaceCount);
    T.SetVertexCount(VertexCount);
    CopyTablesTo(T);
    for (int v = 0; v < VertexCount; ++v) {
        T.Vertices[v] = Vertices[v];
        T.Normals[v] = Normals[v];
        T.TexCoords[v] = TexCoords[v];
    }
    for (int f = 0; f < FaceCount; ++f) {
        const TPolyFaceIndices& face = Faces[f];
        const int n = std::min<int>(face.Count, static_cast<int>(face.Indices.size()));
        // Missing corners repeat the first one: a face with corners 5 and 7 becomes (5,7,5), and
        // an empty face becomes (0,0,0).
        for (int c = 0; c < 3; ++c)
            T.Faces[f][c] = c < n ? face.Indices[c] : (n > 0 ? face.Indices[0] : 0);
    }
}

namespace {

// Compared with positions already scaled by 0.01, so for them it equals one file unit; normals and
// texture coordinates are compared unscaled.
constexpr float WeldDistance = 0.01f;

// Gathers positions, texture coordinates and normals as their lines come and resolves each face
// against the lists read so far. The model must already hold one group, since faces are counted
// into the last one.
class TOBJReader {
  public:
    TOBJReader(const std::string& fileName, TPolyModel& model)
        : FileName(fileName), M(model), Parts(128), Sub(3) {}
    bool Read(const std::string& text);

  private:
    bool Fail(const std::string& what) {
        SetError(LoaderFileError("LoadOBJ", FileName) + what);
        return false;
    }
    bool FailAt(const std::string& what) { return Fail(", line " + std::to_string(LineNo) + ": " + what); }
    bool Real(const std::string& s, float& v) {
        if (TryStrToFloat(s, v)) return true;
        return FailAt(QuoteForError(s) + " is not a number.");
    }
    // A number beyond 32 bits passes as -1, which Entry then turns into the first entry.
    bool Index(const std::string& s, int32_t& v) {
        if (qxmodel::TryStrToIndex(s, v)) return true;
        return FailAt(QuoteForError(s) + " is not a whole number.");
    }
    // Takes the file's 1-based index; zero, negative and too large values give the first entry.
    // With 8 entries, 8 gives list[7] and 9 gives list[0]. The list must not be empty, which the
    // callers check first.
    template <class T> static const T& Entry(const std::vector<T>& list, int32_t oneBased) {
        const int64_t i = int64_t(oneBased) - 1;
        return i >= 0 && i < static_cast<int64_t>(list.size()) ? list[i] : list[0];
    }
    bool AddFace(int n, bool d);

    const std::string& FileName;
    TPolyModel& M;
    std::vector<std::string> Parts, Sub;
    std::vector<TVector3f> Positions, NormalList;
    std::vector<TVector2f> TexList;
    int LineNo = 0;
};

bool TOBJReader::Read(const std::string& text) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        size_t b = pos, e = end;
        pos = end + 1;
        ++LineNo;
        // Bytes below 33 include the blank, tab and CR, so CR LF files need no special case.
        while (b < e && static_cast<unsigned char>(text[b]) < 33)
            ++b;
        while (e > b && static_cast<unsigned char>(text[e - 1]) < 33)
            --e;
        if (b == e) continue;
        const std::string line = text.substr(b, e - b);
        const int n = SplitText(line, " ", Parts);
        const std::string& key = Parts[0];
        // Lines with an unknown key or too few values fall through all branches and are skipped
        // without an error.
        if (key == "v" && n >= 4) {
            float x, y, z;
            if (!Real(Parts[1], x) || !Real(Parts[2], y) || !Real(Parts[3], z)) return false;
            Positions.push_back(TVector3f{static_cast<float>(x * 0.01), static_cast<float>(y * 0.01),
                                          static_cast<float>(z * 0.01)});
        } else if (key == "vt" && n >= 3) {
            TVector2f t;
            if (!Real(Parts[1], t.x) || !Real(Parts[2], t.y)) return false;
            TexList.push_back(t);
        } else if (key == "vn" && n >= 4) {
            TVector3f v;
            if (!Real(Parts[1], v.x) || !Real(Parts[2], v.y) || !Real(Parts[3], v.z)) return false;
            NormalList.push_back(v);
        } else if (key == "f" && n >= 4 && !Positions.empty()) {
            if (!AddFace(n, line.find("//") != std::string::npos)) return false;
        } else if ((key == "g" || key == "usemtl") && n >= 2) {
            // A new group starts only once the current one has faces, so a "g" line followed
            // directly by "usemtl" opens one group, not two.
            if (M.Groups[M.GroupCount - 1].Count > 0) {
                M.Groups.push_back(TFaceGroup{static_cast<uint16_t>(M.FaceCount), 0, -1});
                ++M.GroupCount;
            }
        }
    }
    return true;
}

// A face of n-1 corners; every corner gets a vertex of its own unless an earlier face with
// as many corners has a matching vertex at the same corner.
bool TOBJReader::AddFace(int n, bool d) {
    if (M.FaceCount >= MaxModelFaces)
        return Fail(" has more than " + std::to_string(MaxModelFaces) + " faces.");
    const int corners = n - 1;
    const int f = M.FaceCount;
    // The list grows before the reference to the new face is taken, and not again in this call, so
    // the reference stays valid.
    M.SetFaceCount(f + 1);
    ++M.Groups[M.GroupCount - 1].Count;
    TPolyFaceIndices& face = M.Faces[f];
    face.Count = static_cast<uint16_t>(corners);
    face.Indices.assign(corners, 0);
    for (int k = 0; k < corners; ++k) {
        const int m = SplitText(Parts[k + 1], "/", Sub);
        if (m == 0) return FailAt("the corner " + QuoteForError(Parts[k + 1]) + " has no position index.");
        int32_t a = 0;
        if (!Index(Sub[0], a)) return false;
        // The corner is first built as a trial vertex at the end of the list, then either kept or
        // dropped by the search below.
        const int w = M.VertexCount;
        M.SetVertexCount(w + 1);
        M.Vertices[w] = Entry(Positions, a);
        M.Normals[w] = TVector3f{};
        M.TexCoords[w] = TVector2f{};
        if (m >= 2 && !d && !TexList.empty()) {
            int32_t t = 0;
            if (!Index(Sub[1], t)) return false;
            M.TexCoords[w] = Entry(TexList, t);
        }
        // In a two-piece corner of a line with "//" the second piece is the normal, which is why
        // the texture branch above requires !d.
        if (!NormalList.empty() && (m == 3 || (m == 2 && d))) {
            int32_t nv = 0;
            if (!Index(Sub[m == 3 ? 2 : 1], nv)) return false;
            M.Normals[w] = Entry(NormalList, nv);
        }
        face.Indices[k] = static_cast<uint16_t>(w);
        // The first match wins. Only corner k of each earlier face is compared, so equal vertices
        // at corner 0 of one face and corner 2 of another stay separate. The scan covers all
        // earlier faces for every corner, so time grows with the square of the face count.
        for (int j = 0; j < f; ++j) {
            const TPolyFaceIndices& other = M.Faces[j];
            if (other.Count != corners) continue;
            const uint16_t v = other.Indices[k];
            if (VectorsNear(M.Vertices[v], M.Vertices[w], WeldDistance) &&
                VectorsNear(M.Normals[v], M.Normals[w], WeldDistance) &&
                TexCoordsNear(M.TexCoords[v], M.TexCoords[w], WeldDistance)) {
                face.Indices[k] = v;
                // Dropping the trial vertex is just a matter of restoring the count, because it is
                // the last one.
                M.SetVertexCount(w);
                break;
            }
        }
        // Only a kept vertex counts against the limit; w itself still fits a 16-bit index.
        if (M.VertexCount > MaxModelVertices)
            return Fail(" has more than " + std::to_string(MaxModelVertices) + " vertices.");
    }
    return true;
}

} // namespace

bool TPolyModel::LoadOBJ(std::string FileName) {
    std::string text;
    if (!qxmodel::ReadModelText(FileName, "LoadOBJ", text)) return false;
    // Everything is read into a local model that replaces this one only on success, so a failed
    // load leaves the current contents untouched.
    TPolyModel loaded;
    loaded.Clear();
    loaded.UseMaterials = false;
    loaded.UseColors = false;
    // Gives the reader its open group, with material -1, for faces that come before any "g" or
    // "usemtl" line.
    loaded.GroupCount = 1;
    loaded.Groups.assign(1, TFaceGroup{0, 0, -1});
    TOBJReader reader(FileName, loaded);
    if (!reader.Read(text)) return false;
    *this = std::move(loaded);
    return true;
}
