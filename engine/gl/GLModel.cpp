// GLModel.cpp -- drawing models: material textures, display-list compilation, and the material
// and client arrays every model drawing shares.
#include "engine/gl/GLModel.h"

#include "engine/gl/qxGL.h"

// Turns a triangle model into GL drawing: material names become counted slots in the global
// texture set, and the faces become one indexed draw per group. LoadTextures must run before
// MakeDisplayList, because compilation hands the materials' TextureIndex values to the list.
// MakeDisplayList points the client arrays at the model's vectors, and Render then walks the
// groups, setting each valid material through ApplyMaterial and passing the group to DrawGroup.
// The free functions hold the material and array code, and the class methods wrap them. References
// taken here are given back by ReleaseTextures, which the destructor also calls.
void TGLModel::LoadTextures(const std::string& folder) {
    for (int i = 0; i < MaterialCount; ++i) {
        TMaterial& m = Materials[i];
        // Textures must exist by now: it is used without a null test here, unlike in
        // ReleaseTextures. Each material does its own lookup, so two materials with the same name
        // hold a reference each.
        const int32_t idx = Textures->IndexOf(m.TextureName);
        // A slot that was released keeps its name but no GL texture: load it again rather
        // than hand out a reference to a deleted texture.
        if (idx >= 0 && Textures->Items[idx].InUse) {
            // The slot number is narrowed to 16 bits, so the texture set has to stay within 32767
            // slots for the index to survive the cast.
            m.TextureIndex = static_cast<int16_t>(idx);
            Textures->AddReference(idx);
        } else if (!m.TextureName.empty()) {
            m.TextureIndex = static_cast<int16_t>(
                Textures->AddTexture(m.TextureName, m.TextureFile(folder), m.TextureAlpha));
        } else {
            // With no name there is nothing to load, and -1 keeps ReleaseTextures from giving back
            // a reference that was not taken.
            m.TextureIndex = -1;
        }
    }
}

// Gives back one reference per material, not per distinct texture, which mirrors how LoadTextures
// took them. Running it between two loads keeps the counts balanced, since a new load overwrites
// the old indices.
void TGLModel::ReleaseTextures() {
    // A model may be destroyed after the global texture set is gone; there is then nothing to give
    // references back to, and the indices stay as they are.
    if (!Textures) return;
    for (int i = 0; i < MaterialCount; ++i) {
        TMaterial& m = Materials[i];
        // The upper bound guards against an index left over from a texture set that now has fewer
        // slots: such an index is not released, but it is still cleared below.
        if (m.TextureIndex >= 0 && m.TextureIndex < Textures->Count)
            Textures->ReleaseTexture(m.TextureIndex, false);
        // Only real slots are reset. A negative result from a failed load stays as it was, so it
        // can still be told apart if it differs from -1.
        if (m.TextureIndex >= 0) m.TextureIndex = -1;
    }
}

// The body runs before the members and the base class are destroyed, so the materials can still be
// read while their references are given back.
TGLModel::~TGLModel() {
    ReleaseTextures();
}

// Writes texture, specular and blending on every call, whether on or off, so a material does not
// inherit these from the one before it. Colour is the exception: without useColors the current GL
// colour stays in force.
void ApplyMaterial(const TMaterial& m, bool useColors) {
    Textures->SetTex(m.TextureIndex, false);
    // The one Specular value serves as red, green and blue, giving a grey highlight. The
    // comparison is strict: 0.01 itself leaves specular off, 0.02 turns it on.
    Engine->SetSpecular(m.Specular > 0.01f, m.Specular, m.Specular, m.Specular, m.Shininess);
    Engine->RenderSettings->SetAddBlend(m.Additive);
    // GL reads four consecutive bytes starting at R, so the colour's components must lie next to
    // each other in memory with R first.
    if (useColors) GL.glColor4ubv(&m.Color.R);
}

