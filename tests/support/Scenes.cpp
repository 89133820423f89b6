// Scenes.cpp -- the main form made for a run and the table of shared scenes.
#include "tests/support/Scenes.h"

#include "platform/system/System.h"
#include "engine/extra/ParticleEngine.h"
#include "engine/gl/qxGL.h"
#include "game/GameUnit.h"
#include "scene/AssetFiles.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/RecordedFrames.h"
#include "tests/support/SharedGlobals.h"
#include "tests/support/TestSystem.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// Builds a game form in a known state, brings it to a named scene and draws or records its frames.
// A TSceneRun makes its form through MakeFixedForm, then the scene's SetUp from the table drives
// that same run through Draw, Record and AddCrowd, so one setup can build on another. The game,
// flagship, textures and map variables are program-wide, which is why a fixed form begins with a
// reset. Hold comes before each frame a run draws or records, and SceneShot goes the whole way
// from a scene to its pixels.
void StartFrameProgram(const char* assetDir) {
    KeepHeapForFrames();
    UseTestDrivers(VELMORA_BUILD_DIR);
    std::error_code ec;
    std::filesystem::current_path(assetDir, ec);
}

void SetScreenFor(TWindowSize size) {
    if (size == TWindowSize::Full)
        SetScreenSizeForTesting(1280, 1024);
    else
        SetScreenSizeForTesting(80, 60);
}

void ResetForRun() {
    ResetSharedGlobals();
    ResetGLModuleForTesting();
}

std::unique_ptr<TForm1> MakeForm(TWindowSize size) {
    SetScreenFor(size);
    SetMessageBoxHandler(
        [](const std::string& text) { std::fprintf(stderr, "message: %s\n", text.c_str()); });
    auto form = std::make_unique<TForm1>();
    form->Create();
    // Puts the logo behind the form at once; LogoSetUp sets the time back to 0.4 to show it.
    form->IntroTime = LogoEnd;
    return form;
}

std::unique_ptr<TForm1> MakeFixedForm(TWindowSize size) {
    ResetForRun();
    auto form = MakeForm(size);
    if (!Game) return form;
    TParticleEngine* particles = Game->ParticleEngine;
    // The particle engine is detached before the old game is replaced, then handed to the new one.
    Game->ParticleEngine = nullptr;
    // Seeded directly before Create: a random number drawn in between would shift the sequence and
    // change the galaxy.
    RandSeed(FixedGalaxySeed);
    Game = TGame::Create();
    Game->ParticleEngine = particles;
    // The new game has planet types of its own, so their texture indices are looked up again by
    // name.
    for (int i = 0; i < static_cast<int>(Game->PlanetTypes.size()); ++i)
        Game->PlanetTypes[i].TextureIndex = Textures->IndexOf(PlanetTextureName(i));
    return form;
}

void Frame(TForm1& form) {
    form.Timer1Timer();
    // Waits until GL has carried out the frame's commands, so that a time taken around this call
    // includes them.
    GL.glFinish();
}

TCrowd::TCrowd(int n) {
    if (!PlayerShip) return;
    for (int k = 0; k < n; ++k) {
        // Ship 27 gets column 2, row 1 and stands at x - 15, y - 13.5 from the flagship; 500 ships
        // fill 20 rows, from y - 15 to y + 13.5.
        const int column = k % 25, row = k / 25;
        const TVector2f at{PlayerShip->Position.x + column * 1.5f - 18,
                           PlayerShip->Position.y + row * 1.5f - 15};
        // A ship that could not be added gets no place, so Size() may be less than n.
        if (TShip* s = Game->AddShip(0, at, PlayerShip->Sector)) {
            s->FleetMember = true;
            Places.push_back(TPlace{s, at});
        }
    }
}

void TCrowd::Hold() const {
    for (const TPlace& p : Places) {
        p.Ship->Position = p.At;
        p.Ship->Velocity = TVector2f{};
    }
}

int ParticleCount() {
    return Game && Game->ParticleEngine ? Game->ParticleEngine->ParticleCount : 0;
}

TSceneRun::TSceneRun(const TScene& scene, TWindowSize size,
                     std::function<void(TForm1&, TRecordedFrames&)> lastRecorded)
    : Form_(MakeFixedForm(size)), LastRecorded(std::move(lastRecorded)) {
    // Runs in the body, when all members are ready: a setup may already call Record, which reads
    // LastRecorded.
    if (Started()) scene.SetUp(*this);
}

bool TSceneRun::Started() const {
    // A game alone is not enough: without the running timer the form counts as not started.
    return Game != nullptr && Form_->Timer1.Enabled();
}

TSceneRun::~TSceneRun() {
    Form_->Close();
}

