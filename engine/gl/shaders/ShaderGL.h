// ShaderGL.h -- the GL table served by a layer of our own over a GL 3.3 core or GL ES 3.0
// context: it keeps the fixed-function state the engine sets and draws it through shaders.
#pragma once

#include "engine/gl/GLTable.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// With a 3.3 core or ES 3.0 context current, fills every entry of table (GL, GLU and the
// optional ones the layer serves) with the layer's own. Returns false, with the reason in
// *problem ("ShaderGL: " and what failed), when the context lacks a version or entry point the
// layer needs or one of its programs fails to build; table is then left as it was. The layer
// keeps no pointer to table. A layer installed before is replaced without a GL call
// (RemoveShaderGL frees its objects while its context is current).
// A draw whose program does not build (one WarmShaderPrograms did not make) draws nothing,
// records GL_INVALID_OPERATION and the error text "[ShaderGL] The fragment shader of program
// 0x... does not compile (the compiler's log is on standard error)" or "[ShaderGL] Program
// 0x... does not link (...)", the log on standard error once.
// A call the layer does not serve records GL_INVALID_OPERATION and is kept for
// TakeUnservedShaderGLCalls; in builds without NDEBUG it also names itself once on standard
// error and records the error text "[ShaderGL] <call> is not served by the shader path".
bool InstallShaderGL(TGLTable& table, std::string* problem);

// Frees the layer's GL objects (its context must still be current) and forgets its state. The
// entries it filled then do nothing and return zero.
void RemoveShaderGL();

bool ShaderGLInstalled();

// What the layer has asked of its driver since it was installed: for tests and benchmarks.
struct TShaderGLCounts {
    uint64_t Draws = 0;           // glDrawArrays calls
    uint64_t ProgramSwitches = 0; // glUseProgram calls
    uint64_t MatrixUploads = 0;   // programs given new matrices
};
TShaderGLCounts ShaderGLCounts();

// The keys of the programs the layer has built so far (each a combination of the features a
// draw had on). Handed back to WarmShaderPrograms at loading, on a later run or after a
// scene has been drawn once, they make every program before the first frame needs it.
std::vector<uint64_t> ShaderProgramKeys();
// The keys of the feature combinations the engine's own state switches make (texture none,
// 2D or 3D of RGB or RGBA, alpha test off or GL_GREATER, lighting off or with lights 0 (placed)
// and 1 (directional),
// colour material and GL_NORMALIZE in single or separate specular colour; unlit 2D textures
// under a texture matrix; and the pixel rectangle of the error screen), for building them all
// while loading.
std::vector<uint64_t> EngineShaderKeys();
// Builds the programs of keys now; false (with the reason, as InstallShaderGL gives it) when one
// fails or no layer is in.
bool WarmShaderPrograms(const std::vector<uint64_t>& keys, std::string* problem = nullptr);

// The calls the layers were given and do not serve since the last take, each once, as
// "glTexGeni" or "glBindTexture of this target (0x8513)"; taking forgets them. The drawing
// tests' fixtures fail a test that leaves any.
std::vector<std::string> TakeUnservedShaderGLCalls();

// For tests: sees each shader source before it is compiled, with its program's key and its
// stage (GL_VERTEX_SHADER or GL_FRAGMENT_SHADER), and may change it, so that a test makes a
// program fail to compile or to link on the real driver. Empty, the default: no hook.
using TShaderSourceHook = std::function<void(uint64_t key, GLenum stage, std::string& source)>;
void SetShaderSourceHookForTesting(TShaderSourceHook hook);
