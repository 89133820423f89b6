// ShaderState.h -- the fixed-function state the shader layer keeps, grouped as glPushAttrib
// saves it, and the vertex every draw of the layer is made of.
#pragma once

#include "engine/gl/GLHeaders.h"

#include <array>
#include <cstdint>

using TVec4 = std::array<float, 4>;

// One vertex as the programs read it: every attribute present, from the arrays or the
// current values.
struct TShaderVertex {
    TVec4 Position{0, 0, 0, 1};
    TVec4 Color{1, 1, 1, 1};
    std::array<float, 3> Normal{0, 0, 1};
    TVec4 TexCoord{0, 0, 0, 1};
    std::array<float, 2> Offset{0, 0}; // clip-space push of a wide line's edge, times w
};

struct TShaderLight {
    TVec4 Ambient{0, 0, 0, 1};
    TVec4 Diffuse{0, 0, 0, 1};
    TVec4 Specular{0, 0, 0, 1};
    TVec4 Position{0, 0, 1, 0};                   // eye coordinates
    std::array<float, 3> SpotDirection{0, 0, -1}; // eye coordinates
    float SpotExponent = 0;
    float SpotCutoff = 180;
    std::array<float, 3> Attenuation{1, 0, 0};
};

struct TShaderMaterial {
    TVec4 Ambient{0.2F, 0.2F, 0.2F, 1};
    TVec4 Diffuse{0.8F, 0.8F, 0.8F, 1};
    TVec4 Specular{0, 0, 0, 1};
    TVec4 Emission{0, 0, 0, 1};
    float Shininess = 0;
};

// The capabilities glEnable takes that the layer knows, as indices.
enum TShaderCap : uint8_t {
    CapTexture2D,
    CapTexture3D,
    CapLighting,
    CapLight0,
    CapLight7 = CapLight0 + 7,
    CapColorMaterial,
    CapNormalize,
    CapRescaleNormal,
    CapAlphaTest,
    CapFog,
    CapBlend,
    CapDepthTest,
    CapCullFace,
    CapScissorTest,
    CapStencilTest,
    CapPolygonOffsetFill,
    CapDither,
    CapCount
};

struct TShaderServerState {
    // GL_CURRENT_BIT
    TVec4 Color{1, 1, 1, 1};
    std::array<float, 3> Normal{0, 0, 1};
    TVec4 TexCoord{0, 0, 0, 1};
    TVec4 RasterPos{0, 0, 0, 1};
    bool RasterValid = true;
    // GL_ENABLE_BIT (and the enables of the other groups)
    std::array<bool, CapCount> Enabled{};
    // GL_LIGHTING_BIT
    std::array<TShaderLight, 8> Lights{};
    std::array<TShaderMaterial, 2> Materials{};
    TVec4 SceneAmbient{0.2F, 0.2F, 0.2F, 1};
    bool LocalViewer = false;
    bool TwoSide = false;
    GLenum ColorControl = GL_SINGLE_COLOR;
    GLenum ColorMaterialFace = GL_FRONT_AND_BACK;
    GLenum ColorMaterialMode = GL_AMBIENT_AND_DIFFUSE;
    GLenum ShadeModel = GL_SMOOTH;
    // GL_COLOR_BUFFER_BIT
    GLenum AlphaFunc = GL_ALWAYS;
    float AlphaRef = 0;
    GLenum BlendSrc = GL_ONE, BlendDst = GL_ZERO, BlendEquation = GL_FUNC_ADD;
    std::array<GLboolean, 4> ColorMask{GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    TVec4 ClearColor{0, 0, 0, 0};
    GLenum DrawBuffer = GL_BACK;
    // GL_DEPTH_BUFFER_BIT
    GLenum DepthFunc = GL_LESS;
    GLboolean DepthMask = GL_TRUE;
    double ClearDepth = 1;
    // GL_POLYGON_BIT
    GLenum CullFace = GL_BACK, FrontFace = GL_CCW;
    float OffsetFactor = 0, OffsetUnits = 0;
    // GL_VIEWPORT_BIT
    std::array<GLint, 4> Viewport{0, 0, 0, 0};
    std::array<double, 2> DepthRange{0, 1};
    // GL_SCISSOR_BIT
    std::array<GLint, 4> Scissor{0, 0, 0, 0};
    // GL_STENCIL_BUFFER_BIT
    GLenum StencilFunc = GL_ALWAYS;
    GLint StencilRef = 0;
    GLuint StencilMask = ~0U;
    std::array<GLenum, 3> StencilOps{GL_KEEP, GL_KEEP, GL_KEEP};
    GLint ClearStencil = 0;
    // GL_TRANSFORM_BIT
    GLenum MatrixMode = GL_MODELVIEW;
    // GL_TEXTURE_BIT
    GLuint Bound2D = 0, Bound3D = 0;
    GLenum EnvMode = GL_MODULATE;
    TVec4 EnvColor{0, 0, 0, 0};
    // GL_FOG_BIT
    GLenum FogMode = GL_EXP;
    float FogDensity = 1, FogStart = 0, FogEnd = 1;
    TVec4 FogColor{0, 0, 0, 0};
    // GL_POINT_BIT, GL_LINE_BIT, GL_HINT_BIT
    float PointSize = 1;
    float LineWidth = 1;
    GLenum PerspectiveHint = GL_DONT_CARE;
};

struct TShaderArray {
    bool Enabled = false;
    GLint Size = 4;
    GLenum Type = GL_FLOAT;
    GLsizei Stride = 0;
    const void* Pointer = nullptr;
};

// What glPushClientAttrib saves: the arrays and the pixel-store values.
struct TShaderClientState {
    TShaderArray Vertex, Normal, TexCoord, Color;
    // GL_UNPACK_ROW_LENGTH, _SKIP_ROWS, _SKIP_PIXELS, _ALIGNMENT, then the same four of GL_PACK.
    std::array<GLint, 8> PixelStore{0, 0, 0, 4, 0, 0, 0, 4};
};
