// QXGLTest.cpp -- the engine object: context creation, 2D mode, frames, colours, picking
// helpers and fonts, through the recording GL on a real offscreen window.
#include "tests/support/GLTestSupport.h"

#include "engine/graph/BitmapFont.h"

using Engine2D = RecordedGLTest;

TEST_F(Engine2D, CreatesTheControlAndSetsTheDefaultState) {
    THostWindow* w = OpenWindow(320, 240);
    ASSERT_TRUE(Engine->Initialized());
    EXPECT_TRUE(Engine->CanRender());
    EXPECT_EQ(Engine->Window, w);
    EXPECT_EQ(Engine->Width, 320);
    EXPECT_EQ(Engine->Height, 240);
    // Alpha testing drops fragments whose alpha is 0.05 or less, so nearly transparent texels
    // write neither colour nor depth.
    EXPECT_TRUE(Rec->Has("glAlphaFunc", {GL_GREATER, 0.05f}));
    EXPECT_TRUE(Rec->Has("glCullFace", {GL_BACK}));
    EXPECT_TRUE(Rec->Has("glDepthFunc", {GL_LEQUAL}));
    // Creation asks for the GL error once. A pending error is consumed by that call, so a second
    // one would report something else.
    EXPECT_EQ(Rec->Count("glGetError"), 1);
    EXPECT_FALSE(Rec->Enabled.count(GL_DEPTH_TEST));
}

TEST_F(Engine2D, CreationSetsViewAndProjectionFromTheControlSizeOnce) {
    // The starting ratio differs from 400 / 200 = 2 on purpose: a projection built before the
    // control's size is known would show up as 1.33.
    AspectRatio = 1.33f; // the engine's default
    OpenWindow(400, 200);
    const std::vector<TGLCall> views = Rec->Only("glViewport");
    ASSERT_EQ(views.size(), 1u) << Rec->Trace();
    EXPECT_EQ(views[0].Args, (std::vector<double>{0, 0, 400, 200}));
    // Every projection built at start-up has the control's shape, and so has the one left.
    for (const TGLCall& p : Rec->Only("gluPerspective"))
        EXPECT_NEAR(p.Args[1], 2.0, 1e-6);
    EXPECT_FLOAT_EQ(AspectRatio, 2.0f);
    const TGLRecorder::TMatrix& m = Rec->Top(GL_PROJECTION);
    // In a perspective matrix element 5 is f and element 0 is f / aspect, so their quotient gives
    // back the aspect ratio of the matrix in force.
    EXPECT_NEAR(m[5] / m[0], 2.0, 1e-6);
}

TEST_F(Engine2D, NullWindowAndFailedContextBothReturnFalse) {
    EXPECT_FALSE(Engine->CreateGLWindow(nullptr));
    EXPECT_EQ(LastErrorText(), "Error! hWindow is null");

    // Removes the text of the null window, so that the empty text expected below speaks for the
    // failed context alone.
    ResetErrorForTesting();
    Window = std::make_unique<TTestForm>("bad", 64, 64);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 9); // no such GL
    EXPECT_FALSE(Engine->CreateGLWindow(Window.get()));
    // SDL keeps these attributes for the whole process; left at 9, they would make the contexts of
    // later tests fail too.
    SDL_GL_ResetAttributes();
    // A failed creation must leave no trace: the engine forgets the window, and the control
    // already inserted is taken out again.
    EXPECT_EQ(Engine->Window, nullptr);
    EXPECT_FALSE(Engine->Initialized());
    EXPECT_TRUE(Window->Controls().empty());
    EXPECT_EQ(LastErrorText(), "");
}

// A test's recording GL stands for either path: asked for the shader path, the engine keeps it.
TEST_F(Engine2D, InstalledTableWinsOverTheChosenRenderer) {
    SetRenderer(TRenderer::Shaders);
    OpenWindow();
    // The choice of renderer is global and outlives the test, so it goes back as soon as the
    // window has been opened.
    SetRenderer(TRenderer::Automatic);
    EXPECT_TRUE(Engine->Initialized());
    EXPECT_EQ(Engine->Path(), TRenderer::GL1);
    EXPECT_TRUE(Rec->Has("glAlphaFunc", {GL_GREATER, 0.05f}));
    EXPECT_EQ(LastErrorText(), "");
}

