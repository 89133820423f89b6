// qxGL.cpp -- the module's one engine and texture set, alive from program start to end.
#include "engine/gl/qxGL.h"

#include "engine/graph/qxGraph.h"

#include <memory>

TQXGL* Engine = nullptr;
TGLTextureSet* Textures = nullptr;

namespace {

// The owners behind the two plain globals.
std::unique_ptr<TQXGL> EngineOwner;
std::unique_ptr<TGLTextureSet> TexturesOwner;

void StartModule() {
    EngineOwner = std::make_unique<TQXGL>();
    TexturesOwner = std::make_unique<TGLTextureSet>();
    Engine = EngineOwner.get();
    Textures = TexturesOwner.get();
    GraphTextures = Textures;
}

void EndModule() {
    TexturesOwner.reset();
    Textures = nullptr;
    GraphTextures = nullptr;
    EngineOwner.reset();
    Engine = nullptr;
}

struct TModuleLife {
    TModuleLife() { StartModule(); }
    ~TModuleLife() { EndModule(); }
} ModuleLife;

} // namespace

void ResetGLModuleForTesting() {
    EndModule();
    StartModule();
}
