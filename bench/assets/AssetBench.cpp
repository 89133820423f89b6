// Asset benchmarks: the build's generator writing a whole asset folder, and the main form
// loading it again. Runs from the build's asset folder.
#include "app/MainForm.h"
#include "engine/gl/qxGL.h"
#include "tests/support/Scenes.h"

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {
// The build's asset generator writing a whole asset folder into a fresh temporary folder.
void AssetGeneration(benchmark::State& state) {
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        char tmpl[] = "/tmp/velmora-assetgen-XXXXXX";
        if (!mkdtemp(tmpl)) {
            state.SkipWithError("no temporary folder");
            return;
        }
        // Started directly, not through a shell: the paths need no quoting.
        char* const args[] = {const_cast<char*>(VELMORA_ASSETGEN), tmpl, nullptr};
        state.ResumeTiming();
        int status = -1;
        pid_t pid = 0;
        if (posix_spawn(&pid, VELMORA_ASSETGEN, nullptr, nullptr, args, environ) == 0 &&
            waitpid(pid, &status, 0) != pid)
            status = -1;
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
    for ([[maybe_unused]] auto _ : state) {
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
