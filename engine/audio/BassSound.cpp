// BassSound.cpp -- loading a sound file by kind and playing it through the audio library.
#include "engine/audio/BassSound.h"

#include "platform/audio/AudioLib.h"

#include <algorithm>

namespace {

bool IsMusicExtension(const std::string& ext) {
    return ext == ".s3m" || ext == ".mod" || ext == ".xm" || ext == ".it" || ext == ".mtm";
}

} // namespace

// A negative count gives an empty Channels, because casting it to size_t unclamped would ask for a
// huge vector. ChannelCount keeps the value as given, so later uses clamp it again.
TBassSound::TBassSound(const std::string& fileName, int32_t channels)
    : ChannelCount(channels), Channels(static_cast<size_t>(std::max(channels, 0)), 0) {
    if (!fileName.empty()) Load(fileName);
}

TBassSound::~TBassSound() {
    Unload();
}

void TBassSound::Load(const std::string& fileName) {
    // The old handle must be freed before Handle is overwritten, or nothing could release it any
    // more.
    if (Loaded) Unload();
    std::string path = fileName;
    FixPath(path);
    if (!path.empty() && !IsNonFolder(path)) {
        SetError("[BassSound] File \"" + path + "\" not found.");
        return;
    }
    const std::string ext = FileExtension(path);
    if (ext == ".wav") {
        Handle = AudSampleLoad(false, path.c_str(), 0, 0, static_cast<uint32_t>(std::max(ChannelCount, 0)),
                               AUD_SAMPLE_OVER_POS);
        for (int32_t i = 0; i < ChannelCount; ++i)
            Channels[static_cast<size_t>(i)] = AudSampleGetChannel(Handle, true);
        Kind = KindSample;
    } else {
        // Module music and streams have a single channel, whatever count the constructor was
        // given.
        ChannelCount = 1;
        Channels.assign(1, 0);
        if (IsMusicExtension(ext)) {
            Handle = AudMusicLoad(false, path.c_str(), 0, 0, AUD_MUSIC_RAMP | AUD_MUSIC_PRESCAN, 0);
            Kind = KindMusic;
        } else {
            Handle = AudStreamCreateFile(false, path.c_str(), 0, 0, 0);
            Kind = KindStream;
        }
        // The handle itself serves as the channel here, so Play and SlideVolume can go through
        // Channels for every kind.
        Channels[0] = Handle;
    }
    // A refused file leaves nothing to play; it is not an error that should stop the game.
    Loaded = Handle != 0;
}

void TBassSound::Unload() {
    // Makes a repeated call harmless, such as the destructor's after an explicit Unload.
    if (!Loaded) return;
    Loaded = false;
    Playing = false;
    switch (Kind) {
    case KindStream:
        AudStreamFree(Handle);
        break;
    case KindMusic:
        AudMusicFree(Handle);
        break;
    case KindSample:
        AudSampleFree(Handle);
        break;
    default:
        break;
    }
}

bool TBassSound::Play() {
    if (!Loaded) return false;
    bool restart = false;
    if (Kind == KindSample) {
        // Stepping round the ring takes the channel started longest ago: with 3 channels, a fourth
        // Play restarts the one the first used.
        CurrentChannel = (CurrentChannel + 1) % ChannelCount;
        restart = true;
    }
    const bool started = AudChannelPlay(Channel(), restart);
    Playing = true;
    return started;
}

uint32_t TBassSound::Channel() const {
    // Also covers an empty Channels, where even index 0 is out of range.
    if (CurrentChannel < 0 || static_cast<size_t>(CurrentChannel) >= Channels.size()) return 0;
    return Channels[static_cast<size_t>(CurrentChannel)];
}

void TBassSound::SlideVolume(int32_t time, float volume) {
    // Both fields are public and may disagree, so the smaller size bounds the loop; a negative
    // ChannelCount counts as 0.
    const size_t n = std::min(Channels.size(), static_cast<size_t>(std::max(ChannelCount, 0)));
    for (size_t i = 0; i < n; ++i)
        AudChannelSlideAttribute(Channels[i], AUD_ATTRIB_VOL, volume,
                                 static_cast<uint32_t>(std::max(time, 0)));
}
