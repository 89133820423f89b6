// GroupLists.cpp -- a model's face groups as display lists of their own.
#include "engine/gl/GroupLists.h"

#include "engine/gl/GLModel.h"
#include "engine/gl/qxGL.h"

TGroupLists::~TGroupLists() = default;

void TGroupLists::Make(TGLModel& model) {
    Groups.clear();
    UseColors = model.UseColors;
    model.SetPointers();
    for (int32_t g = 0; g < model.GroupCount; ++g) {
        TGroup group;
        group.List = std::make_unique<TDisplayList>(true);
        const TFaceGroup& faces = model.Groups[static_cast<size_t>(g)];
        if (model.UseMaterials && faces.Material >= 0 && faces.Material < model.MaterialCount) {
            const TMaterial& m = model.Materials[static_cast<size_t>(faces.Material)];
            group.HasMaterial = true;
            group.Texture = m.TextureIndex;
            group.Specular = m.Specular;
            group.Shininess = m.Shininess;
            group.Additive = m.Additive;
            group.Color = m.Color;
            group.List->AddTexture(m.TextureIndex, true);
        }
        model.EnableArrays();
        model.DrawGroup(g);
        model.DisableArrays();
        group.List->EndList();
        Groups.push_back(std::move(group));
    }
}

void TGroupLists::SetMaterial(int32_t g) const {
    if (g < 0 || g >= GroupCount()) return;
    const TGroup& group = Groups[static_cast<size_t>(g)];
    if (!group.HasMaterial) return;
    Textures->SetTex(group.Texture, false);
    Engine->SetSpecular(group.Specular > 0.01f, group.Specular, group.Specular, group.Specular,
                        group.Shininess);
    Engine->RenderSettings->SetAddBlend(group.Additive);
    if (UseColors) GL.glColor4ubv(&group.Color.R);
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
