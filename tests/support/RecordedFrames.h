// RecordedFrames.h -- frames of the main form through the recording GL: the game advances and
// the scene picks, culls and emits as in drawn frames, at a fraction of the cost.
#pragma once

#include "engine/gl/recorder/GLRecorder.h"

#include <memory>

class TForm1;

// While it lives, frames go to the recording GL with the form's viewport and projection. The
// real GL's state is left as it was; the texture set binds again at its next use.
class TRecordedFrames {
  public:
    explicit TRecordedFrames(TForm1& form);
    ~TRecordedFrames();
    TRecordedFrames(const TRecordedFrames&) = delete;
    TRecordedFrames& operator=(const TRecordedFrames&) = delete;

    // One frame of the main form without the swap; its calls stay in Rec() until the next one.
    void Frame(TForm1& form);
    TGLRecorder& Rec() { return *Recorder; }

  private:
    std::unique_ptr<TGLRecorder> Recorder = std::make_unique<TGLRecorder>();
};
