// Scenes.cpp -- the main form made for a run and the shared scenes.
#include "tests/support/Scenes.h"

#include "app/HeapTuning.h"
#include "engine/extra/ParticleEngine.h"
#include "engine/gl/qxGL.h"
#include "game/GameUnit.h"
#include "scene/AssetFiles.h"
#include "tests/support/RecordedFrames.h"
#include "tests/support/SharedGlobals.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

void StartFrameProgram(const char* assetDir) {
    KeepHeapForFrames();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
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
    form->IntroTime = LogoEnd;
    return form;
}

std::unique_ptr<TForm1> MakeFixedForm(TWindowSize size) {
    ResetForRun();
    auto form = MakeForm(size);
    TParticleEngine* particles = Game->ParticleEngine;
    Game->ParticleEngine = nullptr;
    RandSeed(FixedGalaxySeed);
    Game = TGame::Create();
    Game->ParticleEngine = particles;
    for (int i = 0; i < static_cast<int>(Game->PlanetTypes.size()); ++i)
        Game->PlanetTypes[i].TextureIndex = Textures->IndexOf(PlanetTextureName(i));
    return form;
}

void Frame(TForm1& form) {
    form.Timer1Timer();
    GL.glFinish();
}

TCrowd::TCrowd(int n) {
    if (!PlayerShip) return;
    for (int k = 0; k < n; ++k) {
        const TVector2f at{PlayerShip->Position.x + (k % 25) * 1.5f - 18,
                           PlayerShip->Position.y + (k / 25) * 1.5f - 15};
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

void Settle(TForm1& form, int frames, const TCrowd& crowd) {
    TRecordedFrames recorded(form);
    for (int i = 0; i < frames; ++i) {
        crowd.Hold();
        recorded.Frame(form);
    }
}

void AddFight() {
    if (!PlayerShip) return;
    const TVector2f at = PlayerShip->Position;
    for (int k = 0; k < 2; ++k)
        if (TShip* enemy = Game->AddShip(1, TVector2f{at.x + 30 + 5 * k, at.y + 10}, PlayerShip->Sector))
            enemy->Hull = 4;
    Game->Players[0].InCombat = true;
}

int ParticleCount() {
    return Game && Game->ParticleEngine ? Game->ParticleEngine->ParticleCount : 0;
}
