// ShaderPrograms.cpp -- the layer's GLSL (one source for 3.30 core and 3.00 es, features chosen
// by #define lines from the key), building, linking and the program cache.
#include "engine/gl/shaders/ShaderPrograms.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// Per-vertex lighting as the fixed pipeline defines it, in eye coordinates.
const char* const VertexBody = R"(
in vec4 aPos;
in vec4 aColor;
in vec3 aNormal;
in vec4 aTex;
in vec2 aOffset;
vec4 inColor;
uniform mat4 uMVP;
uniform mat4 uModelView;
uniform mat3 uNormalMatrix;
uniform mat4 uTextureMatrix;
uniform float uRescale;
uniform float uPointSize;
// Bits of the attributes taken from the uniforms below instead (1 colour, 2 normal, 4 texture
// coordinate): a display list's shapes that did not set them take the current values.
uniform int uInherit;
uniform vec4 uCurrentColor;
uniform vec3 uCurrentNormal;
uniform vec4 uCurrentTexCoord;
#ifdef POINT_SNAP
// A point of odd size takes the centre of a pixel of the viewport (of this size), as points
// without smoothing are placed.
uniform vec4 uPointSnap;
#endif
VARYING out vec4 vColor;
#ifdef TWO_SIDE
VARYING out vec4 vBack;
#endif
#ifdef SEPARATE_SPECULAR
VARYING out vec3 vSpec;
#ifdef TWO_SIDE
VARYING out vec3 vSpecBack;
#endif
#endif
#ifdef TEXTURE
out vec4 vTex;
#endif
#ifdef FOG
out float vFogDepth;
#endif
#ifdef LIGHTING
uniform vec4 uSceneAmbient;
uniform vec4 uLightAmbient[8];
uniform vec4 uLightDiffuse[8];
uniform vec4 uLightSpecular[8];
uniform vec4 uLightPosition[8];
uniform vec4 uLightSpot[8];
uniform float uLightSpotExponent[8];
uniform vec3 uLightAttenuation[8];
uniform vec4 uMaterialAmbient[2];
uniform vec4 uMaterialDiffuse[2];
uniform vec4 uMaterialSpecular[2];
uniform vec4 uMaterialEmission[2];
uniform float uMaterialShininess[2];

// positional, spot, attenuated: constants in each call, so that a light's code keeps only what
// its kind needs.
void AddLight(int i, bool positional, bool spot, bool attenuated, vec3 p, vec3 n, int face, vec4 amb, vec4 dif,
              vec4 spe, inout vec3 col, inout vec3 spec) {
    vec4 lp = uLightPosition[i];
    vec3 vp;
    float att = 1.0;
    if (positional) {
        vec3 d = lp.xyz / lp.w - p;
        float dist = length(d);
        vp = d / dist;
        if (attenuated) {
            vec3 k = uLightAttenuation[i];
            att = 1.0 / (k.x + k.y * dist + k.z * dist * dist);
        }
    } else {
        vp = normalize(lp.xyz);
    }
    if (spot) {
        float sd = dot(-vp, uLightSpot[i].xyz);
        float e = uLightSpotExponent[i];
        att *= sd >= uLightSpot[i].w ? (e == 0.0 ? 1.0 : pow(max(sd, 0.0), e)) : 0.0;
    }
    vec3 c = amb.rgb * uLightAmbient[i].rgb;
    vec3 s = vec3(0.0);
    float nVp = dot(n, vp);
    if (nVp > 0.0) {
        c += nVp * dif.rgb * uLightDiffuse[i].rgb;
#ifdef LOCAL_VIEWER
        vec3 h = normalize(vp + normalize(-p));
#else
        vec3 h = normalize(vp + vec3(0.0, 0.0, 1.0));
#endif
        float nh = dot(n, h);
        float sh = uMaterialShininess[face];
        float f = sh == 0.0 ? 1.0 : (nh > 0.0 ? pow(nh, sh) : 0.0);
        s = f * spe.rgb * uLightSpecular[i].rgb;
    }
    col += att * c;
    spec += att * s;
}