using EngineContext = GLModuleTest;

// No compatibility context to be had (SDL asked for a GL 9): the GL 1.x path alone fails with
// no text of its own, as ever; the automatic choice says so on stderr and goes on to the shader
// path, which either draws or adds its own failure to the text.
TEST_F(EngineContext, WithoutACompatibilityContextOnlyTheAutomaticChoiceFallsBack) {
    for (TRenderer renderer : {TRenderer::GL1, TRenderer::Automatic}) {
        SCOPED_TRACE(RendererName(renderer));
        ResetErrorForTesting();
        SetRenderer(renderer);
        Window = std::make_unique<TTestForm>("no compatibility context", 64, 64);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 9);
        ::testing::internal::CaptureStderr();
        // Only the creation runs while stderr is captured, so other output cannot mix with the
        // message compared below.
        const bool made = Engine->CreateGLWindow(Window.get());
        const std::string err = ::testing::internal::GetCapturedStderr();
        SDL_GL_ResetAttributes();
        // Both global settings are put back before the branches, because the GL1 case leaves this
        // pass early with continue.
        SetRenderer(TRenderer::Automatic);
        if (renderer == TRenderer::GL1) {
            EXPECT_FALSE(made);
            EXPECT_EQ(err, "");
            EXPECT_EQ(LastErrorText(), "");
            continue;
        }
        EXPECT_TRUE(err.starts_with("No GL 1.2 compatibility context (SDL GL context: ")) << err;
        EXPECT_TRUE(err.ends_with("): drawing through shaders.\n")) << err;
        // Whether the shader path starts depends on the machine, so both outcomes are accepted,
        // each with its own conditions.
        if (made) {
            EXPECT_EQ(Engine->Path(), TRenderer::Shaders);
            // The engine holds a pointer to this window and has to let go of it while the window
            // still exists.
            Engine->DetachWindow();
        } else {
            EXPECT_TRUE(LastErrorText().starts_with(
                "[CreateGLWindow] No GL 1.2 compatibility context: SDL GL context: "))
                << LastErrorText();
            // Both causes have to be in the one text: why the compatibility context failed, then
            // why the shader path did not start.
            EXPECT_NE(LastErrorText().find("; the shader path could not start on "), std::string::npos)
                << LastErrorText();
            EXPECT_EQ(Engine->Window, nullptr);
            EXPECT_TRUE(Window->Controls().empty());
        }
    }
}

TEST_F(Engine2D, PendingGLErrorIsRecordedButCreationSucceeds) {
    // The recorder hands this out at the next glGetError, which is the check during creation; 1280
    // in the text is GL_INVALID_ENUM.
    Rec->NextError = GL_INVALID_ENUM;
    OpenWindow();
    EXPECT_TRUE(Engine->Initialized());
    EXPECT_EQ(LastErrorText(), "CreateGLWindow.Error code: 1280");
    // Initialized and CanRender are separate answers: the context exists, yet with an error
    // recorded the engine does not count as ready to draw.
    EXPECT_FALSE(Engine->CanRender());
}

TEST_F(Engine2D, NestedEnable2DKeepsTheStacksBalanced) {
    OpenWindow();
    Rec->Clear();
    Engine->Enable2D(true);
    // The second call finds 2D mode on and does nothing. Nesting is not counted, so the first
    // Disable2D already ends the mode and the second is ignored.
    Engine->Enable2D(true);
    EXPECT_EQ(Engine->RenderSettings->Level, 1);
    // Bottom is 240 and top is 0, which puts the origin at the upper left with y growing
    // downwards.
    EXPECT_TRUE(Rec->Has("gluOrtho2D", {0, 320, 240, 0}));
    Engine->Disable2D();
    Engine->Disable2D();
    EXPECT_EQ(Rec->Count("glPushMatrix"), 2);
    EXPECT_EQ(Rec->Count("glPopMatrix"), 2);
    EXPECT_EQ(Rec->Count("gluOrtho2D"), 1);
    EXPECT_EQ(Engine->RenderSettings->Level, 0);
    EXPECT_FALSE(Engine->In2D);
}

