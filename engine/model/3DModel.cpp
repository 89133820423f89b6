// The model base: vertex arrays with their growth rule, clearing and scaling.
#include "engine/model/3DModel.h"

#include <algorithm>

// Joins texture paths, keeps the three vertex arrays the same length under one growth rule, and
// lets a model hand its materials, groups and bones to another. Clear and each resize both go
// through SetVertexCount.
std::string TMaterial::TextureFile(std::string folder) const {
    FixPath(folder);
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + TextureName;
}

void T3DModel::Clear() {
    SetVertexCount(0);
    GroupCount = 0;
    MaterialCount = 0;
    BoneCount = 0;
    Vertices.clear();
    Normals.clear();
    TexCoords.clear();
    Materials.clear();
    Groups.clear();
    Bones.clear();
    VertexCapacity = 0;
}

// An exact multiple of 100 above 100 also steps up: 200 vertices get a capacity of 300, as 250 do.
void T3DModel::SetVertexCount(int n) {
    SetListCount(VertexCount, VertexCapacity, n, Vertices, Normals, TexCoords);
}

void T3DModel::Scale(float sx, float sy, float sz) {
    for (int i = 0; i < VertexCount; ++i) {
        Vertices[i].x *= sx;
        Vertices[i].y *= sy;
        Vertices[i].z *= sz;
    }
}

void T3DModel::CopyTablesTo(T3DModel& dst) const {
    dst.MaterialCount = MaterialCount;
    dst.GroupCount = GroupCount;
    dst.BoneCount = BoneCount;
    // The smaller of count and list length bounds the copy; the resize then pads with default
    // records up to the count.
    dst.Materials.assign(Materials.begin(),
                         Materials.begin() + std::min<size_t>(MaterialCount, Materials.size()));
    dst.Materials.resize(MaterialCount);
    dst.Groups.assign(Groups.begin(), Groups.begin() + std::min<size_t>(GroupCount, Groups.size()));
    dst.Groups.resize(GroupCount);
    dst.Bones.assign(Bones.begin(), Bones.begin() + std::min<size_t>(BoneCount, Bones.size()));
    dst.Bones.resize(BoneCount);
}
