// The instruments of the music, synthesised into 16-bit samples at 22050 Hz. Sustained
// sounds loop over exactly two seconds of a waveform whose partials are all multiples
// of 0.5 Hz, so the loop joins without a click; their attack is faded in before it.
#pragma once

#include "tools/assetgen/S3MWriter.h"

namespace assetgen {

constexpr int SynthRate = 22050;

// Each returns a sample whose note C-5 sounds at the pitch given in its comment.
TS3MSample SynthPad();    // warm detuned saw pad, C4 (261.5 Hz)
TS3MSample SynthGlass();  // hollow glassy pad, C5 (523.5 Hz)
TS3MSample SynthBass();   // round sine bass with a soft pluck, C2 (65.5 Hz)
TS3MSample SynthKick();   // soft low thump
TS3MSample SynthShaker(); // brushed noise
TS3MSample SynthRim();    // wooden tick
TS3MSample SynthLead();   // soft sine lead with vibrato, C5
TS3MSample SynthBell();   // FM bell, C5, decaying

} // namespace assetgen
