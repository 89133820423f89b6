// MainForm.cpp -- start-up, the frame loop and shutdown of the main form.
#include "app/MainForm.h"

#include "app/ErrorScreen.h"
#include "app/TestHooks.h"

#include "engine/audio/qxBass.h"
#include "engine/extra/ParticleEngine.h"
#include "engine/gl/TextureNames.h"
#include "engine/gl/qxGL.h"
#include "game/GameUnit.h"
#include "platform/window/GLControl.h"
#include "platform/window/QuitSignals.h"
#include "platform/window/Sleep.h"
#include "platform/window/WindowMessage.h"
#include "scene/AssetFiles.h"

namespace {
// 4:3 at 80 % of the screen height, in whole pixels.
int DesignHeight() {
    return (ScreenHeight() * 4) / 5;
}
int DesignWidth() {
    return (DesignHeight() * 4) / 3;
}
} // namespace

// The window is made at its final size at once: some GL surfaces (SDL's offscreen one) keep
// the size they were created with. FormCreate sets the same size again.
TForm1::TForm1(TWindowFlags extraFlags) : TSceneForm("Velmora", DesignWidth(), DesignHeight(), extraFlags) {
    OnCreate = [this] { FormCreate(); };
    OnClose = [this](TCloseAction& a) { FormClose(a); };
    OnDestroy = [this] { FormDestroy(); };
    OnPaint = [this] { FormPaint(); };
    OnResize = [this] { FormResize(); };
    OnKeyDown = [this](uint16_t& k, TShiftState s) { FormKeyDown(k, s); };
    OnKeyUp = [this](uint16_t& k, TShiftState s) { FormKeyUp(k, s); };
    OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y) { FormMouseDown(b, s, x, y); };
    OnMouseMove = [this](TShiftState s, int x, int y) { FormMouseMove(s, x, y); };
    OnMouseUp = [this](TMouseButton b, TShiftState s, int x, int y) { FormMouseUp(b, s, x, y); };
    OnMouseWheel = [this](TShiftState s, int d, int x, int y, bool& h) { FormMouseWheel(s, d, x, y, h); };
    // A frame every 15 ms, and in each frame one tick of the game once the logo has faded
    // (RenderFrame): the game's speeds are steps per tick, so this interval is how fast it plays.
    Timer1.Interval = 15;
    Timer1.OnTimer = [this] { Timer1Timer(); };
    // A message no box could show stays in the window, drawn again whenever it is exposed.
    SetWindowMessageHandler([this](const std::string& text) {
        SetErrorScreenText(text);
        FormPaint();
    });
}

TForm1::~TForm1() {
    Close();
}

void TForm1::FormCreate() {
    // The engine's millisecond clock, which tests and tools may fix to make a galaxy again, or
    // the seed a check names (app/TestHooks.h).
    RandSeed(StartSeed());
    EchoMessagesIfAsked();
    SetClientSize(DesignWidth(), DesignHeight());
    CenterOnScreen();
    FarPlane = 50000.0f;
    if (!Engine->CreateGLWindow(this)) {
        // A control that could not be made records no text of its own; say what failed.
        const std::string& text = Engine->GetErrorText();
        ShowMessage(text.empty() ? "The OpenGL context could not be created." : text);
        return;
    }
    MessageLog.clear();
    Game = TGame::Create();
    if (!Game) {
        // The names file is missing or unreadable: the error text names it.
        ShowMessage(Engine->GetErrorText());
        return;
    }
    AudioEngine = std::make_unique<TBassEngine>(Handle(), 44100);
    if (AudioEngine->HasError()) {
        ShowMessage(Engine->GetErrorText());
        return;
    }
    Engine->Lighting(true);
    Engine->SetLight(0, GL_AMBIENT, 0, 0, 0, 1);
    Engine->RenderSettings->SetDepthTest(true);
    Engine->CreateDefaultFont();
    ParticleEngine = std::make_unique<TParticleEngine>();
    Game->ParticleEngine = ParticleEngine.get();
    LoadAssets();
    SetupButtons();
    if (TBassSound* music = AudioEngine->AddSound("music", MusicFile, 1)) music->Play();
    if (!Engine->GetErrorText().empty()) {
        ShowMessage(Engine->GetErrorText());
        return;
    }
    ExitCode = 0; // the game has started: from here on the program ends in success
    Timer1.SetEnabled(true);
}

// While idle (no frame timer: start-up stopped early, or an error stopped the frames) the
// window is drawn again whenever it needs it: the error text when no box could show it, else
// black; nothing else draws it then. Without a GL context it is left as it is.
void TForm1::FormPaint() {
    if (Timer1.Enabled() || Closed() || !Engine->Control || Engine->Window != static_cast<THostWindow*>(this))
        return;
    if (!DrawErrorScreen(ClientWidth(), ClientHeight())) Engine->Clear(true, true);
    Engine->Control->SwapBuffers();
}

void TForm1::FormResize() {
    if (ButtonSize > 0) SetupButtons();
}

void TForm1::Timer1Timer() {
    if (Minimised())
        UnseenFrame();
    else if (RenderFrame())
        Engine->Flip();
}

bool TForm1::StartFrame() {
    if (!Engine->CanRender()) {
        Timer1.SetEnabled(false);
        ShowMessage(Engine->GetErrorText());
        return false;
    }
    if (!Game) return false;
    if (IntroTime > LogoTickStart && !Paused()) Game->Tick();
    return true;
}

void TForm1::AdvanceLogo() {
    if (IntroTime < LogoEnd && !Paused()) IntroTime += LogoStep;
}

void TForm1::UnseenFrame() {
    if (!StartFrame()) return;
    FadeButtons();
    AdvanceParticles();
    AdvanceLogo();
}

bool TForm1::RenderFrame() {
    if (!StartFrame()) return false;
    FadeButtons();
    DrawScene();
    Engine->Enable2D(true);
    DrawButtons();
    Engine->SetColor(1.0f, 1.0f, 1.0f);
    Engine->SetFont(0);
    if (PlayerShip) DrawOverlayText(Nearest);
    Engine->Disable2D();
    if (IntroTime < LogoEnd) {
        AdvanceLogo();
        DrawLogo();
    }
    if (Paused()) DrawPaused();
    return true;
}

void TForm1::TogglePause() {
    if (Paused())
        GameClock.Resume();
    else
        GameClock.Pause();
}

void TForm1::FormClose(TCloseAction&) {
    Timer1.SetEnabled(false);
    if (Game) {
        Game->ParticleEngine = nullptr;
        ParticleEngine.reset();
    }
    FreeDisplayLists();
    // Every texture name goes while the window's GL context is still current.
    if (Engine->Control) DeleteTextureNames(*Textures);
    SetWindowMessageHandler(nullptr);
    SetErrorScreenText("");
    if (AudioEngine && AudioEngine->SoundCount > 0) {
        AudioEngine->Sounds[0]->SlideVolume(50, 0);
        SleepMilliseconds(50);
    }
    AudioEngine.reset();
    Engine->DetachWindow();
}

void TForm1::FormDestroy() {
    Game.reset();
    MessageLog.clear();
}