TEST_F(Engine2D, UnflippedModeExchangesTheCullFlagsUntilDisable) {
    OpenWindow();
    TRenderSettings& rs = *Engine->RenderSettings;
    ASSERT_TRUE(rs.CullBack());
    Engine->Enable2D(false);
    // Here y grows upwards. Turning the axis over reverses the winding of faces on the screen, so
    // the cull flags are exchanged to keep the same faces visible.
    EXPECT_TRUE(Rec->Has("gluOrtho2D", {0, 320, 0, 240}));
    EXPECT_FALSE(rs.CullBack());
    EXPECT_TRUE(rs.CullFront());
    // Cleared so that the glCullFace found below can only come from Disable2D.
    Rec->Clear();
    Engine->Disable2D();
    EXPECT_TRUE(rs.CullBack());
    EXPECT_FALSE(rs.CullFront());
    EXPECT_TRUE(Rec->Has("glCullFace", {GL_BACK}));
}

TEST_F(Engine2D, NothingOfTheGLIsTouchedWithoutAContext) {
    // No window has been opened, so each of these calls has to return before it reaches the GL
    // table.
    Engine->Enable2D(true);
    Engine->Disable2D();
    Engine->Perspective(false);
    Engine->SetView(0, 0, 100, 50);
    Engine->Flip();
    EXPECT_FALSE(Engine->In2D);
    EXPECT_TRUE(Rec->Calls.empty()) << Rec->Trace();
    // SetView still works out 100 / 50 = 2 without a context; only the GL part is left out.
    EXPECT_FLOAT_EQ(AspectRatio, 2.0f);
}

TEST_F(Engine2D, ZeroHeightViewKeepsAUsableProjection) {
    OpenWindow();
    AspectRatio = 1.5f;
    Engine->SetView(0, 0, 100, 0);
    EXPECT_FLOAT_EQ(AspectRatio, 1.5f); // kept, not infinite
    Rec->Clear();
    // With true the stored AspectRatio is used, here the 1.5 that survived the zero height.
    Engine->Perspective(true);
    auto p = Rec->Only("gluPerspective");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_DOUBLE_EQ(p[0].Args[1], 1.5);
    Rec->Clear();
    Engine->Perspective(false);
    EXPECT_EQ(Engine->Height, 1);
    // With false the ratio comes from the engine's size. Height reads 1 instead of 0, giving 100 /
    // 1 = 100 and no division by zero.
    EXPECT_DOUBLE_EQ(Rec->Only("gluPerspective")[0].Args[1], 100.0);
}

TEST_F(Engine2D, ResizingTheWindowResizesViewAndProjection) {
    THostWindow* w = OpenWindow(320, 240);
    Rec->Clear();
    w->SetClientSize(400, 200);
    EXPECT_EQ(Engine->Width, 400);
    EXPECT_EQ(Engine->Height, 200);
    EXPECT_TRUE(Rec->Has("glViewport", {0, 0, 400, 200}));
    // The last projection is the one that stays in force, and it has to match the new size: 400 /
    // 200 = 2.
    EXPECT_DOUBLE_EQ(Rec->Only("gluPerspective").back().Args[1], 2.0);
}

namespace {
uint32_t FakeNow = 0;
uint32_t FakeTick() {
    return FakeNow;
}
} // namespace

