// Renderer.cpp -- the renderer chosen for the engine's window.
#include "engine/gl/Renderer.h"

namespace {
// Holds the renderer choice for the whole process and translates it to and from its names.
TRenderer Chosen = TRenderer::Automatic;
} // namespace

void SetRenderer(TRenderer renderer) {
    Chosen = renderer;
}

TRenderer ChosenRenderer() {
    return Chosen;
}

const char* RendererName(TRenderer renderer) {
    switch (renderer) {
    case TRenderer::GL1:
        return "gl1";
    case TRenderer::Shaders:
        return "shaders";
    case TRenderer::Automatic:
        break;
    }
    // Also reached by a value outside the enum. RendererNamed does not take this word back.
    return "automatic";
}

std::optional<TRenderer> RendererNamed(std::string_view name) {
    if (name == "gl1") return TRenderer::GL1;
    if (name == "shaders") return TRenderer::Shaders;
    return std::nullopt;
}