// The lit colour of one face; the secondary (specular) colour in spec.
vec4 Lit(vec3 p, vec3 n, int face, out vec3 spec) {
    vec4 amb = uMaterialAmbient[face];
    vec4 dif = uMaterialDiffuse[face];
    vec4 spe = uMaterialSpecular[face];
    vec4 emi = uMaterialEmission[face];
#ifdef CM_FACE
    if (CM_FACE(face)) {
        CM_APPLY
    }
#endif
    vec3 col = emi.rgb + amb.rgb * uSceneAmbient.rgb;
    spec = vec3(0.0);
    LIGHT_CALLS
#ifndef SEPARATE_SPECULAR
    col += spec;
    spec = vec3(0.0);
#endif
    return vec4(clamp(col, 0.0, 1.0), clamp(dif.a, 0.0, 1.0));
}
#endif

void main() {
    inColor = (uInherit & 1) != 0 ? uCurrentColor : aColor;
    vec4 clip = uMVP * aPos;
    clip.xy += aOffset * clip.w;
#ifdef POINT_SNAP
    if (clip.w > 0.0) {
        // (a hair added: a point on a pixel edge must not fall back by rounding)
        vec2 window = floor((clip.xy / clip.w * 0.5 + 0.5) * uPointSnap.xy + 1.0 / 512.0) + 0.5;
        clip.xy = (window / uPointSnap.xy * 2.0 - 1.0) * clip.w;
    }
#endif
    gl_Position = clip;
    gl_PointSize = uPointSize;
#if defined(LIGHTING) || defined(FOG)
    vec4 eye = uModelView * aPos;
#endif
#ifdef LIGHTING
    vec3 p = eye.xyz / eye.w;
    vec3 n = uNormalMatrix * ((uInherit & 2) != 0 ? uCurrentNormal : aNormal);
#ifdef NORMALIZE
    n = normalize(n);
#elif defined(RESCALE)
    n *= uRescale;
#endif
    vec3 spec;
    vColor = Lit(p, n, 0, spec);
#ifdef SEPARATE_SPECULAR
    vSpec = clamp(spec, 0.0, 1.0);
#endif
#ifdef TWO_SIDE
    vBack = Lit(p, -n, 1, spec);
#ifdef SEPARATE_SPECULAR
    vSpecBack = clamp(spec, 0.0, 1.0);
#endif
#endif
#else
    vColor = clamp(inColor, 0.0, 1.0);
#endif
#ifdef TEXTURE
    vTex = (uInherit & 4) != 0 ? uCurrentTexCoord : aTex;
#ifdef TEXTURE_MATRIX
    vTex = uTextureMatrix * vTex;
#endif
#endif
#ifdef FOG
    vFogDepth = abs(eye.z);
#endif
}
)";

// The order of the steps matters. The secondary colour is added after the texture environment, so
// that a dark texel does not dim highlights; fog then covers both; the alpha test comes last and
// sees the alpha the environment left, since the steps between touch rgb only. TEXTURE_LOOKUP,
// ENV_APPLY, FOG_FACTOR and ALPHA_TEST are text that Header defines, and ALPHA_TEST serves both as
// the switch and as the condition.
const char* const FragmentBody = R"(
VARYING in vec4 vColor;
#ifdef TWO_SIDE
VARYING in vec4 vBack;
#endif
#ifdef SEPARATE_SPECULAR
VARYING in vec3 vSpec;
#ifdef TWO_SIDE
VARYING in vec3 vSpecBack;
#endif
#endif
#ifdef TEXTURE
in vec4 vTex;
uniform SAMPLER uTexture;
uniform vec4 uEnvColor;
#endif
#ifdef FOG
in float vFogDepth;
uniform vec4 uFogColor;
uniform vec3 uFogParams;
#endif
#ifdef ALPHA_TEST
uniform float uAlphaRef;
#endif
out vec4 oColor;

void main() {
    vec4 c = vColor;
#ifdef TWO_SIDE
    if (!gl_FrontFacing) c = vBack;
#endif
#ifdef TEXTURE
    vec4 t = TEXTURE_LOOKUP;
    ENV_APPLY
#endif
#ifdef SEPARATE_SPECULAR
#ifdef TWO_SIDE
    c.rgb = min(c.rgb + (gl_FrontFacing ? vSpec : vSpecBack), vec3(1.0));
#else
    c.rgb = min(c.rgb + vSpec, vec3(1.0));
#endif
#endif
#ifdef FOG
    float f = FOG_FACTOR;
    c.rgb = mix(uFogColor.rgb, c.rgb, clamp(f, 0.0, 1.0));
#endif
#ifdef ALPHA_TEST
    if (!(ALPHA_TEST)) discard;
#endif
    oColor = c;
}
)";

