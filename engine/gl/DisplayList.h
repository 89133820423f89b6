// DisplayList.h -- one GL display list together with the texture-set references it holds,
// so that the textures it binds stay alive as long as the list.
#pragma once

#include <cstdint>
#include <vector>

// Works on the global Textures. The GL calls of everything drawn between BeginList and
// EndList go into the list; the render-state stack does not, so call a list under the same
// render switches it was recorded with. Not copyable.
class TDisplayList {
  public:
    // Generates the list name; beginNow starts recording at once (compile only).
    explicit TDisplayList(bool beginNow);
    // Releases every held texture (last first; each deleted when its count reaches 0), then
    // deletes the list.
    virtual ~TDisplayList();
    TDisplayList(const TDisplayList&) = delete;
    TDisplayList& operator=(const TDisplayList&) = delete;

    uint32_t ListId = 0;
    std::vector<int32_t> ListTextures; // texture-set indices held, ListTextureCount of them
    uint16_t ListTextureCount = 0;

    // Starts (re)recording; execute also runs the calls while recording. Drops the textures
    // held so far (counts decreased, nothing deleted) and forces the next SetTex to bind.
    void BeginList(bool execute);
    void EndList();
    // Runs the list; the next SetTex binds again, since the list bound textures itself.
    void CallList();
    // add: hold a reference of texture index (once per index; indices outside the set are
    // ignored). Drop: give back a held reference without deleting the texture.
    void AddTexture(int32_t index, bool add);
};
