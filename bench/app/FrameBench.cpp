// Frame time of the real main form on the software renderer (SDL offscreen, Mesa): one tick
// plus one drawn frame, at the home view, on the galaxy map, and with crowds of ships whose
// engine trails are in view; the start-up time to the first frame; generating the asset
// folder and loading it. The window is the one of a 1024-pixel-high screen (1092 x 819).
// Runs from the build's asset folder.
//
// bench_frame --shots=DIR writes the benchmarked scenes of one fixed galaxy at one fixed clock
// as PNG files into DIR instead of timing anything, so two builds can be compared picture by
// picture.
#include "app/MainForm.h"

#include "engine/extra/ParticleEngine.h"
#include "engine/gl/qxGL.h"
#include "game/GameUnit.h"
#include "tools/pngwriter/PNGWriter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
fs::path AssetDir() {
    return fs::path(VELMORA_BUILD_DIR) / "assets";
}

std::unique_ptr<TForm1> MakeForm() {
    SetScreenSizeForTesting(1280, 1024);
    SetMessageBoxHandler(
        [](const std::string& text) { std::fprintf(stderr, "message: %s\n", text.c_str()); });
    auto form = std::make_unique<TForm1>();
    form->Create();
    form->IntroTime = 2;
    return form;
}

void Frame(TForm1& form) {
    form.Timer1Timer();
    GL.glFinish();
}

// Fleet ships of the human player around the flagship: they keep formation with their engines
// on, so every one of them is drawn with its trail.
void AddFleet(int n) {
    if (!PlayerShip) return;
    for (int k = 0; k < n; ++k) {
        TShip* s = Game->AddShip(0,
                                 TVector2f{PlayerShip->Position.x + (k % 25) * 1.5f - 18,
                                           PlayerShip->Position.y + (k / 25) * 1.5f - 15},
                                 PlayerShip->Sector);
        if (s) s->FleetMember = true;
    }
    Keys[87] = true; // the flagship flies, the fleet follows
}

// A form whose galaxy comes from a fixed seed, so that runs time the same scene.
std::unique_ptr<TForm1> MakeFixedForm() {
    ResetErrorForTesting();
    ResetGLModuleForTesting();
    for (bool& k : Keys)
        k = false;
    SectorZoom = false;
    MapSectorX = MapSectorY = -1;
    auto form = MakeForm();
    TParticleEngine* particles = Game->ParticleEngine;
    Game->ParticleEngine = nullptr;
    RandSeed(20240611);
    Game = TGame::Create();
    Game->ParticleEngine = particles;
    for (int i = 0; i < static_cast<int>(Game->PlanetTypes.size()); ++i)
        Game->PlanetTypes[i].TextureIndex = Textures->IndexOf("planet" + std::to_string(i));
    return form;
}

void FrameHome(benchmark::State& state) {
    auto form = MakeFixedForm();
    for (int i = 0; i < 30; ++i)
        Frame(*form);
    for (auto _ : state)
        Frame(*form);
    form->Close();
}
BENCHMARK(FrameHome)->Unit(benchmark::kMillisecond)->UseRealTime();

void FrameGalaxyMap(benchmark::State& state) {
    auto form = MakeFixedForm();
    form->MapMode = true;
    SectorZoom = false;
    for (int i = 0; i < 30; ++i)
        Frame(*form);
    for (auto _ : state)
        Frame(*form);
    form->Close();
}
BENCHMARK(FrameGalaxyMap)->Unit(benchmark::kMillisecond)->UseRealTime();

