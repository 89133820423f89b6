// GroupLists.cpp -- a model's face groups as display lists of their own.
#include "engine/gl/GroupLists.h"

#include "engine/gl/GLModel.h"
#include "engine/gl/qxGL.h"
#include "engine/math/qxMatrix.h"

#include <cmath>
#include <map>
#include <tuple>

namespace {
// Group g of model with the vertices of each grid cell merged, as indexed triangles.
template <typename TLowDetail>
TLowDetail Simplify(const TGLModel& model, const TFaceGroup& group, float cell) {
    // Works in two passes. The face loop adds each corner's position, normal and texture
    // coordinate to the sums of its cell while it writes the indices, and the loop after it turns
    // the sums into means.
    TLowDetail out;
    // Written as !(cell > 0) so that NaN is refused along with zero and negative sizes. The empty
    // result simply draws nothing.
    if (!(cell > 0) || group.First + group.Count > model.FaceCount) return out;
    std::map<std::tuple<int, int, int>, uint16_t> cells;
    std::vector<int> counts;
    auto merged = [&](uint16_t v) -> uint16_t {
        const TVector3f& p = model.Vertices[v];
        // Rounding down keeps the cells equally wide on both sides of zero. With a cell of 2, x =
        // -0.5 falls in cell -1 and x = 0.5 in cell 0, while a plain cast would put both in cell
        // 0.
        const auto key = std::make_tuple(static_cast<int>(std::floor(p.x / cell)),
                                         static_cast<int>(std::floor(p.y / cell)),
                                         static_cast<int>(std::floor(p.z / cell)));
        // A new cell gets the index of the vertex pushed just below, and a known one keeps its
        // number. That number fits 16 bits because v itself has 16, so there are at most 65536
        // cells.
        auto [it, added] = cells.try_emplace(key, static_cast<uint16_t>(out.Vertices.size()));
        if (added) {
            out.Vertices.push_back(TVector3f{});
            out.Normals.push_back(TVector3f{});
            out.TexCoords.push_back(TVector2f{});
            counts.push_back(0);
        }
        const uint16_t m = it->second;
        const TVector3f& n = model.Normals[v];
        const TVector2f& t = model.TexCoords[v];
        // Added once per face corner, so a vertex shared by four triangles weighs four times in
        // the mean.
        out.Vertices[m] =
            TVector3f{out.Vertices[m].x + p.x, out.Vertices[m].y + p.y, out.Vertices[m].z + p.z};
        out.Normals[m] = TVector3f{out.Normals[m].x + n.x, out.Normals[m].y + n.y, out.Normals[m].z + n.z};
        out.TexCoords[m] = TVector2f{out.TexCoords[m].x + t.x, out.TexCoords[m].y + t.y};
        ++counts[m];
        return m;
    };
    for (int f = group.First; f < group.First + group.Count; ++f) {
        const TTriFaceIndices& face = model.Faces[static_cast<size_t>(f)];
        if (face[0] >= model.VertexCount || face[1] >= model.VertexCount || face[2] >= model.VertexCount)
            continue;
        const uint16_t a = merged(face[0]), b = merged(face[1]), c = merged(face[2]);
        // Two corners in one cell leave a triangle without area. Its corners have already been
        // added to the means by then.
        if (a == b || b == c || a == c) continue;
        out.Indices.insert(out.Indices.end(), {a, b, c});
    }
    for (size_t m = 0; m < out.Vertices.size(); ++m) {
        // The count is at least 1, since a cell is created only on the way to its first addition.
        const float k = 1.0f / static_cast<float>(counts[m]);
        out.Vertices[m] = TVector3f{out.Vertices[m].x * k, out.Vertices[m].y * k, out.Vertices[m].z * k};
        out.TexCoords[m] = TVector2f{out.TexCoords[m].x * k, out.TexCoords[m].y * k};
        TVector3f& n = out.Normals[m];
        const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // Opposite normals can cancel to a zero sum, which is left at zero because dividing by its
        // length would give NaN.
        if (len > 0) n = TVector3f{n.x / len, n.y / len, n.z / len};
    }
    return out;
}
} // namespace

TGroupLists::~TGroupLists() = default;

