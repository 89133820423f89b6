// qxGL.h -- the rendering engine module: the GL table, the engine, render state, display
// lists, GL textures and fonts, drawn models and their per-group lists, the layer cache, and
// the module's one engine and texture set.
#pragma once

#include "engine/gl/DisplayList.h"
#include "engine/gl/GLFont.h"
#include "engine/gl/GLModel.h"
#include "engine/gl/GLTable.h"
#include "engine/gl/GLTextureSet.h"
#include "engine/gl/GroupLists.h"
#include "engine/gl/LayerCache.h"
#include "engine/gl/QXGLEngine.h"
#include "engine/gl/RenderSettings.h"

// Created when the program starts, before any window exists, and freed at its end (the
// texture set first); the texture set also registered as GraphTextures. Never null in between.
extern TQXGL* Engine;
extern TGLTextureSet* Textures;

// Frees both and makes new ones, as at program start. For tests and tools that run several
// independent scenarios in one process; GL names still held are deleted through the current
// GL table.
void ResetGLModuleForTesting();