void FrameShipsInView(benchmark::State& state) {
    auto form = MakeFixedForm();
    AddFleet(static_cast<int>(state.range(0)));
    for (int i = 0; i < 30; ++i)
        Frame(*form);
    for (auto _ : state)
        Frame(*form);
    state.counters["particles"] = Game && Game->ParticleEngine ? Game->ParticleEngine->ParticleCount : 0;
    Keys[87] = false;
    form->Close();
}
BENCHMARK(FrameShipsInView)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The tick alone in the same scene, to tell the game's share of a frame from the drawing's.
void TickShipsInView(benchmark::State& state) {
    auto form = MakeFixedForm();
    AddFleet(static_cast<int>(state.range(0)));
    for (int i = 0; i < 30; ++i)
        Frame(*form);
    for (auto _ : state)
        Game->Tick();
    Keys[87] = false;
    form->Close();
}
BENCHMARK(TickShipsInView)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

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

// The build's asset generator writing a whole asset folder into a fresh temporary folder.
void AssetGeneration(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        char tmpl[] = "/tmp/velmora-assetgen-XXXXXX";
        if (!mkdtemp(tmpl)) {
            state.SkipWithError("no temporary folder");
            return;
        }
        const std::string command = std::string("'") + VELMORA_ASSETGEN + "' '" + tmpl + "'";
        state.ResumeTiming();
        const int status = std::system(command.c_str());
        state.PauseTiming();
        std::error_code ec;
        fs::remove_all(tmpl, ec);
        state.ResumeTiming();
        if (status != 0) {
            state.SkipWithError("velmora-assetgen failed");
            return;
        }
    }
}
BENCHMARK(AssetGeneration)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// LoadAssets on a live form: every texture is decoded and uploaded again (the set finds the
// existing entries by name) and every model list recorded again.
void AssetLoading(benchmark::State& state) {
    ResetErrorForTesting();
    ResetGLModuleForTesting();
    auto form = MakeForm();
    Frame(*form);
    for (auto _ : state) {
        form->LoadAssets();
        GL.glFinish();
    }
    form->Close();
}
BENCHMARK(AssetLoading)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// --- Pictures for comparing builds ------------------------------------------------------------

uint32_t FixedClock() {
    return 123456;
}

bool WritePNG(const fs::path& file, int w, int h) {
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3), flipped(rgb.size());
    GL.glReadBuffer(GL_BACK);
    GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GL.glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    const size_t row = static_cast<size_t>(w) * 3;
    for (int y = 0; y < h; ++y)
        std::memcpy(&flipped[y * row], &rgb[(h - 1 - y) * row], row);
    return ::WritePNG(file.string(), w, h, flipped);
}

// Renders n frames and keeps the last one unswapped for reading.
void Frames(TForm1& form, int n) {
    for (int i = 0; i < n; ++i) {
        if (i > 0) Engine->Flip();
        form.RenderFrame();
    }
    GL.glFinish();
}

int WriteShots(const fs::path& dir) {
    fs::create_directories(dir);
    SystemTick = FixedClock;
    int failures = 0;
    auto shot = [&](TForm1& form, const char* name) {
        if (!WritePNG(dir / (std::string(name) + ".png"), form.ClientWidth(), form.ClientHeight()))
            ++failures;
    };
    {
        auto form = MakeFixedForm();
        Frames(*form, 40);
        shot(*form, "home");
        form->MapMode = true;
        SectorZoom = false;
        form->LastMouseX = form->ClientWidth() / 2;
        form->LastMouseY = form->ClientHeight() / 3;
        Frames(*form, 3);
        shot(*form, "galaxy-map");
        SectorZoom = true;
        MapSectorX = Game->ViewSector.X;
        MapSectorY = Game->ViewSector.Y;
        Frames(*form, 3);
        shot(*form, "system-map");
        form->Close();
    }
    {
        auto form = MakeFixedForm();
        AddFleet(1000);
        Frames(*form, 40);
        shot(*form, "ships-1000");
        Keys[87] = false;
        form->Close();
    }
    {
        auto form = MakeFixedForm();
        form->IntroTime = 0.4f;
        Frames(*form, 1);
        shot(*form, "logo");
        form->Close();
    }
    return failures;
}
} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::error_code ec;
    fs::current_path(AssetDir(), ec);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--shots=", 8) == 0) return WriteShots(argv[i] + 8) == 0 ? 0 : 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
