// AudioSources.cpp -- decoders behind the audio library's channels: SDL's WAV reader for
// samples, libopenmpt for tracker modules, libsndfile for streamed files.
#include "platform/audio/AudioSources.h"

#include <SDL.h>
#include <libopenmpt/libopenmpt.hpp>
#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <ostream>

namespace {

constexpr int kOutChannels = 2;
// SDL's converters take at most 8 input channels.
constexpr int kMaxInChannels = 8;
// Rates a sound file may declare. Far beyond any real recording, SDL's resampler computes
// negative buffer sizes; far below, the 512 input frames it holds back to filter with come out
// as millions of frames at the mixer's rate: a 67-byte file at 1 Hz took 18 seconds to load.
constexpr int kMinInRate = 1000;
constexpr int kMaxInRate = 384000;

bool RateOk(int rate) {
    return rate >= kMinInRate && rate <= kMaxInRate;
}

uint32_t LE32(const char* p) {
    return static_cast<uint32_t>(static_cast<uint8_t>(p[0])) |
           (static_cast<uint32_t>(static_cast<uint8_t>(p[1])) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(p[2])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(p[3])) << 24);
}

// SDL's WAV reader reserves a chunk's declared length before reading it, so a header claiming
// gigabytes costs gigabytes. A chunk before the sound data that runs past the end of the file
// makes it broken (false). A data chunk declaring more than the file holds is a file cut
// short: dataField is then the offset of its length field (else 0).
bool CheckWavChunks(const std::vector<char>& data, size_t& dataField) {
    dataField = 0;
    // SDL also reads a file whose RIFF header is missing and that starts with "WAVE".
    size_t at = 0;
    if (data.size() >= 12 && std::memcmp(data.data(), "RIFF", 4) == 0 &&
        std::memcmp(data.data() + 8, "WAVE", 4) == 0)
        at = 12;
    else if (data.size() >= 4 && std::memcmp(data.data(), "WAVE", 4) == 0)
        at = 4;
    else
        return true; // not a WAV file: SDL refuses it
    while (data.size() - at >= 8) {
        const uint64_t size = LE32(data.data() + at + 4);
        const uint64_t left = data.size() - at - 8;
        if (std::memcmp(data.data() + at, "data", 4) == 0) {
            if (size > left) dataField = at + 4;
            return true;
        }
        if (size > left) return false;
        if (size + (size & 1) >= left) return true;
        at += 8 + static_cast<size_t>(size + (size & 1));
    }
    return true;
}

struct TSdlStreamDeleter {
    void operator()(SDL_AudioStream* s) const { SDL_FreeAudioStream(s); }
};
using TSdlStream = std::unique_ptr<SDL_AudioStream, TSdlStreamDeleter>;

// SDL's converter keeps the tail of its input inside the resampler's filter even after a flush,
// so the end of the data is pushed out with silence and the output cut at its true length.
class TConverter {
  public:
    TConverter(SDL_AudioFormat format, int channels, int inRate, int outRate)
        : Stream(SDL_NewAudioStream(format, static_cast<Uint8>(channels), inRate, AUDIO_F32SYS, kOutChannels,
                                    outRate)),
          Format(format), FrameBytes(SDL_AUDIO_BITSIZE(format) / 8 * channels), InRate(inRate),
          OutRate(outRate) {}
    bool Ok() const { return Stream != nullptr; }
    bool Put(const void* data, int64_t frames) {
        if (frames <= 0) return true;
        InFrames += frames;
        return SDL_AudioStreamPut(Stream.get(), data, static_cast<int>(frames * FrameBytes)) == 0;
    }
    void Finish() {
        if (Finished) return;
        Finished = true;
        std::vector<char> silence(static_cast<size_t>(InRate / 20 + 1024) * static_cast<size_t>(FrameBytes),
                                  SDL_AUDIO_ISSIGNED(Format) ? 0 : static_cast<char>(0x80));
        SDL_AudioStreamPut(Stream.get(), silence.data(), static_cast<int>(silence.size()));
        SDL_AudioStreamFlush(Stream.get());
    }
    // Frames ready to take (all that are left once finished).
    int64_t Available() const {
        return std::min<int64_t>(SDL_AudioStreamAvailable(Stream.get()) / kOutFrameBytes, Remaining());
    }
    int Get(float* out, int frames) {
        const int64_t n = std::min<int64_t>(frames, Remaining());
        if (n <= 0) return 0;
        const int got = SDL_AudioStreamGet(Stream.get(), out, static_cast<int>(n * kOutFrameBytes));
        const int64_t gotFrames = got > 0 ? got / kOutFrameBytes : 0;
        OutFrames += gotFrames;
        return static_cast<int>(gotFrames);
    }
    void Clear() {
        SDL_AudioStreamClear(Stream.get());
        InFrames = OutFrames = 0;
        Finished = false;
    }

