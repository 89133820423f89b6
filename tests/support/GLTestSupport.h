// GLTestSupport.h -- fixtures of the rendering engine tests: a fresh engine module, an
// offscreen SDL window with the engine's GL control, and a PNG writer for renders.
#pragma once

#include "engine/gl/recorder/GLRecorder.h"
#include "engine/gl/qxGL.h"
#include "platform/window/GLControl.h"
#include "tools/pngwriter/PNGWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A host window that calls itself a form, as the main form will.
class TTestForm : public THostWindow {
  public:
    using THostWindow::THostWindow;
    bool IsForm() const override { return true; }
};

// The environment variable that names the path a test program's windows draw on ("gl1",
// "shaders"): CTest sets it for the runs of a drawing test on the shader path.
constexpr const char* RendererVariable = "VELMORA_RENDERER";
// Sets the renderer (SetRenderer) that RendererVariable names; leaves the choice as it is when
// the variable is unset or empty, and fails the running test when it names no renderer.
void ChooseRendererFromEnvironment();

// Fails the running test for each call the shader layer was given and does not serve since the
// last check (TakeUnservedShaderGLCalls). The fixtures' TearDown calls it.
void ExpectEveryCallServed();

// Where a test keeps the pictures it writes for a person to look at: pictures (the program's
// VELMORA_TEST_PICTURES), or its subfolder shaders/ when RendererVariable names the shader path,
// so that the runs on the two paths keep their pictures apart.
std::string PathPictureFolder(const std::string& pictures);

// Fresh error text, engine and texture set, the renderer the environment names; optionally the
// recording GL.
class GLModuleTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Makes an offscreen window of that client size and creates the engine's GL window on
    // it (with the recording GL when Rec is live, otherwise the real one).
    THostWindow* OpenWindow(int w = 320, int h = 240, bool form = true);
    // A slot with pixels w x h (RGBA when bpp is 4), with a GL name, not uploaded.
    int32_t AddPixelSlot(const std::string& name, int w, int h, int bpp, const std::vector<uint8_t>& pixels);

    std::unique_ptr<TGLRecorder> Rec;
    std::unique_ptr<THostWindow> Window;
};

class RecordedGLTest : public GLModuleTest {
  protected:
    void SetUp() override;
};

// RGB rows of the current read buffer, top row first.
std::vector<uint8_t> ReadScreen(int w, int h);
