// AudioLib.cpp -- the audio library's handles, its float mixer with per-channel volume slides,
// the SDL output device that pulls the mix on SDL's audio thread, and the keeper thread that
// opens the default output again when the device goes away.
#include "platform/audio/AudioLib.h"

#include "platform/StderrCatch.h"
#include "platform/audio/AudioSources.h"
#include "platform/audio/OutputKeeper.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace {

constexpr uint32_t kDefaultRate = 44100;
constexpr int kOutChannels = 2;
// The device's buffer, which is also what the sound server keeps queued: the music goes on
// through this long a pause of the audio thread (a busy machine, a slow disk). The game plays
// background music, which needs no low latency.
constexpr uint16_t kDeviceFrames = 8192;
// How often the keeper looks at the device, and tries to open a new one while none plays.
constexpr auto kWatchPeriod = std::chrono::milliseconds(100);
constexpr auto kRetryPeriod = std::chrono::seconds(1);
constexpr uint32_t kMaxSampleChannels = 65535;

struct TChannel {
    std::unique_ptr<TAudChannelSource> Source;
    TAudHandle Sample = 0; // owning sample, for sample channels
    bool Playing = false;
    bool Ended = false;
    int64_t Position = 0;
    float Volume = 1;
    float SlideTarget = 1;
    float SlideStep = 0;
    int64_t SlideLeft = 0; // frames until Volume reaches SlideTarget
};

struct TSample {
    std::shared_ptr<const std::vector<float>> Pcm;
    uint32_t Max = 1;
    uint32_t Flags = 0;
    std::vector<TAudHandle> Channels;
};

struct TLibrary {
    // Guards everything below; the device's callback takes it on SDL's audio thread.
    std::mutex Lock;
    bool Initialised = false;
    bool SdlAudio = false;
    SDL_AudioDeviceID Device = 0;
    uint32_t Rate = 0;
    TAudHandle NextHandle = 1;
    std::map<TAudHandle, TChannel> Channels;
    std::map<TAudHandle, TSample> Samples;
    std::vector<float> Scratch;
};

// Never destroyed: a device left open at exit may still call back while statics go away.
TLibrary& Lib() {
    static TLibrary* lib = new TLibrary;
    return *lib;
}

constinit std::atomic<uint32_t> VersionOverride{0};
constinit std::atomic<bool> ManualMix{false};
constinit std::atomic<uint16_t> DeviceFramesOverride{0};
constinit std::atomic<bool> KeeperFails{false};
// The drivers tried when SDL_AUDIODRIVER names none, in SDL's form; empty: SDL's own choice.
std::string& OutputDrivers() {
    static std::string drivers;
    return drivers;
}

TAudHandle NewHandle(TLibrary& lib) {
    while (lib.NextHandle == 0 || lib.Channels.count(lib.NextHandle) || lib.Samples.count(lib.NextHandle))
        ++lib.NextHandle;
    return lib.NextHandle++;
}

void AdvanceSlide(TChannel& ch, int64_t frames) {
    if (ch.SlideLeft <= 0) return;
    if (frames >= ch.SlideLeft) {
        ch.Volume = ch.SlideTarget;
        ch.SlideLeft = 0;
    } else {
        ch.Volume += ch.SlideStep * static_cast<float>(frames);
        ch.SlideLeft -= frames;
    }
}

// Mixes one channel into out, its volume moving frame by frame along its slide.
void MixChannel(TLibrary& lib, TChannel& ch, float* out, int frames) {
    if (!ch.Playing) {
        AdvanceSlide(ch, frames);
        return;
    }
    lib.Scratch.resize(static_cast<size_t>(frames) * kOutChannels);
    const int got = ch.Source->Produce(lib.Scratch.data(), frames);
    const float* in = lib.Scratch.data();
    for (int i = 0; i < got; ++i) {
        if (ch.SlideLeft > 0) {
            ch.Volume = --ch.SlideLeft == 0 ? ch.SlideTarget : ch.Volume + ch.SlideStep;
        }
        out[2 * i] += in[2 * i] * ch.Volume;
        out[2 * i + 1] += in[2 * i + 1] * ch.Volume;
    }
    AdvanceSlide(ch, frames - got);
    ch.Position += got;
    if (got < frames) {
        ch.Playing = false;
        ch.Ended = true;
    }
}