TEST_F(Engine2D, FlipCountsFramesPerSecondAndResynchronisesAfterAStall) {
    // The clock is a global function pointer, put back on the last line. The checks here are
    // EXPECTs, which do not leave the test early, so that line is reached.
    auto saved = SystemTick;
    SystemTick = FakeTick;
    FakeNow = 5000;
    ResetGLModuleForTesting(); // picks up the fake clock
    // 60 frames a second for two seconds: the first second also counts the start, which
    // presented nothing.
    for (int f = 1; f <= 120; ++f) {
        // Integer division puts frame 1 at 5016, frame 60 at exactly 6000 and frame 120 at exactly
        // 7000, so each second closes on a frame.
        FakeNow = 5000 + uint32_t(f * 1000 / 60);
        Engine->Flip();
        if (f == 60) {
            EXPECT_EQ(Engine->FPS, 59);
        }
    }
    EXPECT_EQ(Engine->FPS, 60);
    EXPECT_EQ(Engine->NextSecond, 8000u);
    FakeNow = 13000; // a five-second stall
    Engine->Flip();
    // Adding one second to the old mark would give 9000, still in the past. The mark is set from
    // the present instead, 13000 + 1000, and counting starts over.
    EXPECT_EQ(Engine->NextSecond, 14000u);
    EXPECT_EQ(Engine->FrameCount, 1);
    FakeNow = 0xFFFFFFFFu;
    // The raw tick does not fit a signed 32-bit number; GetTick keeps its result at or below 2^31
    // - 2, so it can be stored in one.
    EXPECT_LE(Engine->GetTick(), 2147483646u);
    FakeNow = 3650;
    // 3650 ms * 0.1 = 365, and 365 wrapped at 360 leaves 5. A range or a speed of zero gives 0.
    EXPECT_NEAR(Engine->GetCycle(360, 0.1f), 5.0f, 1e-3);
    EXPECT_EQ(Engine->GetCycle(0, 1), 0);
    EXPECT_EQ(Engine->GetCycle(10, 0), 0);
    SystemTick = saved;
}

TEST_F(Engine2D, ColoursLightsAndQuads) {
    // The whole trace is compared, so an additional, missing or reordered call fails the case, not
    // only a wrong argument.
    struct Case {
        std::function<void()> Op;
        std::string Trace;
    };
    // A packed colour has red in its lowest byte: 255 is pure red, and the top byte 0x80 is alpha
    // 128. 16640 is the colour bit 16384 plus the depth bit 256. RectT takes two corners, not a
    // size. DrawRotate moves back by the centre's share of the size, 0.5 * 8 = 4 and 0.5 * 4 = 2,
    // so the quad turns about its middle.
    const Case cases[] = {
        {[] { Engine->SetColor(255); }, "glColor3ubv(255, 0, 0)\n"},
        {[] { Engine->SetColorA(int32_t(0x80FFFFFFu)); }, "glColor4ubv(255, 255, 255, 128)\n"},
        {[] { Engine->SetColor(0.5f, 0.25f, 1); }, "glColor3f(0.5, 0.25, 1)\n"},
        {[] { Engine->SetLight(2, GL_DIFFUSE, 1, 2, 3, 4); }, "glLightfv(16386, 4609, 1, 2, 3, 4)\n"},
        {[] { Engine->SetSpecular(false, 1, 1, 1, 5); }, "glLightModeli(33272, 33273)\n"},
        {[] { Engine->Clear(true, true); }, "glClear(16640)\n"},
        {[] { Engine->Clear(false, false); }, "glClear(0)\n"},
        {[] { Engine->RectT(1, 2, 3, 4); },
         "glBegin(7)\nglTexCoord2f(0, 0)\nglVertex2f(1, 2)\nglTexCoord2f(0, 1)\nglVertex2f(1, 4)\n"
         "glTexCoord2f(1, 1)\nglVertex2f(3, 4)\nglTexCoord2f(1, 0)\nglVertex2f(3, 2)\nglEnd()\n"},
        {[] { Engine->DrawRotate(0, 10, 20, 90, 0.5f, 0.5f, 8, 4); },
         "glPushMatrix()\nglTranslatef(10, 20, 0)\nglRotatef(90, 0, 0, 1)\nglTranslatef(-4, -2, 0)\n"
         "glBegin(7)\nglTexCoord2f(0, 0)\nglVertex2f(0, 0)\nglTexCoord2f(0, 1)\nglVertex2f(0, 4)\n"
         "glTexCoord2f(1, 1)\nglVertex2f(8, 4)\nglTexCoord2f(1, 0)\nglVertex2f(8, 0)\nglEnd()\n"
         "glPopMatrix()\n"},
    };
    // No window is open here: unlike Enable2D or SetView, these operations reach the GL table
    // without asking for a context.
    for (const Case& c : cases) {
        Rec->Clear();
        c.Op();
        EXPECT_EQ(Rec->Trace(), c.Trace);
    }
    Rec->Clear();
    Engine->Lighting(true);
    EXPECT_TRUE(Rec->Has("glLightfv", {GL_LIGHT1, GL_AMBIENT, 0.6f, 0.6f, 0.6f, 1}));
    EXPECT_TRUE(Rec->Has("glMaterialfv", {GL_FRONT, GL_SPECULAR, 0, 0, 0, 1}));
    EXPECT_TRUE(Engine->RenderSettings->Lighting());
    Rec->Clear();
    Engine->Lighting(false);
    // 2896 is GL_LIGHTING. Switching off leaves the light and material values as they were set.
    EXPECT_EQ(Rec->Trace(), "glDisable(2896)\n");
}

