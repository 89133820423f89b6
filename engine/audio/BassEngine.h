// BassEngine.h -- the audio engine: opens the output device and owns the loaded sounds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TBassSound;
class TQXSoundListener;

class TBassEngine {
  public:
    // Opens the default output device at frequency samples per second (stereo). Never fails:
    // a wrong library version records "Wrong BASS dll version!" and opens nothing; a device
    // that does not open records "Error initializing BASS audio!". Ask HasError.
    // windowHandle is the main window's system handle (the library does not need it here).
    TBassEngine(void* windowHandle, int32_t frequency);
    TBassEngine(const TBassEngine&) = delete;
    TBassEngine& operator=(const TBassEngine&) = delete;
    // Frees the listener, then every sound (last first), then releases the library.
    virtual ~TBassEngine();

    // True when the library has the wrong version or the device did not open.
    bool HasError() const;
    // Creates a sound for fileName (see TBassSound), names it and appends it to Sounds.
    // The engine owns it. Null, with nothing changed, when the library version is wrong.
    TBassSound* AddSound(const std::string& name, const std::string& fileName, int32_t channels);
    // Frees every sound, last first.
    void ClearSounds();

    std::vector<std::unique_ptr<TBassSound>> Sounds;
    int32_t SoundCount = 0;
    // Present exactly when the device opened.
    std::unique_ptr<TQXSoundListener> Listener;
};
