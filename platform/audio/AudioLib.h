// AudioLib.h -- the audio library the engine's sound module talks to: one output device, a float
// mixer, module music (libopenmpt), WAV samples with several channels, streamed files (libsndfile).
#pragma once

#include <cstdint>

// Every object of the library (sample, sample channel, music, stream) is named by a non-zero
// handle; 0 always means "failed" or "none". Music and stream handles are also their channels.
using TAudHandle = uint32_t;

// Version as 0xMMmmPPPP: major in the top byte, minor in the next; this library is 2.4.
constexpr uint32_t AUD_VERSION = 0x02040000;

// AudSampleLoad flag: when every channel of the sample is busy, AudSampleGetChannel (without
// onlyNew) takes over the channel that has played longest.
constexpr uint32_t AUD_SAMPLE_OVER_POS = 0x20000;
// AudMusicLoad flags. Both are accepted and need no work here: the module player always ramps
// volume changes and always knows the length.
constexpr uint32_t AUD_MUSIC_RAMP = 0x200;
constexpr uint32_t AUD_MUSIC_PRESCAN = 0x20000;
// Without this flag a module follows its backward position jumps, so a piece that ends by
// jumping back to its start plays on as one seamless loop. With it, such a jump ends the music.
constexpr uint32_t AUD_MUSIC_STOPBACK = 0x80000;
// AudChannelSlideAttribute attribute: the channel volume, 0 (silent) .. 1 (full).
constexpr uint32_t AUD_ATTRIB_VOL = 2;

uint32_t AudGetVersion();

// Opens the output device: device -1 is the default device, 0 is "no device" (the mix is then
// only produced by AudRenderMix), anything else also opens the default device. frequency is in
// samples per second (0 picks 44100); the output is always stereo. flags, window and clsid are
// accepted for the caller's sake and ignored. The device is the default output of the driver
// named in SDL_AUDIODRIVER; when that is unset (or empty), of the first sound server or card
// SDL finds, and when none opens, a silent output that plays the mix in real time, with
// "Velmora: no sound device; playing without sound." on standard error. False when the
// library is already initialised, or the driver asked for does not start or open its device.
// The device holds 8192 frames (186 ms at 44100 Hz). The sound server shows its stream as
// "Velmora" with the stream name "Music", the icon "velmora" and the role "game".
// When the device goes away while the library plays (the sound server dies or restarts), a
// thread of the library opens the default output of the same driver again, at once and then
// every second, and the mix plays on there; in between it moves on silently in real time, and
// "Velmora: sound device lost; playing without sound until one opens." is said once on
// standard error. Of the library's calls only AudFree waits for such an open when one is under
// way (against a server that hangs, libpulse gives up after 30 s).
bool AudInit(int device, uint32_t frequency, uint32_t flags, void* window, const void* clsid);
// Closes the device and frees every sample, channel, music and stream. False when not
// initialised.
bool AudFree();

// Loaders take a file name (fromMemory false) or a memory block of length bytes (fromMemory
// true; length 0 is not allowed there). offset skips bytes at the start of a file; length 0
// means "to the end". Each returns 0 when the library is not initialised or the data is
// refused. Nothing is printed.
//
// A WAV file, converted to the mixer's rate; max (1..65535) channels may play it at once.
TAudHandle AudSampleLoad(bool fromMemory, const void* file, uint64_t offset, uint32_t length, uint32_t max,
                         uint32_t flags);
// A new channel of the sample, stopped at the start. When max channels exist already: 0 with
// onlyNew, otherwise the longest-played one when the sample has AUD_SAMPLE_OVER_POS (0 without).
TAudHandle AudSampleGetChannel(TAudHandle sample, bool onlyNew);
// Frees the sample with all its channels.
bool AudSampleFree(TAudHandle sample);

// A tracker module (.mod, .s3m, .xm, .it, .mtm and the other formats libopenmpt reads),
// played once. frequency 0 renders at the device's rate.
TAudHandle AudMusicLoad(bool fromMemory, const void* file, uint64_t offset, uint32_t length, uint32_t flags,
                        uint32_t frequency);
bool AudMusicFree(TAudHandle music);

// A sound file read while it plays (any format libsndfile reads). The file stays open until
// the stream is freed.
TAudHandle AudStreamCreateFile(bool fromMemory, const void* file, uint64_t offset, uint64_t length,
                               uint32_t flags);
bool AudStreamFree(TAudHandle stream);

// Starts (or resumes) a channel. restart rewinds it first; a channel that has played to its
// end always starts over. False for an unknown handle.
bool AudChannelPlay(TAudHandle channel, bool restart);
// Moves an attribute (only AUD_ATTRIB_VOL) of a channel to value over time milliseconds,
// linearly in mixed frames; time 0 sets it at once. A sample handle slides all its channels.
bool AudChannelSlideAttribute(TAudHandle channel, uint32_t attrib, float value, uint32_t time);

// -- Queries the engine does not need; tests, tools and benchmarks use them. --

// True while the channel is playing (started and not at its end).
bool AudChannelIsActive(TAudHandle channel);
// Frames the channel has played since its start or last rewind; -1 for an unknown handle.
int64_t AudChannelGetPosition(TAudHandle channel);
// The channel's current volume (mid-slide values included); -1 for an unknown handle.
float AudChannelGetVolume(TAudHandle channel);
// The mixer's rate; 0 when not initialised.
uint32_t AudGetFrequency();

// Mixes the next frames stereo frames into out (2 * frames floats, left then right, clipped
// to -1..1) and advances every playing channel and slide. Silence when not initialised.
void AudRenderMix(float* out, int frames);

// -- Test hooks. --

// Makes AudGetVersion answer version; 0 restores the true version.
void AudSetVersionForTesting(uint32_t version);
// With manual on, the device plays silence and leaves the mix alone, so only AudRenderMix
// advances it and a test sees every frame.
void AudSetManualMixForTesting(bool manual);
// The device's buffer in frames for the devices opened from now on; 0 restores the library's
// own. A benchmark compares buffers with it.
void AudSetDeviceFramesForTesting(uint16_t frames);
// With fails on, the keeper's thread does not start, as when memory or threads run short
// (std::thread's EAGAIN): AudInit then closes the device, says so once on standard error and
// succeeds without sound.
void AudSetKeeperFailsForTesting(bool fails);
// The output drivers AudInit tries when SDL_AUDIODRIVER names none, in SDL's form (names
// separated by commas), in place of the sound servers and cards of the machine; null restores
// those. A test makes "no sound device" (a driver that does not start, or whose device does
// not open) the same on every machine with it.
void AudSetOutputDriversForTesting(const char* drivers);
