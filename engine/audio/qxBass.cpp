// qxBass.cpp -- the sound module's start-up: the audio library's version check.
#include "engine/audio/qxBass.h"

#include "platform/audio/AudioLib.h"

bool VersionOK = false;

void CheckBassVersion() {
    VersionOK = ((AudGetVersion() >> 16) & 0xFFFF) == 0x0204;
}

namespace {
// The library's version answer needs no set-up of its own, so this may run before main.
[[maybe_unused]] const bool VersionChecked = (CheckBassVersion(), true);
} // namespace
