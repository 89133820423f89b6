// GroupLists.h -- a model drawn many times a frame: one display list per face group holding
// only that group's geometry, and the group's material set once for all the copies.
#pragma once

#include "engine/model/3DModel.h"

#include <cstdint>
#include <memory>
#include <vector>

class TDisplayList;
class TGLModel;

// Drawing every copy's groups in turn from the model's one list changes the material (texture,
// specular light, blending) twice per copy; each change makes a GL check and rebuild its
// lighting state. Here the caller sets a group's material once and calls that group's list
// for every copy, under each copy's own transform. The lists hold references on the textures
// of the materials, as the model's own list does. Works on the global Engine and Textures;
// not copyable.
class TGroupLists {
  public:
    TGroupLists() = default;
    ~TGroupLists();
    TGroupLists(const TGroupLists&) = delete;
    TGroupLists& operator=(const TGroupLists&) = delete;

    // Compiles model's groups (as its MakeDisplayList would draw them, without the materials),
    // replacing what was made before. Groups that Render would skip get an empty list. Each
    // group also gets a low-detail list for copies that cover only a few pixels: the vertices
    // of every cell of a grid with cells of lowDetailCell model units are merged into one (mean
    // position, normal and texture coordinate), and the triangles that keep three distinct
    // corners are kept.
    void Make(TGLModel& model, float lowDetailCell);
    int32_t GroupCount() const { return static_cast<int32_t>(Groups.size()); }
    // Sets group g's material as the model's own list does before drawing it (nothing for a
    // group without one, or a model drawn without materials). Call inside a render-state level
    // of its own: the blending switch is left set.
    void SetMaterial(int32_t g) const;
    // The last group that has a material, or -1: the material a call of the model's own list
    // leaves set.
    int32_t LastMaterialGroup() const;
    // Group g's geometry under the current transform. It binds no texture.
    void Draw(int32_t g) const;
    // Triangles of group g in low detail.
    int32_t LowDetailTriangles(int32_t g) const;

    // Low-detail copies are few triangles each, too few to be worth a draw call of their own:
    // they are gathered and drawn together, group by group. AddLowDetailCopy moves a copy's
    // corners and normals into eye space (modelView: the copy's whole model-view matrix, in GL
    // order); DrawLowDetailCopies draws group g of every copy added since the last
    // ClearLowDetailCopies with one glDrawElements under an identity model-view (the lights
    // keep the eye-space positions they were given). The room is kept from frame to frame.
    void ClearLowDetailCopies();
    void AddLowDetailCopy(const float modelView[16]);
    void DrawLowDetailCopies(int32_t g) const;

  private:
    struct TLowDetail {
        std::vector<TVector3f> Vertices, Normals;
        std::vector<TVector2f> TexCoords;
        std::vector<uint16_t> Indices;
    };
    // Every low-detail copy of a group, in eye space.
    struct TCopies {
        std::vector<TVector3f> Vertices, Normals;
        std::vector<TVector2f> TexCoords;
        std::vector<uint32_t> Indices;
    };
    struct TGroup {
        std::unique_ptr<TDisplayList> List;
        TLowDetail Low;
        TCopies Copies;
        bool HasMaterial = false;
        TMaterial Material; // the model's, as it was when the lists were made
    };
    std::vector<TGroup> Groups;
    bool UseColors = false;
};