// Build stores the location of Uniforms[u] in Location[u], so the order here is the meaning of the
// indices into Location: uTexture, for one, is found at 6. A new uniform needs its name here and
// its index at the same position.
const char* const Uniforms[] = {"uMVP",
                                "uModelView",
                                "uNormalMatrix",
                                "uTextureMatrix",
                                "uRescale",
                                "uPointSize",
                                "uTexture",
                                "uEnvColor",
                                "uAlphaRef",
                                "uFogColor",
                                "uFogParams",
                                "uSceneAmbient",
                                "uLightAmbient",
                                "uLightDiffuse",
                                "uLightSpecular",
                                "uLightPosition",
                                "uLightSpot",
                                "uLightSpotExponent",
                                "uLightAttenuation",
                                "uMaterialAmbient",
                                "uMaterialDiffuse",
                                "uMaterialSpecular",
                                "uMaterialEmission",
                                "uMaterialShininess",
                                "uInherit",
                                "uCurrentColor",
                                "uCurrentNormal",
                                "uCurrentTexCoord",
                                "uPointSnap"};
// Catches a name or an index added on one side only; it compares counts, so two swapped names
// would pass.
static_assert(std::size(Uniforms) == TShaderProgram::UniformCount);

// The texture environment: what each mode does with the fragment colour c and the texel t,
// for each kind of texture (its base). An intensity texture blends and adds its alpha as its
// colour; decal is defined for RGB and RGBA textures only, and the GL 1.x drivers leave the
// fragment as it is on the others.
std::string EnvApply(const TShaderKey& k) {
    // Base says which channels the environment may touch, and Swizzle is needed as well because
    // intensity and luminance textures are told apart by it. The returned text works on the names
    // c and t of the fragment shader's main.
    const bool alpha = k.Base == TShaderKey::BaseAlpha, rgba = k.Base == TShaderKey::BaseRGBA;
    const bool intensity = k.Swizzle == TShaderKey::SwizzleIntensity;
    const bool colour = !intensity && k.Swizzle != TShaderKey::SwizzleLuminance &&
                        k.Swizzle != TShaderKey::SwizzleLuminanceAlpha;
    switch (k.Env) {
    case TShaderKey::Replace:
        // An alpha texture replaces alpha alone, an RGBA one all four channels, and the rest keep
        // the fragment's own alpha.
        return alpha ? "c.a = t.a;" : rgba ? "c = t;" : "c.rgb = t.rgb;";
    case TShaderKey::Decal:
        // With t.a = 0.25 an RGBA decal shows a quarter of the texel over three quarters of the
        // fragment; the fragment's alpha stays.
        return alpha || !colour ? "" : rgba ? "c.rgb = mix(c.rgb, t.rgb, t.a);" : "c.rgb = t.rgb;";
    case TShaderKey::Blend:
        // Intensity mixes all four channels, alpha included; the others mix rgb and multiply
        // alpha. That multiplication changes nothing for luminance and opaque textures, whose
        // alpha Swizzled sets to 1.0.
        return alpha       ? "c.a *= t.a;"
               : intensity ? "c = mix(c, uEnvColor, t);"
                           : "c.rgb = mix(c.rgb, uEnvColor.rgb, t.rgb); c.a *= t.a;";
    case TShaderKey::Add:
        return alpha       ? "c.a *= t.a;"
               : intensity ? "c = min(c + t, vec4(1.0));"
                           : "c.rgb = min(c.rgb + t.rgb, vec3(1.0)); c.a *= t.a;";
    // Modulate, and also what an Env value without a case of its own gets. An alpha texture needs
    // no special text here, as its swizzle supplies 1.0 for rgb.
    default:
        return "c *= t;";
    }
}

