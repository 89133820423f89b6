// FuzzAudio.cpp -- the platform's audio library opening the input as a module, a sample and a
// stream, from memory and from a file, with a little of each mixed. No output device is opened.
#include "platform/audio/AudioLib.h"
#include "engine/types/qxTypes.h"
#include "fuzz/FuzzInput.h"

#include <vector>

namespace {
// Plays channel and mixes a short stretch of it.
void Render(TAudHandle channel) {
    static std::vector<float> mix(2 * 2048);
    if (channel == 0) return;
    AudChannelPlay(channel, true);
    for (int i = 0; i < 4; ++i)
        AudRenderMix(mix.data(), 2048);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    AudInit(0, 44100, 0, nullptr, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ResetErrorForTesting();
    if (size == 0 || size > 0xFFFFFFFFu) return 0;
    const uint32_t length = static_cast<uint32_t>(size);

    TAudHandle music = AudMusicLoad(true, data, 0, length, AUD_MUSIC_RAMP | AUD_MUSIC_PRESCAN, 0);
    Render(music);
    if (music != 0) AudMusicFree(music);

    TAudHandle sample = AudSampleLoad(true, data, 0, length, 3, AUD_SAMPLE_OVER_POS);
    if (sample != 0) {
        Render(AudSampleGetChannel(sample, false));
        AudSampleFree(sample);
    }

    TAudHandle stream = AudStreamCreateFile(true, data, 0, length, 0);
    Render(stream);
    if (stream != 0) AudStreamFree(stream);

    // The file paths of the same loaders, with an offset into the file.
    const std::string path = WriteFuzzInput(data, size, ".snd");
    if (!path.empty()) {
        const uint64_t offset = data[0] < 4 ? data[0] : 0;
        music = AudMusicLoad(false, path.c_str(), offset, 0, 0, 0);
        if (music != 0) AudMusicFree(music);
        sample = AudSampleLoad(false, path.c_str(), offset, 0, 1, 0);
        if (sample != 0) AudSampleFree(sample);
        stream = AudStreamCreateFile(false, path.c_str(), offset, 0, 0);
        Render(stream);
        if (stream != 0) AudStreamFree(stream);
    }
    ResetErrorForTesting();
    return 0;
}
