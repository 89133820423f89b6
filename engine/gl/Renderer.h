// Renderer.h -- which implementation of the GL table draws: the system's GL 1.x driver or the
// engine's own layer over shaders (engine/gl/shaders), chosen before the engine makes its window.
#pragma once

#include <optional>
#include <string_view>

// Automatic: the GL 1.x path where the system gives a compatibility context of version 1.2 or
// later with every entry point, else the shader path. GL1 and Shaders: that path or nothing.
enum class TRenderer { Automatic, GL1, Shaders };

// The choice TQXGL::CreateGLWindow reads; Automatic until set. It outlives the engine
// (ResetGLModuleForTesting keeps it), so a test program or tool sets it once.
void SetRenderer(TRenderer renderer);
TRenderer ChosenRenderer();

// "automatic", "gl1", "shaders".
const char* RendererName(TRenderer renderer);
// The renderer a command line or the environment names ("gl1", "shaders"); none for anything
// else. "automatic" is no name a player gives: no option means it.
std::optional<TRenderer> RendererNamed(std::string_view name);
