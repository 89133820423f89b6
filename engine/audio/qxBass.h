// qxBass.h -- the engine's sound module: the audio engine with its sounds and listener.
#pragma once

#include "engine/audio/BassEngine.h"
#include "engine/audio/BassSound.h"
#include "engine/audio/QXSoundListener.h"
