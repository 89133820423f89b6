// One run of the underrun benchmark (scripts/audio-underruns.sh runs many): plays a module on
// the library's default output, a private PulseAudio daemon with a null sink, with a device
// buffer of the given frames, for the given seconds, and prints one line of what the server
// saw: the underruns it logged, and the silent stretches (gaps) in a recording of its sink.
//   audio_underruns --module FILE --seconds S --frames N --dir DIR
// DIR holds the daemon's files and the recording. The same module rendered in-process for as
// long is checked for silent stretches of its own (music_gaps), which would be no underrun.
#include "platform/audio/AudioLib.h"
#include "tests/platform/linux/PulseDaemon.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
// A silent stretch this long (1 ms) or longer counts as a gap.
constexpr int kGapFrames = kRate / 1000;

struct TGaps {
    int Count = 0;
    int Longest = 0; // frames
};

// Gaps in a stereo stream of frames: stretches where both channels are 0 once rounded to 16
// bits, not counting silence before the first sound or after the last.
template <class Sample> TGaps FindGaps(const std::vector<Sample>& stereo, bool (*quiet)(Sample)) {
    TGaps gaps;
    const size_t frames = stereo.size() / 2;
    size_t run = 0;
    bool sounded = false;
    for (size_t i = 0; i < frames; ++i) {
        if (quiet(stereo[2 * i]) && quiet(stereo[2 * i + 1])) {
            ++run;
            continue;
        }
        if (sounded && run >= static_cast<size_t>(kGapFrames)) {
            ++gaps.Count;
            gaps.Longest = std::max(gaps.Longest, static_cast<int>(run));
        }
        sounded = true;
        run = 0;
    }
    return gaps;
}

bool QuietFloat(float v) {
    return std::fabs(v) < 0.5f / 32768.0f;
}
bool QuietShort(int16_t v) {
    return v == 0;
}

TAudHandle PlayModule(const std::string& module) {
    const TAudHandle music = AudMusicLoad(false, module.c_str(), 0, 0, AUD_MUSIC_RAMP | AUD_MUSIC_PRESCAN, 0);
    if (music != 0) AudChannelPlay(music, true);
    return music;
}

int Usage() {
    std::fputs("usage: audio_underruns --module FILE --seconds S --frames N --dir DIR\n", stderr);
    return 2;
}

int CountUnderruns(const std::string& log, size_t from) {
    int count = 0;
    for (size_t at = log.find("underrun of '", from); at != std::string::npos;
         at = log.find("underrun of '", at + 1))
        ++count;
    return count;
}

} // namespace

int main(int argc, char** argv) {
    std::string module, dir;
    double seconds = 0;
    int frames = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--module")
            module = argv[i + 1];
        else if (key == "--seconds")
            seconds = std::strtod(argv[i + 1], nullptr); // 0 for what is no number: refused below
        else if (key == "--frames")
            frames = static_cast<int>(std::strtol(argv[i + 1], nullptr, 10));
        else if (key == "--dir")
            dir = argv[i + 1];
        else
            return Usage();
    }
    if (module.empty() || dir.empty() || seconds <= 0 || frames <= 0 || frames > 65535) return Usage();
    const int total = static_cast<int>(seconds * kRate);

    // The music's own silences, rendered in-process.
    if (!AudInit(0, kRate, 0, nullptr, nullptr) || PlayModule(module) == 0) {
        std::fprintf(stderr, "audio_underruns: cannot play %s\n", module.c_str());
        return 1;
    }
    std::vector<float> rendered(static_cast<size_t>(total) * 2);
    AudRenderMix(rendered.data(), total);
    AudFree();
    const TGaps own = FindGaps(rendered, QuietFloat);
    rendered = {};

    std::filesystem::remove_all(dir);
    pulse::TDaemon daemon(dir, true);
    daemon.UseFromThisProcess();
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    std::string why;
    if (!daemon.Start(&why)) {
        std::fprintf(stderr, "audio_underruns: %s\n", why.c_str());
        return 1;
    }
    AudSetDeviceFramesForTesting(static_cast<uint16_t>(frames));
    if (!AudInit(-1, kRate, 0, nullptr, nullptr) || PlayModule(module) == 0) {
        std::fputs("audio_underruns: the library did not play on the server\n", stderr);
        return 1;
    }
    // From the moment the music is on the sink's monitor, for the given seconds.
    const std::string file = dir + "/monitor.raw";
    pulse::TChild recorder;
    daemon.StartRecording(recorder, file);
    const auto bytes = [&] {
        std::error_code ec;
        const auto size = std::filesystem::file_size(file, ec);
        return ec ? 0 : static_cast<long>(size);
    };
    for (int i = 0; i < 1500 && bytes() < kRate; ++i)
        pulse::WaitBriefly();
    const size_t logFrom = daemon.ReadLog().size();
    const long start = bytes() / 4 * 4;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const long end = bytes();
    const int underruns = CountUnderruns(daemon.ReadLog(), logFrom);
    recorder.Kill();
    AudFree();
    daemon.Kill();

    std::vector<int16_t> recorded(static_cast<size_t>(std::max(0L, end - start)) / 2);
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (f) {
        if (std::fseek(f, start, SEEK_SET) == 0)
            recorded.resize(std::fread(recorded.data(), 2, recorded.size(), f));
        else
            recorded.clear();
        (void)std::fclose(f); // read only: nothing is lost if the close fails
    }
    const TGaps gaps = FindGaps(recorded, QuietShort);
    std::printf(
        "frames=%d seconds=%.1f recorded_s=%.1f underruns=%d gaps=%d longest_gap_ms=%.1f music_gaps=%d\n",
        frames, seconds, static_cast<double>(recorded.size()) / 2 / kRate, underruns, gaps.Count,
        1000.0 * gaps.Longest / kRate, own.Count);
    return 0;
}
