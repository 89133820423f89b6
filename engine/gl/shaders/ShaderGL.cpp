// ShaderGL.cpp -- the shader layer's entry: the layer made on a 3.3 core / ES 3.0 context and
// installed into a GL table, each entry forwarding to the layer's member of the same name.
#include "engine/gl/shaders/ShaderGL.h"

#include "engine/gl/shaders/ShaderLayer.h"
#include "engine/gl/shaders/ShaderPrograms.h"

#include <memory>

namespace {

std::unique_ptr<TShaderLayer> Layer;

// What an entry gives once the layer is removed: nothing (owners that free their GL names
// after the context went still call).
template <typename T> T Nothing() {
    return T();
}

#define VELMORA_SHADER_FORWARD(ret, name, params, args)                                                      \
    ret GLAPIENTRY Forward_##name params {                                                                   \
        if (!Layer) return Nothing<ret>();                                                                   \
        return Layer->name args;                                                                             \
    }
VELMORA_GL_FUNCTIONS(VELMORA_SHADER_FORWARD)
VELMORA_GLU_FUNCTIONS(VELMORA_SHADER_FORWARD)
VELMORA_GL_OPTIONAL_FUNCTIONS(VELMORA_SHADER_FORWARD)
#undef VELMORA_SHADER_FORWARD

} // namespace

bool InstallShaderGL(TGLTable& table, std::string* problem) {
    auto layer = std::make_unique<TShaderLayer>();
    std::string why;
    if (!layer->Start(&why)) {
        if (problem) *problem = why;
        return false;
    }
    // A layer installed before goes without a GL call: its names may be another context's.
    Layer = std::move(layer);
#define VELMORA_SHADER_FILL(ret, name, params, args) table.name = Forward_##name;
    VELMORA_GL_FUNCTIONS(VELMORA_SHADER_FILL)
    VELMORA_GLU_FUNCTIONS(VELMORA_SHADER_FILL)
    VELMORA_GL_OPTIONAL_FUNCTIONS(VELMORA_SHADER_FILL)
#undef VELMORA_SHADER_FILL
    return true;
}

void RemoveShaderGL() {
    if (!Layer) return;
    Layer->Stop();
    Layer.reset();
}

bool ShaderGLInstalled() {
    return Layer != nullptr;
}

TShaderGLCounts ShaderGLCounts() {
    return Layer ? Layer->Counts() : TShaderGLCounts{};
}

std::vector<uint64_t> ShaderProgramKeys() {
    return Layer ? Layer->ProgramKeys() : std::vector<uint64_t>{};
}

std::vector<uint64_t> EngineShaderKeys() {
    std::vector<uint64_t> keys;
    for (int lighting = 0; lighting < 3; ++lighting)
        for (int texture = 0; texture < 5; ++texture)
            for (const bool alpha : {false, true}) {
                TShaderKey k;
                if (texture > 0) {
                    k.Texture = texture <= 2 ? TShaderKey::Texture2D : TShaderKey::Texture3D;
                    k.Base = texture % 2 == 1 ? TShaderKey::BaseRGB : TShaderKey::BaseRGBA;
                }
                if (alpha) k.AlphaFunc = GL_GREATER - GL_NEVER;
                if (lighting > 0) {
                    k.Lighting = true;
                    k.Lights = 3;
                    k.Positional = 1;
                    k.ColorMaterial = TShaderKey::CMAmbientDiffuse;
                    k.Normalize = true;
                    k.SeparateSpecular = lighting == 2;
                }
                keys.push_back(k.Pack());
                // The warp tunnel's texture scrolls and stretches by the texture matrix.
                if (texture > 0 && texture <= 2 && lighting == 0) {
                    k.TextureMatrix = true;
                    keys.push_back(k.Pack());
                }
            }
    TShaderKey pixels;
    pixels.Texture = TShaderKey::Texture2D;
    pixels.Base = TShaderKey::BaseRGB;
    pixels.Env = TShaderKey::Replace;
    keys.push_back(pixels.Pack());
    return keys;
}

bool WarmShaderPrograms(const std::vector<uint64_t>& keys, std::string* problem) {
    return Layer && Layer->Warm(keys, problem);
}
