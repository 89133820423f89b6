// DisplayList.cpp -- display lists and the texture references they hold.
#include "engine/gl/DisplayList.h"

#include "engine/gl/GLTable.h"
#include "engine/gl/qxGL.h"

#include <algorithm>

// Ties one GL list to the texture set: recording, replay and destruction each adjust the global
// Textures as well as GL. Textures are registered with AddTexture after BeginList, because
// BeginList empties the held set.
TDisplayList::TDisplayList(bool beginNow) {
    ListId = GL.glGenLists(1);
    if (beginNow) BeginList(false);
}

TDisplayList::~TDisplayList() {
    for (int i = int(ListTextureCount) - 1; i >= 0; --i)
        if (Textures) Textures->ReleaseTexture(ListTextures[i], false);
    GL.glDeleteLists(ListId, 1);
}

void TDisplayList::BeginList(bool execute) {
    // A bind skipped as already current would be missing from the recording, and replay would then
    // use whatever texture happened to be bound.
    if (Textures) Textures->CurrentTexture = ctListRecording;
    GL.glNewList(ListId, execute ? GL_COMPILE_AND_EXECUTE : GL_COMPILE);
    for (int i = 0; i < ListTextureCount; ++i)
        if (Textures) Textures->DropReference(ListTextures[i]);
    ListTextureCount = 0;
    ListTextures.clear();
}

void TDisplayList::EndList() {
    GL.glEndList();
}

void TDisplayList::CallList() {
    GL.glCallList(ListId);
    if (Textures) Textures->CurrentTexture = ctAfterCallList;
}

void TDisplayList::AddTexture(int32_t index, bool add) {
    if (index < 0 || !Textures) return;
    auto held = std::find(ListTextures.begin(), ListTextures.end(), index);
    if (add) {
        // Holding an index once keeps one AddReference matched by one later drop or release.
        if (held != ListTextures.end() || index >= Textures->Count) return;
        Textures->AddReference(index);
        ListTextures.push_back(index);
        ++ListTextureCount;
        return;
    }
    if (held == ListTextures.end()) return;
    Textures->DropReference(index);
    *held = ListTextures.back();
    ListTextures.pop_back();
    --ListTextureCount;
}
