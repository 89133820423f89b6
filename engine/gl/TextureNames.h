// TextureNames.h -- giving back every GL texture name of a texture set at once, while the GL
// context that made them is still current (before the window that owns it goes).
#pragma once

class TGLTextureSet;

// Deletes the GL name of every slot of set that holds one and forgets it (the slots, their
// names and reference counts stay; a slot used again gets a new GL name). The set's binding
// cache is cleared. The set's destructor then has nothing left to give back.
void DeleteTextureNames(TGLTextureSet& set);
