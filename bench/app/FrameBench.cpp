// Frame time of the real main form on the software renderer (SDL offscreen, Mesa): one tick
// plus one drawn frame, at the home view, on the galaxy map, and with crowds of ships whose
// engine trails are in view; and the start-up time to the first frame. The window is the one
// of a 1024-pixel-high screen (1092 x 819). Runs from the build's asset folder.
#include "app/MainForm.h"

#include "engine/gl/qxGL.h"
#include "engine/extra/ParticleEngine.h"
#include "game/GameUnit.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {
std::unique_ptr<TForm1> MakeForm() {
    SetScreenSizeForTesting(1280, 1024);
    SetMessageBoxHandler([](const std::string& text) { std::fprintf(stderr, "message: %s\n", text.c_str()); });
    auto form = std::make_unique<TForm1>();
    form->Create();
    form->IntroTime = 2;
    return form;
}

void Frame(TForm1& form) {
    form.Timer1Timer();
    GL.glFinish();
}

void FrameHome(benchmark::State& state) {
    auto form = MakeForm();
    for (int i = 0; i < 30; ++i) Frame(*form);
    for (auto _ : state) Frame(*form);
    form->Close();
}
BENCHMARK(FrameHome)->Unit(benchmark::kMillisecond)->UseRealTime();

void FrameGalaxyMap(benchmark::State& state) {
    auto form = MakeForm();
    form->MapMode = true;
    SectorZoom = false;
    for (int i = 0; i < 30; ++i) Frame(*form);
    for (auto _ : state) Frame(*form);
    form->Close();
}
BENCHMARK(FrameGalaxyMap)->Unit(benchmark::kMillisecond)->UseRealTime();

// Fleet ships of the human player around the flagship: they keep formation with their engines
// on, so every one of them is drawn with its trail.
void FrameShipsInView(benchmark::State& state) {
    auto form = MakeForm();
    const int n = static_cast<int>(state.range(0));
    if (PlayerShip) {
        for (int k = 0; k < n; ++k) {
            TShip* s = Game->AddShip(0,
                                     TVector2f{PlayerShip->Position.x + (k % 25) * 1.5f - 18,
                                               PlayerShip->Position.y + (k / 25) * 1.5f - 15},
                                     PlayerShip->Sector);
            if (s) s->FleetMember = true;
        }
        Keys[87] = true;  // the flagship flies, the fleet follows
    }
    for (int i = 0; i < 30; ++i) Frame(*form);
    for (auto _ : state) Frame(*form);
    state.counters["particles"] = Game && Game->ParticleEngine ? Game->ParticleEngine->ParticleCount : 0;
    Keys[87] = false;
    form->Close();
}
BENCHMARK(FrameShipsInView)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        ResetErrorForTesting();
        ResetGLModuleForTesting();
        auto form = MakeForm();
        Frame(*form);
        form->Close();
    }
}
BENCHMARK(StartupToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::path(VELMORA_BUILD_DIR) / "assets", ec);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
