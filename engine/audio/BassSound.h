// BassSound.h -- one loaded sound file: module music, a streamed file, or a sample that plays
// on several channels in turn.
#pragma once

#include "engine/types/qxTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class TBassSound {
  public:
    // The file decides the kind, by its extension in any letter case.
    static constexpr int32_t KindStream = 0; // any other extension, or none
    static constexpr int32_t KindMusic = 1;  // .s3m .mod .xm .it .mtm
    static constexpr int32_t KindSample = 2; // .wav

    // channels is how many copies of a sample may sound at once (music and streams use 1).
    // Loads fileName unless it is empty.
    TBassSound(const std::string& fileName, int32_t channels);
    TBassSound(const TBassSound&) = delete;
    TBassSound& operator=(const TBassSound&) = delete;
    virtual ~TBassSound();

    // Replaces what the sound held with fileName ('\' or '/' separators). A missing file
    // records "[BassSound] File "%s" not found."; a file the library refuses (damaged module,
    // unreadable stream) records nothing. Either way the sound stays not Loaded.
    void Load(const std::string& fileName);
    // Releases the library's handle; Channels keeps its stale values.
    void Unload();
    // Starts the sound. A sample moves on to its next channel first and restarts it, so
    // successive calls use channels 1, 2, ..., 0, 1 (always 0 with one channel); music and
    // streams carry on where they are. False when nothing is loaded or the library refuses.
    bool Play();
    // The channel last played (0 before any sample was loaded).
    uint32_t Channel() const;
    // Moves every channel's volume to volume (0..1) over time milliseconds.
    void SlideVolume(int32_t time, float volume);

    std::string Name;
    TVector3f Position;
    TVector3f Velocity;
    TVector3f Orientation{0, 1, 0};
    bool Loaded = false;
    int32_t Index = 0;
    int32_t ChannelCount = 0;
    uint32_t Handle = 0;
    int32_t Kind = KindStream;
    int32_t CurrentChannel = 0;
    std::vector<uint32_t> Channels;
    bool Playing = false;
};