// The texel of the texture's legacy base format from the channels it is stored with.
std::string Swizzled(const std::string& texel, uint8_t swizzle) {
    // texel is a GLSL expression, not a value. Each result contains it once, so the texture is
    // read once per fragment.
    switch (swizzle) {
    case TShaderKey::SwizzleLuminance:
        return "vec4(" + texel + ".rrr, 1.0)";
    case TShaderKey::SwizzleLuminanceAlpha:
        // A two-channel texture keeps luminance in red and alpha in green.
        return texel + ".rrrg";
    case TShaderKey::SwizzleAlpha:
        return "vec4(1.0, 1.0, 1.0, " + texel + ".r)";
    case TShaderKey::SwizzleIntensity:
        return texel + ".rrrr";
    case TShaderKey::SwizzleOpaque:
        return "vec4(" + texel + ".rgb, 1.0)";
    default:
        return texel;
    }
}

const char* AlphaTest(uint8_t func) {
    static const char* const Tests[] = {
        "false",           "c.a < uAlphaRef",  "c.a == uAlphaRef", "c.a <= uAlphaRef",
        "c.a > uAlphaRef", "c.a != uAlphaRef", "c.a >= uAlphaRef", "true"};
    // The table follows the order of GL_NEVER to GL_ALWAYS, whose low three bits run from 0 to 7:
    // 4 picks the test for GL_GREATER. The mask keeps the index inside the table.
    return Tests[func & 7];
}

// Replaces the material colours colour material stands for, on the faces it covers.
std::string ColorMaterialLines(const TShaderKey& k) {
    // The faces are a bit mask over the face numbers Lit is called with, 0 for front and 1 for
    // back. A value of 2 gives 2 & 1 = 0 for the front and 2 & 2 = 2 for the back, so only the
    // back follows the vertex colour; 3 covers both.
    std::string s = "#define CM_FACE(f) ((" + std::to_string(k.ColorMaterialFaces) + " & (1 << (f))) != 0)\n";
    // A #define ends with its line, so the statements must stay on one line until the newline is
    // added at the end. They assign to Lit's local copies amb, dif, spe and emi, and read inColor,
    // which main sets before it calls Lit.
    s += "#define CM_APPLY ";
    switch (k.ColorMaterial) {
    case TShaderKey::CMAmbient:
        s += "amb = inColor;";
        break;
    case TShaderKey::CMDiffuse:
        // Lit returns dif.a as its alpha, so this choice also makes the vertex alpha the
        // fragment's; the ambient, specular and emission choices do not.
        s += "dif = inColor;";
        break;
    case TShaderKey::CMSpecular:
        s += "spe = inColor;";
        break;
    case TShaderKey::CMEmission:
        s += "emi = inColor;";
        break;
    default:
        s += "amb = inColor; dif = inColor;";
        break;
    }
    return s + "\n";
}

// The comma comes first, so that the flags can be appended straight after the light's number.
const char* Flag(uint8_t bits, int i) {
    return (bits & (1 << i)) != 0 ? ", true" : ", false";
}

std::string LightCalls(const TShaderKey& k) {
    // The macro is defined even when no light is on, because Lit uses LIGHT_CALLS whenever
    // LIGHTING is set. With Lights = 5 and Positional = 4 it holds a call for light 0 with three
    // times false, then one for light 2 whose first flag is true. The argument names must match
    // the locals of Lit.
    std::string s = "#define LIGHT_CALLS";
    for (int i = 0; i < 8; ++i)
        if (k.Lights & (1 << i))
            s += " AddLight(" + std::to_string(i) + Flag(k.Positional, i) + Flag(k.Spot, i) +
                 Flag(k.Attenuated, i) + ", p, n, face, amb, dif, spe, col, spec);";
    return s + "\n";
}

TShaderSourceHook& SourceHook() {
    // A local static is created on the first call, so the hook can be set before any cache exists.
    // One hook serves all TShaderPrograms objects.
    static TShaderSourceHook hook;
    return hook;
}

// "program 0x..." with the key in hexadecimal: what names a program in the failure texts.
std::string ProgramName(uint64_t key) {
    // A 64-bit key takes at most 16 hexadecimal digits, so 20 characters suffice and the
    // conversion cannot fail. to_chars writes no terminator, hence the string is made from the
    // range; key 255 reads "program 0xff".
    std::array<char, 20> hex{};
    const auto [end, error] = std::to_chars(hex.data(), hex.data() + hex.size(), key, 16);
    (void)error;
    return "program 0x" + std::string(hex.data(), end);
}