  private:
    static constexpr int kOutFrameBytes = kOutChannels * static_cast<int>(sizeof(float));
    int64_t Remaining() const { return Finished ? InFrames * OutRate / InRate - OutFrames : INT64_MAX; }
    TSdlStream Stream;
    SDL_AudioFormat Format;
    int FrameBytes;
    int InRate, OutRate;
    int64_t InFrames = 0, OutFrames = 0;
    bool Finished = false;
};

class TSampleSource final : public TAudChannelSource {
  public:
    explicit TSampleSource(std::shared_ptr<const std::vector<float>> pcm) : Pcm(std::move(pcm)) {}
    int Produce(float* out, int frames) override {
        const size_t total = Pcm->size() / kOutChannels;
        const size_t n = std::min<size_t>(frames, total - std::min(total, Pos));
        if (n == 0) return 0; // an empty sample has no data to copy from
        std::memcpy(out, Pcm->data() + Pos * kOutChannels, n * kOutChannels * sizeof(float));
        Pos += n;
        return static_cast<int>(n);
    }
    void Rewind() override { Pos = 0; }

  private:
    std::shared_ptr<const std::vector<float>> Pcm;
    size_t Pos = 0;
};

class TMusicSource final : public TAudChannelSource {
  public:
    TMusicSource(std::unique_ptr<openmpt::module> mod, uint32_t rate)
        : Module(std::move(mod)), Rate(static_cast<int32_t>(rate)) {}
    int Produce(float* out, int frames) override {
        int done = 0;
        // The player may hand back fewer frames than asked before its end; only 0 means the end.
        while (done < frames) {
            const size_t n = Module->read_interleaved_stereo(Rate, frames - done, out + done * kOutChannels);
            if (n == 0) break;
            done += static_cast<int>(n);
        }
        return done;
    }
    void Rewind() override { Module->set_position_seconds(0.0); }

  private:
    std::unique_ptr<openmpt::module> Module;
    int32_t Rate;
};

// libsndfile reads through these callbacks, so a stream can start at an offset into a file or
// play from memory with the same code.
struct TVirtualFile {
    FILE* f = nullptr;
    const char* mem = nullptr;
    sf_count_t base = 0, len = 0, pos = 0;
    ~TVirtualFile() {
        if (f) (void)std::fclose(f); // read only: nothing is lost if closing fails
    }
};

sf_count_t VioLength(void* user) {
    return static_cast<TVirtualFile*>(user)->len;
}

sf_count_t VioSeek(sf_count_t offset, int whence, void* user) {
    auto* v = static_cast<TVirtualFile*>(user);
    sf_count_t to = offset;
    if (whence == SEEK_CUR)
        to += v->pos;
    else if (whence == SEEK_END)
        to += v->len;
    if (to < 0 || to > v->len) return -1;
    v->pos = to;
    return v->pos;
}

sf_count_t VioRead(void* ptr, sf_count_t count, void* user) {
    auto* v = static_cast<TVirtualFile*>(user);
    const sf_count_t n = std::max<sf_count_t>(0, std::min(count, v->len - v->pos));
    if (n == 0) return 0;
    sf_count_t got = n;
    if (v->mem) {
        std::memcpy(ptr, v->mem + v->base + v->pos, static_cast<size_t>(n));
    } else {
        if (std::fseek(v->f, static_cast<long>(v->base + v->pos), SEEK_SET) != 0) return 0;
        got = static_cast<sf_count_t>(std::fread(ptr, 1, static_cast<size_t>(n), v->f));
    }
    v->pos += got;
    return got;
}

sf_count_t VioWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t VioTell(void* user) {
    return static_cast<TVirtualFile*>(user)->pos;
}

class TStreamSource final : public TAudChannelSource {
  public:
    TStreamSource(std::unique_ptr<TVirtualFile> file, SNDFILE* snd, int channels,
                  std::unique_ptr<TConverter> conv)
        : File(std::move(file)), Snd(snd), Channels(channels), Conv(std::move(conv)) {}
    ~TStreamSource() override { sf_close(Snd); }

    int Produce(float* out, int frames) override {
        while (!AtEnd && Conv->Available() < frames) {
            Chunk.resize(static_cast<size_t>(kChunkFrames) * Channels);
            const sf_count_t n = sf_readf_float(Snd, Chunk.data(), kChunkFrames);
            if (n <= 0 || !Conv->Put(Chunk.data(), n)) {
                Conv->Finish();
                AtEnd = true;
            }
        }
        return Conv->Get(out, frames);
    }
    void Rewind() override {
        sf_seek(Snd, 0, SEEK_SET);
        Conv->Clear();
        AtEnd = false;
    }

  private:
    static constexpr int kChunkFrames = 1024;
    std::unique_ptr<TVirtualFile> File; // must outlive Snd, which reads through it
    SNDFILE* Snd;
    int Channels;
    std::unique_ptr<TConverter> Conv;
    std::vector<float> Chunk;
    bool AtEnd = false;
};

} // namespace

