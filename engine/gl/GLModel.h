// GLModel.h -- the drawable triangle model: its materials' textures in the global texture set
// and its compilation into a display list with vertex arrays, one indexed draw per group.
#pragma once

#include "engine/model/TriModel.h"

#include <memory>
#include <string>

class TDisplayList;

// What every model drawing shares (TGLModel, TGroupLists), through the global Engine, Textures
// and GL. ApplyMaterial sets a face group's material: its texture, specular light (switched on
// only above 0.01), additive blending, and its colour when useColors.
void ApplyMaterial(const TMaterial& m, bool useColors);
// The three client arrays models draw from: positions, normals, texture coordinates (floats,
// tightly packed).
void EnableModelArrays();
void DisableModelArrays();
void SetModelArrays(const TVector3f* vertices, const TVector3f* normals, const TVector2f* texCoords);

// Works on the global Engine and Textures, with the engine's GL context current. Each
// material's TextureIndex holds one reference on its texture from LoadTextures until
// ReleaseTextures or the destructor. Not copyable.
class TGLModel : public TTriModel {
  public:
    TGLModel() = default;
    // ReleaseTextures, then the model's arrays go.
    ~TGLModel() override;
    TGLModel(const TGLModel&) = delete;
    TGLModel& operator=(const TGLModel&) = delete;

    // Resolves every material's TextureName into Textures: a texture already in the set under
    // that name gains a reference, otherwise its TextureFile(folder) is loaded under that name
    // (with alpha when TextureAlpha); an empty name gives -1. A missing file leaves the
    // texture set's negative result (and its error text).
    void LoadTextures(const std::string& folder);
    // Gives back the references LoadTextures took; the materials then name no texture (-1),
    // so a second call or the destructor releases nothing twice.
    void ReleaseTextures();
    // Compiles the model into list, made when null (the caller owns it). The list holds one
    // reference on every distinct texture of the materials and its own copy of the geometry:
    // the model may be reloaded or freed afterwards.
    void MakeDisplayList(std::unique_ptr<TDisplayList>& list);

    // The steps of MakeDisplayList. Render draws each group with glDrawElements after setting
    // its material (texture, specular, additive blending, colour when UseColors) if UseMaterials;
    // groups without a material keep the state the previous group left. Groups whose faces or
    // vertex indices lie outside the model, and materials outside the list, are skipped so
    // the GL never reads past the arrays.
    void SetPointers();
    void EnableArrays();
    void DisableArrays();
    void Render();
    // Group g's faces with one glDrawElements, without its material; nothing for a group that
    // Render skips.
    void DrawGroup(int32_t g);

  private:
    bool GroupDrawable(const TFaceGroup& g) const;
};