TEST_F(Engine2D, DrawTextureUsesTheBoundSpriteFrame) {
    int32_t i = AddPixelSlot("sprites", 64, 32, 4, std::vector<uint8_t>(64 * 32 * 4));
    TTexture& t = Textures->Items[i];
    // Frames of 16 x 16 in a 64 x 32 picture make 4 columns and 2 rows, so frame 5 is 1 * 4 + 1.
    t.PatternWidth = 16;
    t.PatternHeight = 16;
    // DrawTexture is given no texture: it takes the frame size from the slot made current here.
    Textures->SetTex(i, false);
    Rec->Clear();
    Engine->DrawTexture(5, 100, 50, 32, 32); // frame 5: row 1, column 1
    EXPECT_TRUE(Rec->Has("glTranslatef", {100, 50, 0}));
    auto tc = Rec->Only("glTexCoord2f");
    ASSERT_EQ(tc.size(), 4u);
    // Column 1 spans 16 / 64 = 0.25 to 0.5 and row 1 spans 16 / 32 = 0.5 to 1. Entries 0 and 2 are
    // opposite corners, which fix the whole rectangle.
    EXPECT_EQ(tc[0].Args, (std::vector<double>{0.25, 0.5}));
    EXPECT_EQ(tc[2].Args, (std::vector<double>{0.5, 1.0}));
}

TEST_F(Engine2D, MouseRayPointsTowardsTheViewer) {
    TVector3f p, d;
    Engine->GetMouseRay(320, 240, 0, &p, &d); // identity matrices, 640 x 480 viewport
    EXPECT_NEAR(d.z, -1, 1e-6);               // from z = +1 (far) towards z = -1 (near)
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.z, -1, 1e-6);
    TVector3f hit{9, 9, 9};
    // Across 640 pixels x = 480 becomes 480 / 640 * 2 - 1 = 0.5, and the ray runs along z, so it
    // meets the plane z = 0.5 at x = 0.5.
    Engine->RayPlaneHit({0, 0, 0.5f}, {0, 0, 1}, 480, 240, hit);
    EXPECT_NEAR(hit.x, 0.5, 1e-5);
    EXPECT_NEAR(hit.z, 0.5, 1e-5);
    TVector3f untouched{9, 9, 9};
    // A plane with its normal along x is never crossed by a ray along z. The result is left alone,
    // so a caller has to preset it to recognise a miss.
    Engine->RayPlaneHit({0, 0, 0}, {1, 0, 0}, 320, 240, untouched); // parallel
    EXPECT_EQ(untouched.x, 9);
}

TEST_F(Engine2D, UniqueFontNamesCountUp) {
    EXPECT_EQ(Engine->UniqueFontName("Arial"), "Arial1");
    Engine->Fonts.push_back(std::make_unique<TBitmapFont>("Arial2"));
    Engine->Fonts.push_back(std::make_unique<TBitmapFont>("Arial1"));
    // FontCount is kept beside the vector and has to be set with it; ClearFonts resets both.
    Engine->FontCount = 2;
    // Arial1 clashes (second font), then Arial2 was already passed: a second scan finds it.
    EXPECT_EQ(Engine->UniqueFontName("Arial"), "Arial3");
    Engine->ClearFonts();
    EXPECT_EQ(Engine->FontCount, 0);
    EXPECT_TRUE(Engine->Fonts.empty());
}