TShot SceneShot(const TScene& scene, TWindowSize size) {
    TSceneRun run(scene, size);
    if (!run.Started()) return {};
    TForm1& form = run.Form();
    run.Draw(scene.DumpAfter);
    run.Hold();
    // RenderFrame instead of Frame, because Frame also swaps, and the back buffer's content is not
    // defined after a swap.
    form.RenderFrame();
    GL.glFinish();
    GL.glReadBuffer(GL_BACK);
    TShot shot{form.ClientWidth(), form.ClientHeight(), {}};
    shot.Rgb = ReadScreen(shot.Width, shot.Height);
    Engine->Flip();
    return shot;
}

void TSceneRun::Draw(int n) {
    for (int i = 0; i < n; ++i, ++Frames_) {
        Hold();
        Frame(*Form_);
    }
}

void TSceneRun::Record(int n) {
    TRecordedFrames recorded(*Form_);
    for (int i = 0; i < n; ++i, ++Frames_) {
        Hold();
        recorded.Frame(*Form_);
        // Called inside the loop, while the recorder still lives; with n = 0 it is not called.
        if (i + 1 == n && LastRecorded) LastRecorded(*Form_, recorded);
    }
}

namespace {
// The setups. A scene's first frame is the one after its setup; frames count from 0.

// The flagship's sector seen from the resting flagship, from frame 39.
void HomeSetUp(TSceneRun& run) {
    run.Draw(39);
}

// The galaxy overview over the home scene, the mouse a third down the window: from frame 42.
void GalaxyMapSetUp(TSceneRun& run) {
    HomeSetUp(run);
    // 39 + 1 + 2 frames are drawn in all, so the next one is number 42.
    run.Draw(1);
    TForm1& form = run.Form();
    form.MapMode = true;
    SectorZoom = false;
    // In the full window of 1092 x 819 this is the point (546, 273).
    form.LastMouseX = form.ClientWidth() / 2;
    form.LastMouseY = form.ClientHeight() / 3;
    run.Draw(2);
}

// The map zoomed into the flagship's system: from frame 45.
void SystemMapSetUp(TSceneRun& run) {
    GalaxyMapSetUp(run);
    run.Draw(1);
    SectorZoom = true;
    MapSectorX = Game->ViewSector.X;
    MapSectorY = Game->ViewSector.Y;
    run.Draw(2);
}

// Two enemy escorts right in front of the flagship, the human player in combat, up to the
// first frame with a beam.
void FightSetUp(TSceneRun& run) {
    if (PlayerShip) {
        const TVector2f at = PlayerShip->Position;
        for (int k = 0; k < 2; ++k)
            if (TShip* enemy = Game->AddShip(1, TVector2f{at.x + 30 + 5 * k, at.y + 10}, PlayerShip->Sector))
                enemy->Hull = 4;
        Game->Players[0].InCombat = true;
    }
    // Stops at the first beam, or after 599 frames if none is fired.
    for (int n = 1; n < 600 && Game->BeamCount == 0; ++n)
        run.Draw(1);
}

// The fight 40 frames on, once the first explosion has spread.
void FightLaterSetUp(TSceneRun& run) {
    FightSetUp(run);
    run.Draw(40);
}

// n ships held around the flagship (TCrowd), steady from frame SettleFrames on.
void CrowdSetUp(TSceneRun& run, int ships) {
    run.AddCrowd(ships);
    // Frames 0 to 189 are recorded, 190 to 199 drawn.
    run.Record(SettleFrames - 10);
    run.Draw(10);
}

// The logo fading in over the flagship's sector, the game standing still.
void LogoSetUp(TSceneRun& run) {
    run.Form().IntroTime = 0.4f;
}

// After 200 frames of setup, SceneShot draws 59 more (200 to 258) and keeps number 259.
constexpr int CrowdDumpAfter = 59;
} // namespace

const std::vector<TScene>& Scenes() {
    // Built once on the first call and kept until the program ends, so the pointers FindScene
    // returns stay valid.
    static const std::vector<TScene> table = {
        {"home", "the flagship's sector, from frame 39", HomeSetUp},
        {"galaxy-map", "the galaxy overview after the home scene, from frame 42", GalaxyMapSetUp},
        {"system-map", "the map zoomed into the flagship's system, from frame 45", SystemMapSetUp},
        {"fight", "two escorts attack the flagship: the first frame with a beam", FightSetUp},
        {"fight-later", "the fight 40 frames on", FightLaterSetUp},
        {"crowd500", "500 fleet ships held around the flagship, from frame 200",
         [](TSceneRun& run) { CrowdSetUp(run, 500); }, CrowdDumpAfter},
        {"crowd1000", "1000 fleet ships held around the flagship, from frame 200",
         [](TSceneRun& run) { CrowdSetUp(run, 1000); }, CrowdDumpAfter},
        {"logo", "the logo fading in, the game standing still", LogoSetUp},
    };
    return table;
}

const TScene* FindScene(std::string_view name) {
    for (const TScene& s : Scenes())
        if (name == s.Name) return &s;
    return nullptr;
}

std::string SceneNames(const char* sep) {
    std::string names;
    for (const TScene& s : Scenes())
        names += (names.empty() ? "" : sep) + std::string(s.Name);
    return names;
}
