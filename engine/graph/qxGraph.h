// qxGraph -- the graphics-data module: texture set and image loaders, the bitmap font base,
// the engine base, the text helpers, and the module's shared references.
#pragma once

#include "engine/graph/BitmapFont.h"
#include "engine/graph/QXCustomEngine.h"
#include "engine/graph/QXFont.h"
#include "engine/graph/TextHelpers.h"
#include "engine/graph/TextureSet.h"

// The program's texture set, non-owning; set at start-up and cleared at shutdown by the GL
// module. The font builder adds its textures through it.
extern TTextureSet* GraphTextures;
// When on, CreateFontBitmap also writes the finished bitmap to "FontBitmap.bmp" in the
// working folder. Off.
extern bool SaveFontBitmap;