bool ReadAudSource(const TAudSource& src, std::vector<char>& out) {
    out.clear();
    if (!src.file) return false;
    if (src.fromMemory) {
        if (src.length == 0) return false;
        const char* p = static_cast<const char*>(src.file) + src.offset;
        out.assign(p, p + src.length);
        return true;
    }
    FILE* f = std::fopen(static_cast<const char*>(src.file), "rb");
    if (!f) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(f) : -1;
    ok = ok && size >= 0 && src.offset < static_cast<uint64_t>(size);
    if (ok) {
        uint64_t n = static_cast<uint64_t>(size) - src.offset;
        if (src.length != 0) n = std::min<uint64_t>(n, src.length);
        out.resize(static_cast<size_t>(n));
        ok = std::fseek(f, static_cast<long>(src.offset), SEEK_SET) == 0 &&
             std::fread(out.data(), 1, out.size(), f) == out.size();
    }
    (void)std::fclose(f); // read only: nothing is lost if closing fails
    if (!ok) out.clear();
    return ok && !out.empty();
}

bool DecodeWav(const std::vector<char>& data, uint32_t rate, std::vector<float>& pcm) {
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    // A file cut short keeps what it holds: the data chunk is declared as long as what is left.
    if (data.size() > static_cast<size_t>(INT32_MAX)) return false;
    std::vector<char> trimmed;
    const std::vector<char>* file = &data;
    size_t field = 0;
    if (!CheckWavChunks(data, field)) return false;
    if (field != 0) {
        trimmed = data;
        const auto left = static_cast<uint32_t>(data.size() - field - 4);
        for (int i = 0; i < 4; ++i)
            trimmed[field + static_cast<size_t>(i)] = static_cast<char>((left >> (8 * i)) & 0xFF);
        file = &trimmed;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(file->data(), static_cast<int>(file->size()));
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) return false;
    const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    bool ok = spec.channels >= 1 && spec.channels <= kMaxInChannels && frameBytes > 0 && RateOk(spec.freq);
    if (ok) {
        TConverter conv(spec.format, spec.channels, spec.freq, static_cast<int>(rate));
        ok = conv.Ok() && conv.Put(buf, len / frameBytes);
        if (ok) {
            conv.Finish();
            pcm.resize(static_cast<size_t>(conv.Available()) * kOutChannels);
            pcm.resize(
                static_cast<size_t>(conv.Get(pcm.data(), static_cast<int>(pcm.size() / kOutChannels))) *
                kOutChannels);
        }
    }
    SDL_FreeWAV(buf);
    return ok;
}

std::unique_ptr<TAudChannelSource> NewSampleSource(std::shared_ptr<const std::vector<float>> pcm) {
    return std::make_unique<TSampleSource>(std::move(pcm));
}

std::unique_ptr<TAudChannelSource> NewMusicSource(const std::vector<char>& data, uint32_t rate,
                                                  bool stopAtJumpBack) {
    // The player reports what it skips while loading; a damaged module simply fails to load.
    std::ostream silent(nullptr);
    try {
        auto mod = std::make_unique<openmpt::module>(data.data(), data.size(), silent);
        // The player counts a jump back to rows already played as the end of the song; to
        // follow it instead, let the song repeat.
        mod->set_repeat_count(stopAtJumpBack ? 0 : -1);
        return std::make_unique<TMusicSource>(std::move(mod), rate);
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::unique_ptr<TAudChannelSource> NewStreamSource(const TAudSource& src, uint32_t rate) {
    auto file = std::make_unique<TVirtualFile>();
    if (!src.file) return nullptr;
    if (src.fromMemory) {
        if (src.length == 0) return nullptr;
        file->mem = static_cast<const char*>(src.file);
        file->base = static_cast<sf_count_t>(src.offset);
        file->len = static_cast<sf_count_t>(src.length);
    } else {
        file->f = std::fopen(static_cast<const char*>(src.file), "rb");
        if (!file->f || std::fseek(file->f, 0, SEEK_END) != 0) return nullptr;
        const long size = std::ftell(file->f);
        if (size < 0 || src.offset >= static_cast<uint64_t>(size)) return nullptr;
        file->base = static_cast<sf_count_t>(src.offset);
        file->len = size - file->base;
        if (src.length != 0) file->len = std::min<sf_count_t>(file->len, static_cast<sf_count_t>(src.length));
    }
    SF_VIRTUAL_IO io{VioLength, VioSeek, VioRead, VioWrite, VioTell};
    SF_INFO info{};
    SNDFILE* snd = sf_open_virtual(&io, SFM_READ, &info, file.get());
    if (!snd) return nullptr;
    std::unique_ptr<TConverter> conv;
    if (info.channels >= 1 && info.channels <= kMaxInChannels && RateOk(info.samplerate))
        conv = std::make_unique<TConverter>(AUDIO_F32SYS, info.channels, info.samplerate,
                                            static_cast<int>(rate));
    if (!conv || !conv->Ok()) {
        sf_close(snd);
        return nullptr;
    }
    return std::make_unique<TStreamSource>(std::move(file), snd, info.channels, std::move(conv));
}