std::string Log(const TShaderDriver& d, GLuint object, bool program) {
    GLint length = 0;
    (program ? d.glGetProgramiv : d.glGetShaderiv)(object, GL_INFO_LOG_LENGTH, &length);
    // The length GL reports includes the terminator and is 0 when there is no log; one character
    // at least is kept so that the buffer is never empty.
    std::string log(static_cast<size_t>(length > 1 ? length : 1), '\0');
    (program ? d.glGetProgramInfoLog : d.glGetShaderInfoLog)(object, length, nullptr, log.data());
    // Cuts the text at its first null character, so that neither the terminator nor unused space
    // remains in the string.
    log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    return log;
}

} // namespace

// Puts the fields side by side in 61 of the 64 bits, the first one written ending up highest:
// Swizzle in bits 58 to 60, Flat in bit 0. Nothing is masked, so a value must fit its width; a
// Texture of 4 would reach into Env. A new field or width has to be changed in Unpack too, or keys
// no longer come back as they went in.
uint64_t TShaderKey::Pack() const {
    uint64_t v = Swizzle;
    v = v << 1 | uint64_t(TextureMatrix);
    v = v << 1 | uint64_t(PointSnap);
    v = v << 8 | Attenuated;
    v = v << 8 | Spot;
    v = v << 8 | Positional;
    v = v << 2 | Texture;
    v = v << 3 | Env;
    v = v << 2 | Base;
    v = v << 3 | AlphaFunc;
    v = v << 2 | Fog;
    v = v << 1 | uint64_t(Lighting);
    v = v << 8 | Lights;
    v = v << 1 | uint64_t(TwoSide);
    v = v << 1 | uint64_t(LocalViewer);
    v = v << 1 | uint64_t(SeparateSpecular);
    v = v << 3 | ColorMaterial;
    v = v << 2 | ColorMaterialFaces;
    v = v << 1 | uint64_t(Normalize);
    v = v << 1 | uint64_t(Rescale);
    v = v << 1 | uint64_t(Flat);
    return v;
}

TShaderKey TShaderKey::Unpack(uint64_t v) {
    TShaderKey k;
    // Takes the lowest bits and shifts them out, so the calls below must run in the reverse of
    // Pack's order with the same widths. For the low bits 11010, Flat is 0, Rescale 1, Normalize 0
    // and ColorMaterialFaces 3. A field of up to 8 bits fits the returned type.
    auto take = [&v](int bits) {
        const auto field = static_cast<uint8_t>(v & ((1U << bits) - 1));
        v >>= bits;
        return field;
    };
    k.Flat = take(1) != 0;
    k.Rescale = take(1) != 0;
    k.Normalize = take(1) != 0;
    k.ColorMaterialFaces = take(2);
    k.ColorMaterial = take(3);
    k.SeparateSpecular = take(1) != 0;
    k.LocalViewer = take(1) != 0;
    k.TwoSide = take(1) != 0;
    k.Lights = take(8);
    k.Lighting = take(1) != 0;
    k.Fog = take(2);
    k.AlphaFunc = take(3);
    k.Base = take(2);
    k.Env = take(3);
    k.Texture = take(2);
    k.Positional = take(8);
    k.Spot = take(8);
    k.Attenuated = take(8);
    k.PointSnap = take(1) != 0;
    k.TextureMatrix = take(1) != 0;
    k.Swizzle = take(3);
    return k;
}

void SetShaderSourceHookForTesting(TShaderSourceHook hook) {
    // Takes effect for shaders compiled from now on; programs already cached keep the source they
    // were built from until Clear.
    SourceHook() = std::move(hook);
}

// Has to come before Get, which calls GL through D. The table is kept by pointer, so it must stay
// alive as long as this object makes GL calls.
void TShaderPrograms::Start(const TShaderDriver* driver, bool es) {
    D = driver;
    ES = es;
}