void RenderLocked(TLibrary& lib, float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * kOutChannels, 0.0f);
    if (!lib.Initialised) return;
    for (auto& [handle, ch] : lib.Channels)
        MixChannel(lib, ch, out, frames);
    for (size_t i = 0; i < static_cast<size_t>(frames) * kOutChannels; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void SDLCALL DeviceCallback(void*, Uint8* stream, int len) {
    auto* out = reinterpret_cast<float*>(stream);
    const int frames = len / static_cast<int>(kOutChannels * sizeof(float));
    if (ManualMix.load()) {
        std::fill(out, out + static_cast<size_t>(frames) * kOutChannels, 0.0f);
        return;
    }
    TLibrary& lib = Lib();
    std::lock_guard guard(lib.Lock);
    RenderLocked(lib, out, frames);
}

// How the stream shows in the desktop's mixer, and what per-application volume rules match:
// the game's name and the icon of its menu entry, a stream name that says what it plays, and
// the role of a game. SDL hands the names (and, to PipeWire, the role) to the sound server;
// the icon and PulseAudio's role go in the variables libpulse adds to every connection's
// properties (read on Linux only). Whatever the environment already says wins.
void NameTheStream() {
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Velmora");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Music");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "game");
    SDL_setenv("PULSE_PROP_application.icon_name", "velmora", 0);
    SDL_setenv("PULSE_PROP_media.role", "game", 0);
}

// Opens the default output of the audio driver that runs, paused. 0 when it does not open.
SDL_AudioDeviceID OpenDevice(uint32_t rate) {
    const uint16_t frames = DeviceFramesOverride.load();
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(rate);
    want.format = AUDIO_F32SYS;
    want.channels = kOutChannels;
    want.samples = frames != 0 ? frames : kDeviceFrames;
    want.callback = DeviceCallback;
    SDL_AudioSpec have{};
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

// Starts SDL's audio with drivers (SDL's form, "a,b": each in turn; null: SDL_AUDIODRIVER, or
// SDL's own choice when that is unset) and opens its default output. 0 when no driver starts
// or the device does not open; the subsystem is stopped again then.
SDL_AudioDeviceID StartOutput(const char* drivers, uint32_t rate) {
    NameTheStream();
    // Above the environment's priority, so that an empty SDL_AUDIODRIVER does not hide it.
    if (drivers) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, drivers, SDL_HINT_OVERRIDE);
    const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (drivers) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!started) return 0;
    const SDL_AudioDeviceID dev = OpenDevice(rate);
    if (dev == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return dev;
}

// The output device as a desktop program chooses it. A driver named in SDL_AUDIODRIVER is used
// or nothing is. Otherwise the sound servers and cards are tried, and when none opens (no
// sound card, no sound server) the output is SDL's silent "dummy" driver, which pulls the mix
// in real time as a device would: the game plays on without sound, and says so once. What the
// drivers print while they fail is dropped then, and passed on when one opens.
SDL_AudioDeviceID OpenOutput(uint32_t rate) {
    const char* asked = std::getenv("SDL_AUDIODRIVER");
    if (asked && *asked) return StartOutput(nullptr, rate);
    const std::string& drivers = OutputDrivers();
    SDL_AudioDeviceID dev = 0;
    const std::string probed =
        WithStderrCaught([&] { dev = StartOutput(drivers.empty() ? nullptr : drivers.c_str(), rate); });
    if (dev != 0) {
        std::fputs(probed.c_str(), stderr);
        return dev;
    }
    dev = StartOutput("dummy", rate);
    if (dev != 0) std::fputs("Velmora: no sound device; playing without sound.\n", stderr);
    return dev;
}

// The keeper of the output: a thread that looks at the device a few times a second and, once
// the device has gone (its sound server died or restarted, the card was unplugged), opens the
// default output of the same driver anew every kRetryPeriod until one opens, then plays on
// there. The device that went away pulls the mix in real time meanwhile, silently, so the
// music moves on as it would have; one line on standard error says so. The game's own calls
// never wait for an open, which may take long against a server that hangs.
struct TKeeper {
    std::mutex Lock; // guards Stop
    std::condition_variable Wake;
    bool Stop = false;
    std::thread Thread;
};

