// GLTextureSet.h -- the GL side of the texture set: texture names, 2D and 3D uploads, binding
// through a cache of the current binding, reference counts, and the enabled texture target.
#pragma once

#include "engine/graph/TextureSet.h"

#include <cstdint>
#include <string>

// CurrentTexture markers. Every negative value means "nothing cached": the next SetTex of any
// valid index binds.
constexpr int32_t ctNone = -1;           // initial, SetTex(<0), or the bound slot was released
constexpr int32_t ctAfterCallList = -5;  // a display list was called
constexpr int32_t ctListRecording = -6;  // a display list started recording
constexpr int32_t ctForeignUpload = -17; // an upload bound a record outside the set

// Every GL call goes to the current context; create textures only once it exists.
class TGLTextureSet : public TTextureSet {
  public:
    TGLTextureSet();
    // Deletes every GL texture name still held, then frees the slots.
    ~TGLTextureSet() override;

    // Registers (or finds) the slot called name, adds one reference, gives it a GL name when it
    // has none, and loads and uploads file into it. Returns the index, or the base class's
    // negative result (its error text recorded) when file does not exist. A loader failure
    // still returns the index (the slot holds the reference and its GL name).
    int32_t AddTexture(const std::string& name, std::string file, bool alpha);
    // Reloads slot index from file (alpha: RGBA, else RGB) and uploads it unless toNoUpload.
    // Nothing for index >= Count or an empty file; a failed load leaves the GL image alone.
    void LoadTexture(int32_t index, const std::string& file, bool alpha);
    // Send tex's pixels to its GL name (binding it), then free them unless toKeepData.
    // Nothing when tex holds no Data. Upload3D needs Tiles3DX and Tiles3DY of at least 1 and
    // a picture at least that many pixels each way; otherwise it refuses, records an error and
    // leaves tex as it was.
    void Upload2D(TTexture& tex);
    void Upload3D(TTexture& tex);
    // Binds slot index (any index outside the set unbinds the active target). Skipped when
    // index is already bound through the set, unless force.
    void SetTex(int32_t index, bool force);
    // SetTex of the highest slot with exactly that name; an unknown name changes nothing.
    void SetTexByName(const std::string& name, bool force);
    // Drops one reference of slot index; at zero, or when forced, deletes its GL name and
    // releases the slot. index must come from this set.
    void ReleaseTexture(int32_t index, bool force);
    // Makes GL_TEXTURE_3D (enable) or GL_TEXTURE_2D the one enabled target.
    void Set3D(bool enable, bool force);
    // glEnable / glDisable of GL_TEXTURE_2D only; Mode3D is not touched.
    void EnableTextures();
    void DisableTextures();

  private:
    // Sets tex's GL format from its bytes per pixel and binds it for an upload: through the
    // binding cache when it is one of ours, else directly (the cache then knows nothing).
    void BindForUpload(TTexture& tex);
};

// glBindTexture on GL_TEXTURE_3D when is3D, else GL_TEXTURE_2D.
void BindTexture(uint32_t glName, bool is3D);
