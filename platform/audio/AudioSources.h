// AudioSources.h -- the library's playable channels (sample channel, module music, file stream)
// and their decoders. Internal to the audio library: the mixer owns every object here.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// Where a loader's bytes come from: a file name or a memory block, as the loader calls take them.
struct TAudSource {
    bool fromMemory = false;
    const void* file = nullptr;
    uint64_t offset = 0;
    uint64_t length = 0; // 0: to the end (files only)
};

// Reads the whole source into out. False when it cannot be opened or read, or is empty.
bool ReadAudSource(const TAudSource& src, std::vector<char>& out);

// Decodes a WAV image into interleaved stereo floats at rate. False when refused.
bool DecodeWav(const std::vector<char>& data, uint32_t rate, std::vector<float>& pcm);

// Something that yields interleaved stereo floats at the mixer's rate.
class TAudChannelSource {
  public:
    virtual ~TAudChannelSource() = default;
    // Writes up to frames stereo frames to out; fewer means the end was reached.
    virtual int Produce(float* out, int frames) = 0;
    // Back to the first frame.
    virtual void Rewind() = 0;
};

// A channel of a loaded sample: plays the shared decoded data from its own position.
std::unique_ptr<TAudChannelSource> NewSampleSource(std::shared_ptr<const std::vector<float>> pcm);
// A tracker module rendered by libopenmpt; null when the data is not a module it reads.
// stopAtJumpBack: a backward position jump ends the piece; otherwise it plays on.
std::unique_ptr<TAudChannelSource> NewMusicSource(const std::vector<char>& data, uint32_t rate,
                                                  bool stopAtJumpBack);
// A file read by libsndfile as it plays and converted to stereo at rate; null when refused.
std::unique_ptr<TAudChannelSource> NewStreamSource(const TAudSource& src, uint32_t rate);