TKeeper& Keeper() {
    static TKeeper* keeper = new TKeeper;
    return *keeper;
}

void KeepOutput(SDL_AudioDeviceID device, uint32_t rate) {
    TKeeper& keeper = Keeper();
    bool told = false;
    std::chrono::steady_clock::time_point nextTry{};
    std::unique_lock lock(keeper.Lock);
    for (;;) {
        if (keeper.Wake.wait_for(lock, kWatchPeriod, [&] { return keeper.Stop; })) return;
        if (SDL_GetAudioDeviceStatus(device) != SDL_AUDIO_STOPPED) continue;
        const auto now = std::chrono::steady_clock::now();
        if (now < nextTry) continue;
        lock.unlock();
        const SDL_AudioDeviceID fresh = OpenDevice(rate);
        if (fresh == 0) {
            if (!told)
                std::fputs("Velmora: sound device lost; playing without sound until one opens.\n", stderr);
            told = true;
            nextTry = now + kRetryPeriod;
        } else {
            // Closing waits for the old device's thread, which takes the mixer's lock: not held.
            SDL_CloseAudioDevice(device);
            device = fresh;
            TLibrary& lib = Lib();
            {
                std::lock_guard guard(lib.Lock);
                lib.Device = fresh;
            }
            SDL_PauseAudioDevice(fresh, 0);
            told = false;
        }
        lock.lock();
    }
}

// False, with the system's reason, when the thread cannot start (memory or threads short).
bool StartKeeper(SDL_AudioDeviceID device, uint32_t rate, std::string& reason) {
    if (!OutputKeeperRuns()) return true;
    TKeeper& keeper = Keeper();
    keeper.Stop = false;
    try {
        if (KeeperFails.load())
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        keeper.Thread = std::thread(KeepOutput, device, rate);
    } catch (const std::system_error& e) {
        reason = e.what();
        return false;
    }
    return true;
}

// Waits for the keeper to end: at once, unless it is opening a device.
void StopKeeper() {
    TKeeper& keeper = Keeper();
    if (!keeper.Thread.joinable()) return;
    {
        std::lock_guard guard(keeper.Lock);
        keeper.Stop = true;
    }
    keeper.Wake.notify_all();
    keeper.Thread.join();
}

TAudHandle AddChannel(TLibrary& lib, std::unique_ptr<TAudChannelSource> source, TAudHandle sample) {
    const TAudHandle h = NewHandle(lib);
    TChannel& ch = lib.Channels[h];
    ch.Source = std::move(source);
    ch.Sample = sample;
    return h;
}

uint32_t CurrentRate() {
    TLibrary& lib = Lib();
    std::lock_guard guard(lib.Lock);
    return lib.Rate;
}

// Frees a music or stream channel; sample channels go only with their sample.
bool FreeStandaloneChannel(TAudHandle h) {
    std::unique_ptr<TAudChannelSource> doomed;
    TLibrary& lib = Lib();
    std::lock_guard guard(lib.Lock);
    auto it = lib.Channels.find(h);
    if (it == lib.Channels.end() || it->second.Sample != 0) return false;
    doomed = std::move(it->second.Source);
    lib.Channels.erase(it);
    return true;
}

} // namespace

uint32_t AudGetVersion() {
    const uint32_t v = VersionOverride.load();
    return v != 0 ? v : AUD_VERSION;
}

bool AudInit(int device, uint32_t frequency, uint32_t, void*, const void*) {
    TLibrary& lib = Lib();
    {
        std::lock_guard guard(lib.Lock);
        if (lib.Initialised) return false;
    }
    const uint32_t rate = frequency != 0 ? frequency : kDefaultRate;
    SDL_AudioDeviceID dev = 0;
    bool sdlAudio = false;
    if (device != 0) {
        dev = OpenOutput(rate);
        if (dev == 0) return false;
        sdlAudio = true;
    }
    {
        std::lock_guard guard(lib.Lock);
        lib.Initialised = true;
        lib.SdlAudio = sdlAudio;
        lib.Device = dev;
        lib.Rate = rate;
    }
    if (dev != 0) {
        SDL_PauseAudioDevice(dev, 0);
        std::string reason;
        if (!StartKeeper(dev, rate, reason)) {
            // No keeper, no sound: the library runs on as without a device, and the game plays.
            {
                std::lock_guard guard(lib.Lock);
                lib.Device = 0;
                lib.SdlAudio = false;
            }
            SDL_CloseAudioDevice(dev);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            std::fprintf(stderr, "Velmora: the sound cannot start (%s); playing without sound.\n",
                         reason.c_str());
        }
    }
    return true;
}