std::string TShaderPrograms::Header(const TShaderKey& k) const {
    // The version line must open the source, so it goes ahead of the defines. The same header
    // precedes both shader bodies; their in and out declarations match because both see the same
    // switches.
    std::string s = ES ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                         "precision highp sampler2D;\nprecision highp sampler3D;\n"
                       : "#version 330 core\n";
    // Applies to the colours only: texture coordinates and fog depth are declared without VARYING
    // and stay interpolated under flat shading.
    s += k.Flat ? "#define VARYING flat\n" : "#define VARYING\n";
    if (k.PointSnap) s += "#define POINT_SNAP\n";
    if (k.Texture != TShaderKey::NoTexture) {
        s += "#define TEXTURE\n";
        const bool volume = k.Texture == TShaderKey::Texture3D;
        s += volume ? "#define SAMPLER sampler3D\n" : "#define SAMPLER sampler2D\n";
        // textureProj divides by the last component. The 2D form passes x, y, w and drops the
        // third coordinate: (2, 4, 9, 2) samples at (1, 2). The 3D form divides all three by w.
        s += "#define TEXTURE_LOOKUP " +
             Swizzled(volume ? "textureProj(uTexture, vTex)" : "textureProj(uTexture, vTex.xyw)", k.Swizzle) +
             "\n";
        s += "#define ENV_APPLY " + EnvApply(k) + "\n";
        if (k.TextureMatrix) s += "#define TEXTURE_MATRIX\n";
    }
    // Function 7 passes every fragment, so the test is left out and the shader has no discard.
    if (k.AlphaFunc != 7) s += std::string("#define ALPHA_TEST ") + AlphaTest(k.AlphaFunc) + "\n";
    if (k.Fog != TShaderKey::NoFog) {
        s += "#define FOG\n#define FOG_FACTOR ";
        // The factor is the share of the fragment's colour that remains, clamped in the shader.
        // For linear fog from 10 to 30, a depth of 15 gives (30 - 15) / (30 - 10) = 0.75. Values
        // other than linear and exp take the squared exponential.
        s += k.Fog == TShaderKey::FogLinear ? "(uFogParams.y - vFogDepth) / (uFogParams.y - uFogParams.x)"
             : k.Fog == TShaderKey::FogExp  ? "exp(-uFogParams.z * vFogDepth)"
                                            : "exp(-(uFogParams.z * vFogDepth) * (uFogParams.z * vFogDepth))";
        s += "\n";
    }
    // These switches mean something only with lighting on. With it off they add no text, yet they
    // still count in the packed key, so keys that differ in them alone give separate programs with
    // equal source.
    if (k.Lighting) {
        s += "#define LIGHTING\n";
        if (k.TwoSide) s += "#define TWO_SIDE\n";
        if (k.LocalViewer) s += "#define LOCAL_VIEWER\n";
        if (k.SeparateSpecular) s += "#define SEPARATE_SPECULAR\n";
        // When both are set, NORMALIZE wins: the vertex shader looks at RESCALE only in its #elif.
        if (k.Normalize) s += "#define NORMALIZE\n";
        if (k.Rescale) s += "#define RESCALE\n";
        // Without these lines CM_FACE stays undefined and Lit compiles without the colour material
        // block.
        if (k.ColorMaterial != TShaderKey::CMOff) s += ColorMaterialLines(k);
        s += LightCalls(k);
    }
    return s;
}

// Builds text only and makes no GL call; of the object's state it needs just the ES flag that
// Start sets. The hook has not run on this text yet.
std::string TShaderPrograms::VertexSource(const TShaderKey& key) const {
    return Header(key) + VertexBody;
}

std::string TShaderPrograms::FragmentSource(const TShaderKey& key) const {
    return Header(key) + FragmentBody;
}

