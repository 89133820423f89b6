// RecordedFrames.cpp -- frames of the main form through the recording GL.
#include "tests/support/RecordedFrames.h"

#include "app/MainForm.h"
#include "engine/gl/qxGL.h"

TRecordedFrames::TRecordedFrames(TForm1& form) {
    Engine->SetView(0, 0, form.ClientWidth(), form.ClientHeight());
    Engine->Perspective(false);
}

TRecordedFrames::~TRecordedFrames() {
    Recorder.reset();
    Textures->CurrentTexture = ctAfterCallList;
}

void TRecordedFrames::Frame(TForm1& form) {
    Recorder->Clear();
    form.RenderFrame();
}
