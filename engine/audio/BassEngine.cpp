// BassEngine.cpp -- device start-up and shut-down, and the engine's list of sounds.
#include "engine/audio/BassEngine.h"

#include "engine/audio/BassSound.h"
#include "engine/audio/QXSoundListener.h"
#include "engine/audio/qxBass.h"
#include "engine/types/qxTypes.h"
#include "platform/audio/AudioLib.h"

// Opens the audio device and keeps the sounds in a list whose positions serve as their indices. A
// failed start leaves Listener null, which HasError reads later; AddSound tests only the version,
// so it still adds sounds when the device did not open.
TBassEngine::TBassEngine(void* windowHandle, int32_t frequency) {
    if (!VersionOK) {
        SetError("Wrong BASS dll version!");
        return;
    }
    if (AudInit(-1, static_cast<uint32_t>(frequency > 0 ? frequency : 0), 0, windowHandle, nullptr))
        Listener = std::make_unique<TQXSoundListener>();
    else
        SetError("Error initializing BASS audio!");
}

TBassEngine::~TBassEngine() {
    // Reset by hand, since members are otherwise destroyed after this body, and so after AudFree.
    Listener.reset();
    ClearSounds();
    // Only after every sound has given back its handles.
    AudFree();
}

bool TBassEngine::HasError() const {
    return !VersionOK || !Listener;
}

TBassSound* TBassEngine::AddSound(const std::string& name, const std::string& fileName, int32_t channels) {
    if (!VersionOK) return nullptr;
    Sounds.push_back(std::make_unique<TBassSound>(fileName, channels));
    SoundCount = static_cast<int32_t>(Sounds.size());
    TBassSound* sound = Sounds.back().get();
    // The third sound added makes SoundCount 3 and gets Index 2.
    sound->Index = SoundCount - 1;
    sound->Name = name;
    return sound;
}

void TBassEngine::ClearSounds() {
    // Popping fixes the order; vector::clear does not promise last first.
    while (!Sounds.empty())
        Sounds.pop_back();
    SoundCount = 0;
}