TEST_F(Engine2D, DefaultFontIsMadeOnce) {
    OpenWindow();
    Engine->CreateDefaultFont();
    Engine->CreateDefaultFont();
    ASSERT_EQ(Engine->FontCount, 1);
    EXPECT_EQ(Engine->Fonts[0]->Name, "Arial1");
    // The result is the index of the new font. "Arial1" already belongs to the default font, so
    // this one is named "Arial2".
    EXPECT_EQ(Engine->CreateFont("Arial", 12, 256), 1);
    EXPECT_EQ(Engine->Fonts[1]->Name, "Arial2");
    EXPECT_EQ(LastErrorText(), "");
}

TEST(HostWindow, AligningTheGLControlSizesItWithOneResize) {
    THostWindow w("align", 300, 100);
    TGLControl* c = w.InsertControl(std::make_unique<TGLControl>(w));
    int resizes = 0;
    c->OnResize = [&] { ++resizes; };
    EXPECT_EQ(c->Width(), 0) << "no size before it is aligned";
    c->SetAlignClient(true);
    // Width and height change together and must be reported once; two reports would rebuild the
    // view with a half-changed size.
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(c->Width(), 300);
    EXPECT_EQ(c->Height(), 100);
    c->SetAlignClient(true);
    EXPECT_EQ(resizes, 1) << "aligned again at the same size";
    w.SetClientSize(200, 100);
    EXPECT_EQ(resizes, 2);
    EXPECT_EQ(c->Width(), 200);
}

TEST(HostWindow, FormHandlersReachTheGameOverTheGLControl) {
    ResetErrorForTesting();
    ResetGLModuleForTesting();
    TGLRecorder rec;
    // The same steps run for a form and for a plain host window, since only a form passes its
    // handlers and cursor on to the GL control.
    for (bool form : {true, false}) {
        std::unique_ptr<THostWindow> w =
            form ? std::make_unique<TTestForm>("f", 200, 100) : std::make_unique<THostWindow>("w", 200, 100);
        int downs = 0, moves = 0, wheel = 0;
        w->Cursor = TCursor::crCross;
        w->OnMouseDown = [&](TMouseButton b, TShiftState s, int x, int y) {
            // Adds 1 only if button, shift state and both coordinates are all right, so a press
            // delivered with wrong values counts as none.
            downs += b == TMouseButton::mbRight && (s & ssRight) && x == 30 && y == 40;
        };
        w->OnMouseMove = [&](TShiftState, int, int) { ++moves; };
        w->OnMouseWheel = [&](TShiftState, int d, int, int, bool&) { wheel += d; };
        ASSERT_TRUE(Engine->CreateGLWindow(w.get()));
        TGLControl* c = Engine->Control;
        EXPECT_EQ(c->Cursor, form ? TCursor::crCross : TCursor::crDefault);
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        // HandleEvent is called directly, past the SDL queue, but the event still has to carry the
        // ID of this window.
        e.button.windowID = w->WindowID();
        e.button.button = SDL_BUTTON_RIGHT;
        e.button.clicks = 1;
        e.button.x = 30;
        e.button.y = 40;
        EXPECT_TRUE(w->HandleEvent(e));
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = w->WindowID();
        EXPECT_TRUE(w->HandleEvent(e));
        // SDL_Event is a union, so it is emptied before the wheel fields are set; otherwise bytes
        // of the motion event would remain in them.
        e = {};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = w->WindowID();
        e.wheel.y = 1;
        EXPECT_TRUE(w->HandleEvent(e));
        EXPECT_EQ(downs, form ? 1 : 0);
        EXPECT_EQ(moves, form ? 1 : 0);
        // One wheel step of SDL arrives as a delta of 120. The plain window also reports the event
        // as handled, yet its own handlers stay silent.
        EXPECT_EQ(wheel, form ? 120 : 0);
        // The window is destroyed at the end of this pass, so the engine has to drop its pointers
        // first.
        Engine->DetachWindow();
        EXPECT_FALSE(Engine->Initialized());
    }
}