bool AudFree() {
    TLibrary& lib = Lib();
    SDL_AudioDeviceID dev = 0;
    bool sdlAudio = false;
    {
        std::lock_guard guard(lib.Lock);
        if (!lib.Initialised) return false;
        lib.Initialised = false;
    }
    // The keeper may have replaced the device until it stops.
    StopKeeper();
    {
        std::lock_guard guard(lib.Lock);
        dev = lib.Device;
        sdlAudio = lib.SdlAudio;
        lib.Device = 0;
        lib.SdlAudio = false;
    }
    // Closing waits for the audio thread, which needs the lock: never hold it here.
    if (dev != 0) SDL_CloseAudioDevice(dev);
    if (sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::map<TAudHandle, TChannel> channels;
    std::map<TAudHandle, TSample> samples;
    {
        std::lock_guard guard(lib.Lock);
        channels.swap(lib.Channels);
        samples.swap(lib.Samples);
        lib.Rate = 0;
    }
    return true;
}

TAudHandle AudSampleLoad(bool fromMemory, const void* file, uint64_t offset, uint32_t length, uint32_t max,
                         uint32_t flags) {
    const uint32_t rate = CurrentRate();
    if (rate == 0 || max < 1 || max > kMaxSampleChannels) return 0;
    std::vector<char> data;
    auto pcm = std::make_shared<std::vector<float>>();
    if (!ReadAudSource({fromMemory, file, offset, length}, data) || !DecodeWav(data, rate, *pcm)) return 0;
    TLibrary& lib = Lib();
    std::lock_guard guard(lib.Lock);
    if (!lib.Initialised || lib.Rate != rate) return 0;
    const TAudHandle h = NewHandle(lib);
    TSample& s = lib.Samples[h];
    s.Pcm = std::move(pcm);
    s.Max = max;
    s.Flags = flags;
    return h;
}

TAudHandle AudSampleGetChannel(TAudHandle sample, bool onlyNew) {
    TLibrary& lib = Lib();
    std::lock_guard guard(lib.Lock);
    auto it = lib.Samples.find(sample);
    if (it == lib.Samples.end()) return 0;
    TSample& s = it->second;
    if (s.Channels.size() < s.Max) {
        const TAudHandle h = AddChannel(lib, NewSampleSource(s.Pcm), sample);
        s.Channels.push_back(h);
        return h;
    }
    if (onlyNew || !(s.Flags & AUD_SAMPLE_OVER_POS)) return 0;
    TAudHandle longest = s.Channels.front();
    for (TAudHandle h : s.Channels)
        if (lib.Channels[h].Position > lib.Channels[longest].Position) longest = h;
    TChannel& ch = lib.Channels[longest];
    ch.Source->Rewind();
    ch.Playing = false;
    ch.Ended = false;
    ch.Position = 0;
    return longest;
}

bool AudSampleFree(TAudHandle sample) {
    std::map<TAudHandle, TChannel> doomed;
    TLibrary& lib = Lib();
    std::lock_guard guard(lib.Lock);
    auto it = lib.Samples.find(sample);
    if (it == lib.Samples.end()) return false;
    for (TAudHandle h : it->second.Channels)
        doomed.insert(lib.Channels.extract(h));
    lib.Samples.erase(it);
    return true;
}

TAudHandle AudMusicLoad(bool fromMemory, const void* file, uint64_t offset, uint32_t length, uint32_t flags,
                        uint32_t frequency) {
    const uint32_t rate = CurrentRate();
    if (rate == 0) return 0;
    std::vector<char> data;
    if (!ReadAudSource({fromMemory, file, offset, length}, data)) return 0;
    auto source = NewMusicSource(data, frequency != 0 ? frequency : rate, (flags & AUD_MUSIC_STOPBACK) != 0);
    if (!source) return 0;
    TLibrary& lib = Lib();
    std::lock_guard guard(lib.Lock);
    if (!lib.Initialised) return 0;
    return AddChannel(lib, std::move(source), 0);
}

bool AudMusicFree(TAudHandle music) {
    return FreeStandaloneChannel(music);
}

TAudHandle AudStreamCreateFile(bool fromMemory, const void* file, uint64_t offset, uint64_t length,
                               uint32_t) {
    const uint32_t rate = CurrentRate();
    if (rate == 0) return 0;
    auto source = NewStreamSource({fromMemory, file, offset, length}, rate);
    if (!source) return 0;
    TLibrary& lib = Lib();
    std::lock_guard guard(lib.Lock);
    if (!lib.Initialised) return 0;
    return AddChannel(lib, std::move(source), 0);
}

bool AudStreamFree(TAudHandle stream) {
    return FreeStandaloneChannel(stream);
}

bool AudChannelPlay(TAudHandle channel, bool restart) {
    TLibrary& lib = Lib();
    std::lock_guard guard(lib.Lock);
    auto it = lib.Channels.find(channel);
    if (it == lib.Channels.end()) return false;
    TChannel& ch = it->second;
    if (restart || ch.Ended) {
        ch.Source->Rewind();
        ch.Position = 0;
        ch.Ended = false;
    }
    ch.Playing = true;
    return true;
}

bool AudChannelSlideAttribute(TAudHandle channel, uint32_t attrib, float value, uint32_t time) {
    if (attrib != AUD_ATTRIB_VOL) return false;
    TLibrary& lib = Lib();
    std::lock_guard guard(lib.Lock);
    std::vector<TAudHandle> targets;
    if (auto s = lib.Samples.find(channel); s != lib.Samples.end())
        targets = s->second.Channels;
    else if (lib.Channels.count(channel))
        targets.push_back(channel);
    else
        return false;
    const float target = std::max(value, 0.0f);
    const int64_t frames = static_cast<int64_t>(time) * lib.Rate / 1000;
    for (TAudHandle h : targets) {
        TChannel& ch = lib.Channels[h];
        ch.SlideTarget = target;
        ch.SlideLeft = frames;
        if (frames <= 0)
            ch.Volume = target;
        else
            ch.SlideStep = (target - ch.Volume) / static_cast<float>(frames);
    }
    return true;
}

bool AudChannelIsActive(TAudHandle channel) {
    TLibrary& lib = Lib();
    std::lock_guard guard(lib.Lock);
    auto it = lib.Channels.find(channel);
    return it != lib.Channels.end() && it->second.Playing;
}

int64_t AudChannelGetPosition(TAudHandle channel) {
    TLibrary& lib = Lib();
    std::lock_guard guard(lib.Lock);
    auto it = lib.Channels.find(channel);
    return it != lib.Channels.end() ? it->second.Position : -1;
}

float AudChannelGetVolume(TAudHandle channel) {
    TLibrary& lib = Lib();
    std::lock_guard guard(lib.Lock);
    auto it = lib.Channels.find(channel);
    return it != lib.Channels.end() ? it->second.Volume : -1.0f;
}

uint32_t AudGetFrequency() {
    return CurrentRate();
}

void AudRenderMix(float* out, int frames) {
    if (frames <= 0) return;
    TLibrary& lib = Lib();
    std::lock_guard guard(lib.Lock);
    RenderLocked(lib, out, frames);
}

void AudSetVersionForTesting(uint32_t version) {
    VersionOverride.store(version);
}

void AudSetManualMixForTesting(bool manual) {
    ManualMix.store(manual);
}

void AudSetDeviceFramesForTesting(uint16_t frames) {
    DeviceFramesOverride.store(frames);
}

void AudSetKeeperFailsForTesting(bool fails) {
    KeeperFails.store(fails);
}

void AudSetOutputDriversForTesting(const char* drivers) {
    OutputDrivers() = drivers ? drivers : "";
}