void TGroupLists::Make(TGLModel& model, float lowDetailCell) {
    Groups.clear();
    UseColors = model.UseColors;
    model.SetPointers();
    // One entry is pushed for each model group, also when it has no material or no low-detail
    // triangles, so g means the same group here and in the model.
    for (int32_t g = 0; g < model.GroupCount; ++g) {
        TGroup group;
        group.List = std::make_unique<TDisplayList>(true);
        const TFaceGroup& faces = model.Groups[static_cast<size_t>(g)];
        if (model.UseMaterials && faces.Material >= 0 && faces.Material < model.MaterialCount) {
            group.HasMaterial = true;
            group.Material = model.Materials[static_cast<size_t>(faces.Material)];
            group.List->AddTexture(group.Material.TextureIndex, true);
        }
        model.EnableArrays();
        model.DrawGroup(g);
        group.List->EndList();

        model.DisableArrays();
        group.Low = Simplify<TLowDetail>(model, faces, lowDetailCell);
        Groups.push_back(std::move(group));
    }
}

void TGroupLists::SetMaterial(int32_t g) const {
    if (g < 0 || g >= GroupCount()) return;
    const TGroup& group = Groups[static_cast<size_t>(g)];
    if (group.HasMaterial) ApplyMaterial(group.Material, UseColors);
}

int32_t TGroupLists::LastMaterialGroup() const {
    for (int32_t g = GroupCount() - 1; g >= 0; --g)
        if (Groups[static_cast<size_t>(g)].HasMaterial) return g;
    return -1;
}

void TGroupLists::Draw(int32_t g) const {
    // Straight to the GL rather than TDisplayList::CallList: the list binds no texture, so the
    // texture set's record of the bound one stays true.
    if (g >= 0 && g < GroupCount()) GL.glCallList(Groups[static_cast<size_t>(g)].List->ListId);
}

int32_t TGroupLists::LowDetailTriangles(int32_t g) const {
    return g >= 0 && g < GroupCount()
               ? static_cast<int32_t>(Groups[static_cast<size_t>(g)].Low.Indices.size() / 3)
               : 0;
}

void TGroupLists::ClearLowDetailCopies() {
    for (TGroup& group : Groups) {
        group.Copies.Vertices.clear();
        group.Copies.Normals.clear();
        group.Copies.TexCoords.clear();
        group.Copies.Indices.clear();
    }
}

void TGroupLists::AddLowDetailCopy(const float m[16]) {
    for (TGroup& group : Groups) {
        const TLowDetail& low = group.Low;
        TCopies& copies = group.Copies;
        // Taken before this copy's vertices go in, to shift its indices past those of earlier
        // copies. With 10 low-detail vertices the third copy has base 20, and its index 3 becomes
        // 23. The sum is kept in 32 bits because many copies together can pass 65535.
        const auto base = static_cast<uint32_t>(copies.Vertices.size());
        for (size_t i = 0; i < low.Vertices.size(); ++i) {
            const TVector3f& p = low.Vertices[i];
            const TVector3f& n = low.Normals[i];
            float eye[4], turned[3];
            TransformPoint(m, p.x, p.y, p.z, eye);
            // The fourth component is dropped, so m has to be a model-view matrix without any
            // projection in it.
            copies.Vertices.push_back(TVector3f{eye[0], eye[1], eye[2]});
            // The copies' transforms turn and move, so the normals turn with the upper 3 x 3.
            TransformDirection(m, n.x, n.y, n.z, turned);
            copies.Normals.push_back(TVector3f{turned[0], turned[1], turned[2]});
            copies.TexCoords.push_back(low.TexCoords[i]);
        }
        for (uint16_t index : low.Indices)
            copies.Indices.push_back(base + index);
    }
}

void TGroupLists::DrawLowDetailCopies(int32_t g) const {
    if (g < 0 || g >= GroupCount()) return;
    const TCopies& copies = Groups[static_cast<size_t>(g)].Copies;
    if (copies.Indices.empty()) return;
    // The vertices are in eye space already, and the caller's model-view matrix would transform
    // them a second time. GL_MODELVIEW must be the current matrix mode, since push, load and pop
    // act on that one.
    GL.glPushMatrix();
    GL.glLoadIdentity();
    EnableModelArrays();
    // GL reads these vectors from client memory while glDrawElements runs, so they may be refilled
    // once this method has returned.
    SetModelArrays(copies.Vertices.data(), copies.Normals.data(), copies.TexCoords.data());
    GL.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(copies.Indices.size()), GL_UNSIGNED_INT,
                      copies.Indices.data());
    DisableModelArrays();
    GL.glPopMatrix();
}