// Returns a shader the caller must delete, or 0 when compiling failed, after deleting the shader
// itself. problem may be null and is written on failure only.
GLuint TShaderPrograms::Compile(uint64_t key, GLenum type, std::string source, std::string* problem) {
    if (const TShaderSourceHook& hook = SourceHook()) hook(key, type, source);
    const GLuint shader = D->glCreateShader(type);
    // The pointer is taken after the hook has run, as a change to the string could move its
    // buffer.
    const GLchar* text = source.c_str();
    D->glShaderSource(shader, 1, &text, nullptr);
    D->glCompileShader(shader);
    GLint ok = GL_FALSE;
    D->glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    const std::string what = std::string("the ") + (type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                             " shader of " + ProgramName(key);
    // The log belongs to the shader object and must be read before the deletion below.
    std::fprintf(stderr, "ShaderGL: %s does not compile:\n%s\n", what.c_str(),
                 Log(*D, shader, false).c_str());
    if (problem) *problem = what + " does not compile (the compiler's log is on standard error)";
    D->glDeleteShader(shader);
    return 0;
}

// Works from the packed key alone, so equal keys give equal source as long as ES and the hook stay
// the same. Each failure path deletes the GL objects made before it; on success the returned
// object holds the program's name, and Clear deletes the program once Get has cached it.
std::unique_ptr<TShaderProgram> TShaderPrograms::Build(uint64_t packed, std::string* problem) {
    const TShaderKey key = TShaderKey::Unpack(packed);
    const GLuint vs = Compile(packed, GL_VERTEX_SHADER, VertexSource(key), problem);
    if (!vs) return nullptr;
    const GLuint fs = Compile(packed, GL_FRAGMENT_SHADER, FragmentSource(key), problem);
    if (!fs) {
        D->glDeleteShader(vs);
        return nullptr;
    }
    const GLuint name = D->glCreateProgram();
    D->glAttachShader(name, vs);
    D->glAttachShader(name, fs);
    // The position in this list is the attribute's location, aPos 0 to aOffset 4, the same in each
    // program, so one vertex set-up fits them all. Bindings count only at the next link and so
    // come before glLinkProgram.
    const char* const attributes[] = {"aPos", "aColor", "aNormal", "aTex", "aOffset"};
    for (GLuint i = 0; i < std::size(attributes); ++i)
        D->glBindAttribLocation(name, i, attributes[i]);
    D->glLinkProgram(name);
    // GL only marks an attached shader for deletion and frees it with the program, so this is the
    // one place where both need deleting, whether or not the link succeeded.
    D->glDeleteShader(vs);
    D->glDeleteShader(fs);
    GLint ok = GL_FALSE;
    D->glGetProgramiv(name, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::fprintf(stderr, "ShaderGL: %s does not link:\n%s\n", ProgramName(packed).c_str(),
                     Log(*D, name, true).c_str());
        if (problem)
            *problem = ProgramName(packed) + " does not link (the linker's log is on standard error)";
        D->glDeleteProgram(name);
        return nullptr;
    }
    auto program = std::make_unique<TShaderProgram>();
    program->Name = name;
    // A uniform the linked program does not use, such as uFogColor without FOG, gets -1, a
    // location the glUniform calls silently ignore.
    for (size_t u = 0; u < TShaderProgram::UniformCount; ++u)
        program->Location[u] = D->glGetUniformLocation(name, Uniforms[u]);
    return program;
}

// Looks among the built programs, then among the remembered failures, and builds only when both
// miss. The cache owns the result, and the pointer holds until Clear.
TShaderProgram* TShaderPrograms::Get(uint64_t key, std::string* problem) {
    if (auto it = Programs.find(key); it != Programs.end()) return it->second.get();
    // A key that failed is not tried again before Clear, so its log is printed once and not at
    // each draw; the caller still gets the stored reason.
    if (auto it = Failed.find(key); it != Failed.end()) {
        if (problem) *problem = it->second;
        return nullptr;
    }
    std::string why;
    std::unique_ptr<TShaderProgram> program = Build(key, &why);
    if (!program) {
        if (problem) *problem = why;
        // The text is moved away here, so the copy for the caller has to be made first. why is
        // collected even when the caller passed no problem.
        Failed.emplace(key, std::move(why));
        return nullptr;
    }
    // The sampler reads unit 0, the only one the layer uses.
    D->glUseProgram(program->Name);
    // glUniform1i writes to the program in use, hence the glUseProgram before it. A new program is
    // therefore left current, whereas a cache hit changes no GL state: callers must still bind
    // what they get.
    if (program->Location[TShaderProgram::Sampler] >= 0)
        D->glUniform1i(program->Location[TShaderProgram::Sampler], 0);
    // Taken before the move, after which program is null.
    TShaderProgram* p = program.get();
    Programs.emplace(key, std::move(program));
    return p;
}

// Needs the GL context the programs were made in to be current, and leaves earlier pointers from
// Get dangling. Forgetting the failures as well lets those keys be built again.
void TShaderPrograms::Clear() {
    for (auto& [key, program] : Programs)
        D->glDeleteProgram(program->Name);
    Programs.clear();
    Failed.clear();
}

// Lists the keys that built successfully, without the failed ones. Each can go to
// TShaderKey::Unpack, or back to Get to build the same program after a Clear.
std::vector<uint64_t> TShaderPrograms::Keys() const {
    std::vector<uint64_t> keys;
    keys.reserve(Programs.size());
    for (const auto& [key, program] : Programs)
        keys.push_back(key);
    return keys;
}
