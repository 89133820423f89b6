// TextureNames.cpp -- every GL texture name of a set given back at once.
#include "engine/gl/TextureNames.h"

#include "engine/gl/GLTable.h"
#include "engine/gl/GLTextureSet.h"

void DeleteTextureNames(TGLTextureSet& set) {
    for (int32_t i = 0; i < set.Count; ++i) {
        TTexture& t = set.Items[i];
        if (t.GLTexture == 0) continue;
        GL.glDeleteTextures(1, &t.GLTexture);
        t.GLTexture = 0;
    }
    set.CurrentTexture = ctNone;
}
