// Frame time of the real main form on the software renderer (SDL offscreen, Mesa): one tick
// plus one drawn frame of every scene of the scene table (tests/support/Scenes.h), the crowded
// ones (a sector crowded with ships whose engine trails are in view) each against the floor of
// what it draws; the start-up time to the first frame. The window is the one of a
// 1024-pixel-high screen (1092 x 819), or for home, galaxy-map and crowd1000 also a 64 x 48 one
// where almost nothing is filled, so that the CPU side of a frame shows. Every frame benchmark
// runs on both paths side by side, its name ending in /gl1 or /shaders; the shader ones only
// where the shader path starts (else one line on standard error says why). Runs from the
// build's asset folder. The same frames' pictures, call logs and instruction counts come from
// frame_dump.
#include "app/MainForm.h"
#include "bench/app/Floor.h"
#include "bench/app/PageFaults.h"
#include "engine/gl/qxGL.h"
#include "engine/gl/shaders/ShaderGL.h"
#include "game/GameUnit.h"
#include "platform/window/GLControl.h"
#include "tests/support/CountingNew.h"
#include "tests/support/Scenes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Every operator new of the main thread is counted (tests/support/CountingNew), so a benchmark
// can report the allocations of its frames (the audio thread's, which mixes the music
// meanwhile, are not the frame's).
namespace {
// The crowded scene's timed frames: 200-259, after its setup.
constexpr int CrowdTimedFrames = 60;

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Per timed frame: operator new calls and bytes, page faults.
class TFrameCounters {
  public:
    TFrameCounters() : News(NewCount().Calls), Bytes(NewCount().Bytes), Faults(MinorFaults()) {}
    void Report(benchmark::State& state, int frames) const {
        const double n = frames > 0 ? frames : 1;
        state.counters["new/frame"] = static_cast<double>(NewCount().Calls - News) / n;
        state.counters["newKB/frame"] = static_cast<double>(NewCount().Bytes - Bytes) / 1024 / n;
        state.counters["faults/frame"] = static_cast<double>(MinorFaults() - Faults) / n;
    }

