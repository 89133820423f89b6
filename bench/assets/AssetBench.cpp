// Asset benchmarks: the build's generator writing a whole asset folder, and the main form
// loading it again. Runs from the build's asset folder.
#include "app/MainForm.h"
#include "engine/gl/qxGL.h"
#include "tests/support/Scenes.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {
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
    ResetForRun();
    auto form = MakeForm();
    Frame(*form);
    for (auto _ : state) {
        form->LoadAssets();
        GL.glFinish();
    }
    form->Close();
}
BENCHMARK(AssetLoading)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
} // namespace

int main(int argc, char** argv) {
    StartFrameProgram(VELMORA_BUILD_DIR "/assets");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