// Client array state is not recorded in a display list: these calls take effect at once even while
// a list is being compiled. They therefore have to be paired with DisableModelArrays, or later
// drawing would still read from these arrays.
void EnableModelArrays() {
    GL.glEnableClientState(GL_VERTEX_ARRAY);
    GL.glEnableClientState(GL_NORMAL_ARRAY);
    GL.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

void DisableModelArrays() {
    GL.glDisableClientState(GL_VERTEX_ARRAY);
    GL.glDisableClientState(GL_NORMAL_ARRAY);
    GL.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

// GL only stores the addresses here and reads the data at the draw call, so the arrays must stay
// alive and unmoved until then. Stride 0 means the elements follow one another without gaps, which
// requires the vector types to be exactly three and two floats.
void SetModelArrays(const TVector3f* vertices, const TVector3f* normals, const TVector2f* texCoords) {
    GL.glVertexPointer(3, GL_FLOAT, 0, vertices);
    GL.glNormalPointer(GL_FLOAT, 0, normals);
    GL.glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
}

// Has to be called again after the vectors are resized or reloaded, since their storage may have
// moved. Render does not call it, so a caller that uses Render directly must set the pointers
// first.
void TGLModel::SetPointers() {
    SetModelArrays(Vertices.data(), Normals.data(), TexCoords.data());
}

void TGLModel::EnableArrays() {
    EnableModelArrays();
}

void TGLModel::DisableArrays() {
    DisableModelArrays();
}

// Checks a whole group before any of it is drawn, so one bad vertex index rejects all its faces.
// The cost is a pass over the group's indices at each draw, which a compiled display list pays
// only once, at compile time.
bool TGLModel::GroupDrawable(const TFaceGroup& g) const {
    // The end is exclusive: with 15 faces, a group with First 10 and Count 5 ends at 15 and
    // passes, while with 14 faces it is rejected. This test comes first because the loop below
    // reads Faces up to that end.
    if (g.First + g.Count > FaceCount) return false;
    for (int f = g.First; f < g.First + g.Count; ++f)
        for (uint16_t v : Faces[f])
            if (v >= VertexCount) return false;
    return true;
}

// Expects the array pointers to be set already. Push and Pop around the loop keep the materials'
// render settings from reaching whatever is drawn next.
void TGLModel::Render() {
    EnableArrays();
    Engine->RenderSettings->Push();
    for (int i = 0; i < GroupCount; ++i) {
        const TFaceGroup& g = Groups[i];
        // A missing or out-of-range material skips only the state change; the group is still
        // drawn, with whatever was set last. Groups are drawn in stored order, so that order
        // decides which state such a group inherits, even from a group that DrawGroup itself
        // rejects.
        if (g.Material >= 0 && g.Material < MaterialCount && UseMaterials)
            ApplyMaterial(Materials[g.Material], UseColors);
        DrawGroup(i);
    }
    Engine->RenderSettings->Pop();
    DisableArrays();
}

// An index outside the group list is ignored, so callers may pass one without checking it first.
void TGLModel::DrawGroup(int32_t i) {
    if (i < 0 || i >= GroupCount) return;
    const TFaceGroup& g = Groups[i];
    // Count is tested first because an empty group passes GroupDrawable and could have First equal
    // to FaceCount, where Faces[First] does not exist. A group of 4 faces sends 12 indices, read
    // straight on from the first face's data, so faces must be stored as packed triples of 16-bit
    // indices.
    if (g.Count > 0 && GroupDrawable(g))
        GL.glDrawElements(GL_TRIANGLES, g.Count * 3, GL_UNSIGNED_SHORT, Faces[g.First].data());
}

// The pointers are set first because glDrawElements reads the vertex data while the list is
// compiled. The list thus gets its own copy of the vertices, and later changes to the model show
// only after another call.
void TGLModel::MakeDisplayList(std::unique_ptr<TDisplayList>& list) {
    SetPointers();
    if (!list)
        list = std::make_unique<TDisplayList>(true);
    else
        list->BeginList(false);
    // Goes through all materials, including those no group uses and those that repeat a texture,
    // so the list is told of every texture its draws could bind.
    for (int i = 0; i < MaterialCount; ++i)
        list->AddTexture(Materials[i].TextureIndex, true);
    Render();
    list->EndList();
}