  private:
    long News, Bytes, Faults;
};

// A scene of the table (tests/support/Scenes.h), one benchmark iteration a frame from its first
// frame on.
// Sets the path up for a benchmark's runs: false (the benchmark skipped with the error text)
// when its form did not start.
bool Started(benchmark::State& state, const TSceneRun& run) {
    if (run.Started()) return true;
    state.SkipWithError(LastErrorText().c_str());
    return false;
}

void FrameScene(benchmark::State& state, const char* name, TWindowSize size, TRenderer renderer) {
    SetRenderer(renderer);
    TSceneRun run(*FindScene(name), size);
    if (!Started(state, run)) return;
    TFrameCounters counters;
    int frames = 0;
    for ([[maybe_unused]] auto _ : state) {
        run.Draw();
        ++frames;
    }
    counters.Report(state, frames);
}

// The crowded scene, frames 200-259 (one benchmark iteration each), each timed frame followed by
// an untimed replay of the floor captured from frame 189: frame_ms, floor_ms and frame/floor
// are means over the 60 frames, measured side by side so the machine's load weighs on both.
void FrameCrowd(benchmark::State& state, const char* name, TWindowSize size, TRenderer renderer) {
    // The floor from frame 189, the last of the scene's recorded settling frames; its first
    // replay (the GL compiles what it uses) before the timed frames.
    SetRenderer(renderer);
    TFloor floor;
    TSceneRun run(*FindScene(name), size,
                  [&](TForm1& f, TRecordedFrames& frame) { floor.Capture(f, frame); });
    if (!Started(state, run)) return;
    TForm1& form = run.Form();
    floor.Draw(form);
    const int first = run.FrameCount();
    double frameSeconds = 0, floorSeconds = 0;
    int frames = 0;
    TFrameCounters counters;
    for ([[maybe_unused]] auto _ : state) {
        run.Hold();
        const auto t0 = std::chrono::steady_clock::now();
        Frame(form);
        const auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        const auto f0 = std::chrono::steady_clock::now();
        floor.Draw(form);
        const auto f1 = std::chrono::steady_clock::now();
        state.ResumeTiming();
        frameSeconds += Seconds(t0, t1);
        floorSeconds += Seconds(f0, f1);
        ++frames;
    }
    counters.Report(state, frames);
    state.counters["frame_ms"] = frameSeconds * 1000 / frames;
    state.counters["floor_ms"] = floorSeconds * 1000 / frames;
    state.counters["frame/floor"] = floorSeconds > 0 ? frameSeconds / floorSeconds : 0;
    state.counters["particles"] = ParticleCount();
    state.counters["ships_in_view"] = static_cast<double>(form.ShipsInView.size());
    state.counters["floor_quads"] = static_cast<double>(floor.Quads);
    state.SetLabel("frames " + std::to_string(first) + "-" + std::to_string(first + frames - 1));
}
// The tick alone in the crowded scene, to tell the game's share of a frame from the drawing's.
void TickCrowd(benchmark::State& state) {
    TSceneRun run(*FindScene("crowd" + std::to_string(state.range(0))), TWindowSize::Small);
    for ([[maybe_unused]] auto _ : state) {
        run.Hold();
        Game->Tick();
    }
}
BENCHMARK(TickCrowd)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void StartupToFirstFrame(benchmark::State& state, TRenderer renderer) {
    SetRenderer(renderer);
    for ([[maybe_unused]] auto _ : state) {
        ResetForRun();
        auto form = MakeForm();
        if (!Game) {
            state.SkipWithError(LastErrorText().c_str());
            form->Close();
            break;
        }
        Frame(*form);
        form->Close();
    }
}

// Whether the shader path starts here: a context for it on a hidden window of its own and the
// layer installed into a table of its own, then removed. Why not, when not, in why.
bool ShaderPathStarts(std::string& why) {
    try {
        THostWindow window("shader path", 64, 48);
        std::unique_ptr<TGLControl> control;
        try {
            control = std::make_unique<TGLControl>(window, TGLContextKind::Core33);
        } catch (const std::runtime_error&) {
            control = std::make_unique<TGLControl>(window, TGLContextKind::ES30);
        }
        if (!control->MakeCurrent()) throw std::runtime_error(TGLControl::LastError());
        TGLTable table;
        if (!InstallShaderGL(table, &why)) return false;
        RemoveShaderGL();
        return true;
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
}

// One benchmark of one path, its body a function of the state.
class TPathBenchmark : public benchmark::internal::Benchmark {
  public:
    TPathBenchmark(const std::string& name, std::function<void(benchmark::State&)> body)
        : Benchmark(name.c_str()), Body(std::move(body)) {}
    void Run(benchmark::State& state) override { Body(state); }

  private:
    std::function<void(benchmark::State&)> Body;
};

// Every frame benchmark on the renderer, its name ending in /renderer.
void RegisterFrames(TRenderer renderer) {
    const std::string suffix = std::string("/") + RendererName(renderer);
    auto add = [&](const std::string& name, std::function<void(benchmark::State&)> body) {
        // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks): the library owns what it registers
        benchmark::internal::Benchmark* b = benchmark::internal::RegisterBenchmarkInternal(
            new TPathBenchmark(name + suffix, std::move(body)));
        return b->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    for (const TScene& scene : Scenes()) {
        const std::string name = scene.Name;
        std::vector<TWindowSize> sizes = {TWindowSize::Full};
        if (name == "home" || name == "galaxy-map" || name == "crowd1000")
            sizes.push_back(TWindowSize::Small);
        for (TWindowSize size : sizes) {
            const std::string shown = name + (size == TWindowSize::Small ? "_64x48" : "");
            const char* sceneName = scene.Name;
            if (scene.DumpAfter > 0)
                add("FrameCrowd/" + shown, [=](benchmark::State& state) {
                    FrameCrowd(state, sceneName, size, renderer);
                })->Iterations(CrowdTimedFrames);
            else
                add("FrameScene/" + shown,
                    [=](benchmark::State& state) { FrameScene(state, sceneName, size, renderer); });
        }
    }
    add("StartupToFirstFrame", [=](benchmark::State& state) {
        StartupToFirstFrame(state, renderer);
    })->Iterations(3);
}

} // namespace

int main(int argc, char** argv) {
    CountNew(true);
    StartFrameProgram(VELMORA_BUILD_DIR "/assets");
    benchmark::Initialize(&argc, argv);
    RegisterFrames(TRenderer::GL1);
    std::string why;
    if (ShaderPathStarts(why))
        RegisterFrames(TRenderer::Shaders);
    else
        std::fprintf(stderr, "bench_frame: no /shaders benchmarks: %s\n", why.c_str());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
