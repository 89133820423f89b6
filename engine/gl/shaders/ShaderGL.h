// ShaderGL.h -- the GL table served by a layer of our own over a GL 3.3 core or GL ES 3.0
// context: it keeps the fixed-function state the engine sets and draws it through shaders.
#pragma once

#include "engine/gl/GLTable.h"

#include <string>

// With a 3.3 core or ES 3.0 context current, fills every entry of table (GL, GLU and the
// optional ones the layer serves) with the layer's own. Returns false, with the reason in
// *problem, when the context lacks a version or entry point the layer needs or one of its
// programs fails to build; table is then left as it was.
bool InstallShaderGL(TGLTable& table, std::string* problem);

// Frees the layer's GL objects (its context must still be current) and forgets its state.
void RemoveShaderGL();

bool ShaderGLInstalled();
