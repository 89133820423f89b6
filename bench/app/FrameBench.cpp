// Frame time of the real main form on the software renderer (SDL offscreen, Mesa): one tick
// plus one drawn frame of a scene of the scene table (tests/support/Scenes.h): home, galaxy-map,
// crowd500 and crowd1000 (a sector crowded with ships whose engine trails are in view), each
// crowded one against the floor of what it draws; the start-up time to the first frame. The
// window is the one of a 1024-pixel-high screen (1092 x 819), or a 64 x 48 one where almost
// nothing is filled, so that the CPU side of a frame shows. Runs from the build's asset folder.
// The same frames' pictures, call logs and instruction counts come from frame_dump.
#include "app/MainForm.h"
#include "bench/app/Floor.h"
#include "bench/app/PageFaults.h"
#include "engine/gl/qxGL.h"
#include "game/GameUnit.h"
#include "tests/support/CountingNew.h"
#include "tests/support/Scenes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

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
void FrameScene(benchmark::State& state, const char* name, TWindowSize size) {
    TSceneRun run(*FindScene(name), size);
    TFrameCounters counters;
    int frames = 0;
    for ([[maybe_unused]] auto _ : state) {
        run.Draw();
        ++frames;
    }
    counters.Report(state, frames);
}
BENCHMARK_CAPTURE(FrameScene, home, "home", TWindowSize::Full)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(FrameScene, home_64x48, "home", TWindowSize::Small)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(FrameScene, galaxy_map, "galaxy-map", TWindowSize::Full)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(FrameScene, galaxy_map_64x48, "galaxy-map", TWindowSize::Small)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The crowded scene, frames 200-259 (one benchmark iteration each), each timed frame followed by
// an untimed replay of the floor captured from frame 189: frame_ms, floor_ms and frame/floor
// are means over the 60 frames, measured side by side so the machine's load weighs on both.
void FrameCrowd(benchmark::State& state, const char* name, TWindowSize size) {
    // The floor from frame 189, the last of the scene's recorded settling frames; its first
    // replay (the GL compiles what it uses) before the timed frames.
    TFloor floor;
    TSceneRun run(*FindScene(name), size,
                  [&](TForm1& f, TRecordedFrames& frame) { floor.Capture(f, frame); });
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
BENCHMARK_CAPTURE(FrameCrowd, 500, "crowd500", TWindowSize::Full)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(CrowdTimedFrames);
BENCHMARK_CAPTURE(FrameCrowd, 1000, "crowd1000", TWindowSize::Full)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(CrowdTimedFrames);
BENCHMARK_CAPTURE(FrameCrowd, 1000_64x48, "crowd1000", TWindowSize::Small)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(CrowdTimedFrames);

// The tick alone in the crowded scene, to tell the game's share of a frame from the drawing's.
void TickCrowd(benchmark::State& state) {
    TSceneRun run(*FindScene("crowd" + std::to_string(state.range(0))), TWindowSize::Small);
    for ([[maybe_unused]] auto _ : state) {
        run.Hold();
        Game->Tick();
    }
}
BENCHMARK(TickCrowd)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void StartupToFirstFrame(benchmark::State& state) {
    for ([[maybe_unused]] auto _ : state) {
        ResetForRun();
        auto form = MakeForm();
        Frame(*form);
        form->Close();
    }
}
BENCHMARK(StartupToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    CountNew(true);
    StartFrameProgram(VELMORA_BUILD_DIR "/assets");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
