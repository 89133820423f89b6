// QXSoundListener.h -- the 3D listener the audio engine creates with the device. Its placement
// is kept for the sound code to come; no operation reads it yet. Its existence marks an
// opened device.
#pragma once

#include "engine/types/qxTypes.h"

class TQXSoundListener {
  public:
    TQXSoundListener() = default;
    TQXSoundListener(const TQXSoundListener&) = delete;
    TQXSoundListener& operator=(const TQXSoundListener&) = delete;
    virtual ~TQXSoundListener() = default;

    TVector3f Position;
    TVector3f Velocity;
    TVector3f Front;
    TVector3f Top;
};
