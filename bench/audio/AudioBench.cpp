// How fast the mixer renders module music: seconds of music per CPU second, with no device.
#include "platform/audio/AudioLib.h"
#include "tests/audio/SoundFiles.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kRate = 44100;

// Renders the whole test module (about 7.7 s) per iteration, in blocks of range(0) frames.
void BM_RenderModuleMusic(benchmark::State& state) {
    const int block = static_cast<int>(state.range(0));
    const std::string path =
        (std::filesystem::temp_directory_path() / ("velmora-bench-" + std::to_string(getpid()) + ".mod"))
            .string();
    soundfiles::WriteBytes(path, soundfiles::ModBytes());
    if (!AudInit(0, kRate, 0, nullptr, nullptr)) {
        state.SkipWithError("audio library did not initialise");
        return;
    }
    const TAudHandle music =
        AudMusicLoad(false, path.c_str(), 0, 0, AUD_MUSIC_RAMP | AUD_MUSIC_PRESCAN | AUD_MUSIC_STOPBACK, 0);
    std::filesystem::remove(path);
    if (music == 0) {
        AudFree();
        state.SkipWithError("test module refused");
        return;
    }
    std::vector<float> out(static_cast<size_t>(block) * 2);
    int64_t frames = 0;
    for ([[maybe_unused]] auto _ : state) {
        AudChannelPlay(music, true);
        while (AudChannelIsActive(music)) {
            AudRenderMix(out.data(), block);
            benchmark::DoNotOptimize(out.data());
            frames += block;
        }
    }
    // A rate counter divides by the CPU time of the timed loop.
    state.counters["audio_s_per_cpu_s"] =
        benchmark::Counter(static_cast<double>(frames) / kRate, benchmark::Counter::kIsRate);
    AudFree();
}
BENCHMARK(BM_RenderModuleMusic)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
