// qxBass.h -- the engine's sound module: the audio engine with its sounds and listener, and
// the check of the audio library's version made once at program start.
#pragma once

#include "engine/audio/BassEngine.h"
#include "engine/audio/BassSound.h"
#include "engine/audio/QXSoundListener.h"

// True when the audio library answers version 2.4 (the high 16 bits of its version are
// 0x0204). Set at program start, before main; nothing works with the library when false.
// Each system brings its own build of the audio library (platform/audio): the check keeps the
// engine from driving one that speaks another version.
extern bool VersionOK;

// Sets VersionOK from the library's version. Runs once at program start; tests that change
// the library's answer call it again.
void CheckBassVersion();
