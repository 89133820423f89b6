// GroupLists.h -- a model drawn many times a frame: one display list per face group holding
// only that group's geometry, and the group's material set once for all the copies.
#pragma once

#include "engine/types/qxTypes.h"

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
    // Group g's geometry under the current transform, in full or low detail. It binds no
    // texture.
    void Draw(int32_t g, bool lowDetail = false) const;
    // Triangles of group g in low detail.
    int32_t LowDetailTriangles(int32_t g) const;

  private:
    struct TGroup {
        std::unique_ptr<TDisplayList> List;
        std::unique_ptr<TDisplayList> LowList;
        int32_t LowTriangles = 0;
        bool HasMaterial = false;
        int32_t Texture = -1;
        float Specular = 0, Shininess = 0;
        bool Additive = false;
        TColor4b Color;
    };
    std::vector<TGroup> Groups;
    bool UseColors = false;
};
