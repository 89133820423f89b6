// ShaderGL.cpp -- the shader layer's entry: not served yet.
#include "engine/gl/shaders/ShaderGL.h"

bool InstallShaderGL(TGLTable& /*table*/, std::string* problem) {
    if (problem) *problem = "the shader path is not built";
    return false;
}

void RemoveShaderGL() {}

bool ShaderGLInstalled() {
    return false;
}
