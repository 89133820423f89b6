// GLTestSupport.cpp -- fixtures of the rendering engine tests.
#include "tests/support/GLTestSupport.h"

#include "engine/gl/shaders/ShaderGL.h"

#include <cstdlib>
#include <optional>
#include <string>

// Each fixture starts from a reset error text and GL module, on the renderer the environment
// variable picks. A test then opens its window, adds texture slots and reads pixels back through
// the shared Engine, Textures and GL globals. Teardown undoes this in reverse and reports calls
// the shader path left unserved.
void ChooseRendererFromEnvironment() {
    const char* name = std::getenv(RendererVariable);
    if (!name || !*name) return;
    if (const std::optional<TRenderer> renderer = RendererNamed(name))
        SetRenderer(*renderer);
    else
        ADD_FAILURE() << RendererVariable << " names no renderer: " << name;
}

std::string PathPictureFolder(const std::string& pictures) {
    const char* name = std::getenv(RendererVariable);
    // An unknown name yields an empty optional, which compares unequal, so the plain folder is
    // used.
    return name && RendererNamed(name) == TRenderer::Shaders ? pictures + "/shaders" : pictures;
}

void ExpectEveryCallServed() {
    for (const std::string& call : TakeUnservedShaderGLCalls())
        ADD_FAILURE() << call << " is not served by the shader path";
}

void GLModuleTest::SetUp() {
    ChooseRendererFromEnvironment();
    ResetErrorForTesting();
    ResetGLModuleForTesting();
}

void GLModuleTest::TearDown() {
    // GL names go while their context (or the recorder) still answers.
    ResetGLModuleForTesting();
    Window.reset();
    ExpectEveryCallServed();
    Rec.reset();
    ResetErrorForTesting();
}

void RecordedGLTest::SetUp() {
    GLModuleTest::SetUp();
    // Made before the test calls OpenWindow, which picks the recording GL only while Rec is live.
    Rec = std::make_unique<TGLRecorder>();
}

THostWindow* GLModuleTest::OpenWindow(int w, int h, bool form) {
    if (form)
        Window = std::make_unique<TTestForm>("gl test", w, h);
    else
        Window = std::make_unique<THostWindow>("gl test", w, h);
    // A failure here is not fatal: the window is still returned.
    EXPECT_TRUE(Engine->CreateGLWindow(Window.get())) << LastErrorText();
    return Window.get();
}

int32_t GLModuleTest::AddPixelSlot(const std::string& name, int w, int h, int bpp,
                                   const std::vector<uint8_t>& pixels) {
    int32_t i = Textures->AddTexture2(name, "", bpp == 4);
    TTexture& t = Textures->Items[i];
    t.InUse = true;
    t.Width = t.ImageWidth = uint16_t(w);
    t.Height = t.ImageHeight = uint16_t(h);
    t.Depth = 1;
    t.BytesPerPixel = uint8_t(bpp);
    // Sized by the vector, so callers must pass w * h * bpp bytes.
    t.Data.reset(new uint8_t[pixels.size()]);
    std::copy(pixels.begin(), pixels.end(), t.Data.get());
    GL.glGenTextures(1, &t.GLTexture);
    return i;
}

std::vector<uint8_t> ReadScreen(int w, int h) {
    std::vector<uint8_t> flipped(size_t(w) * h * 3), out(flipped.size());
    // Rows are packed tightly: at width 5 a row is 15 bytes, which the default alignment of 4
    // would pad to 16, overrunning the buffer.
    GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GL.glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, flipped.data());
    // GL returns the bottom row first; with h = 240, output row 0 comes from row 239.
    for (int y = 0; y < h; ++y)
        std::copy_n(flipped.begin() + size_t(h - 1 - y) * w * 3, size_t(w) * 3,
                    out.begin() + size_t(y) * w * 3);
    return out;
}
