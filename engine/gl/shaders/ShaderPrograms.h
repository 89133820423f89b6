// ShaderPrograms.h -- the shader layer's programs: one GLSL source, built per combination of
// the fixed-function features a draw has on (its key) and kept for the rest of the run.
#pragma once

#include "engine/gl/shaders/ShaderDriver.h"
#include "engine/gl/shaders/ShaderGL.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The features that change the program. Packed into 64 bits (Pack) for the cache.
struct TShaderKey {
    enum TTexture : uint8_t { NoTexture, Texture2D, Texture3D };
    enum TEnv : uint8_t { Modulate, Replace, Decal, Blend, Add };
    enum TBase : uint8_t { BaseRGB, BaseRGBA, BaseAlpha }; // what the texture's channels hold
    // How the channels a texture is stored with become the texel of its legacy base format
    // (luminance, alpha... are kept in one or two channels): the fragment shader reorders them,
    // as WebGL 2 has no texture swizzle. Opaque: RGB given RGBA bytes, its alpha read as one.
    enum TSwizzle : uint8_t {
        SwizzleNone,
        SwizzleLuminance,
        SwizzleLuminanceAlpha,
        SwizzleAlpha,
        SwizzleIntensity,
        SwizzleOpaque
    };
    enum TFog : uint8_t { NoFog, FogLinear, FogExp, FogExp2 };
    // The faces and material colours the vertex colour stands for, when colour material is on.
    enum TColorMaterial : uint8_t { CMOff, CMAmbient, CMDiffuse, CMSpecular, CMEmission, CMAmbientDiffuse };

    uint8_t Texture = NoTexture;
    uint8_t Env = Modulate;
    uint8_t Base = BaseRGBA;
    uint8_t Swizzle = SwizzleNone;
    uint8_t AlphaFunc = 7; // the GL_NEVER..GL_ALWAYS index; 7 (GL_ALWAYS) is no test
    uint8_t Fog = NoFog;
    bool Lighting = false;
    uint8_t Lights = 0; // bit i: GL_LIGHTi on
    // Bit i, for a light that is on: it has a position (w not 0), it is a spotlight (cutoff
    // below 180), its attenuation is not the constant 1. Each bit off drops that work from the
    // light's code, with the same arithmetic on what remains.
    uint8_t Positional = 0;
    uint8_t Spot = 0;
    uint8_t Attenuated = 0;
    bool TwoSide = false;
    bool LocalViewer = false;
    bool SeparateSpecular = false;
    uint8_t ColorMaterial = CMOff;
    uint8_t ColorMaterialFaces = 3; // bit 0 front, bit 1 back
    bool Normalize = false;
    bool Rescale = false;
    bool Flat = false;
    // Points of odd size placed on a pixel centre; set per draw, never from the state alone.
    bool PointSnap = false;
    bool TextureMatrix = false; // texturing with a texture matrix other than the identity

    uint64_t Pack() const;
    static TShaderKey Unpack(uint64_t packed);
};

// A built program and where its uniforms are; Serial holds, per uniform group, the state
// serial last uploaded (so that a group is sent again only when it changed).
struct TShaderProgram {
    GLuint Name = 0;
    enum TUniform : uint8_t {
        MVP,
        ModelView,
        NormalMatrix,
        TextureMatrix,
        RescaleFactor,
        PointSize,
        Sampler,
        EnvColor,
        AlphaRef,
        FogColor,
        FogParams,
        SceneAmbient,
        LightAmbient,
        LightDiffuse,
        LightSpecular,
        LightPosition,
        LightSpot,
        LightSpotExponent,
        LightAttenuation,
        MaterialAmbient,
        MaterialDiffuse,
        MaterialSpecular,
        MaterialEmission,
        MaterialShininess,
        Inherit,
        CurrentColor,
        CurrentNormal,
        CurrentTexCoord,
        PointSnap,
        UniformCount
    };
    std::array<GLint, UniformCount> Location{};
    enum TGroup : uint8_t { Matrices, Lights, Material, Misc, GroupCount };
    std::array<uint64_t, GroupCount> Serial{};
    uint8_t LastInherit = 0; // the uInherit bits last uploaded
};

// Vertex attribute slots, the same in every program.
enum TShaderAttribute : uint8_t { AttrPosition, AttrColor, AttrNormal, AttrTexCoord, AttrOffset };

class TShaderPrograms {
  public:
    TShaderPrograms() = default;
    TShaderPrograms(const TShaderPrograms&) = delete;
    TShaderPrograms& operator=(const TShaderPrograms&) = delete;
    ~TShaderPrograms() = default;

    // es: the GLSL ES 3.00 flavour, otherwise GLSL 3.30 core.
    void Start(const TShaderDriver* driver, bool es);
    // The program for key, built on first use; null when it does not build (the compiler's or
    // linker's log then went to stderr and *problem names what failed: "the fragment shader of
    // program 0x... does not compile (...)"). A key that failed is not built again: later calls
    // give the same problem at once.
    TShaderProgram* Get(uint64_t key, std::string* problem = nullptr);
    // Deletes every program (the context must be current).
    void Clear();
    // The keys of every program built so far.
    std::vector<uint64_t> Keys() const;

    // The two sources for key, as they are compiled.
    std::string VertexSource(const TShaderKey& key) const;
    std::string FragmentSource(const TShaderKey& key) const;

  private:
    std::unique_ptr<TShaderProgram> Build(uint64_t key, std::string* problem);
    GLuint Compile(uint64_t key, GLenum type, std::string source, std::string* problem);
    std::string Header(const TShaderKey& key) const;

    const TShaderDriver* D = nullptr;
    bool ES = false;
    std::unordered_map<uint64_t, std::unique_ptr<TShaderProgram>> Programs;
    std::unordered_map<uint64_t, std::string> Failed; // the keys that did not build, and why
};
