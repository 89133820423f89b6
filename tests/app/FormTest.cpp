// The main form headless: start-up, frames, the overlay, the map and fleet orders, a fight.
#include "tests/support/AppTestSupport.h"

#include "tests/support/GLTestSupport.h"
#include "engine/extra/ParticleEngine.h"
#include "engine/gl/qxGL.h"
#include "game/GameUnit.h"
#include "scene/HudLayout.h"

#include <cmath>
#include <vector>

namespace {
// The window point of a galaxy cell on the overview (see the map transform).
void CellToWindow(const TForm1& form, int cx, int cy, int& x, int& y) {
    const float W = static_cast<float>(form.ClientWidth()), H = static_cast<float>(form.ClientHeight());
    const float u = H * MapHeightShare / (GalaxyGrid + Overview.TopCells);
    constexpr int HalfGrid = GalaxyGrid / 2; // whole sectors
    x = static_cast<int>(std::lround(W / 2 + (cx - HalfGrid) * u));
    y = static_cast<int>(std::lround((cy + Overview.TopCells) * u));
}

// What a tick of the game changes: every ship's place, heading and velocity and every planet's
// population.
std::vector<float> TickedState(const TGame& g) {
    std::vector<float> state;
    for (const TPlayer& player : g.Players)
        for (const auto& s : player.Ships)
            state.insert(state.end(),
                         {s->Position.x, s->Position.y, s->Heading, s->Velocity.x, s->Velocity.y});
    for (const auto& column : g.Sectors)
        for (const TSector& sector : column)
            for (const TPlanet& planet : sector.Planets)
                state.push_back(planet.Population);
    return state;
}
} // namespace

TEST_F(AppTest, StartsWithTheWindowSizeButtonsAndTimer) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    EXPECT_TRUE(Messages.empty()) << Messages.front();
    EXPECT_TRUE(Form->Timer1.Enabled());
    const int h = (ScreenHeight() * 4) / 5;
    EXPECT_EQ(Form->ClientHeight(), h);
    EXPECT_EQ(Form->ClientWidth(), (h * 4) / 3);
    EXPECT_EQ(Form->ButtonSize, h / 10);
    EXPECT_FALSE(Form->Buttons[AttackButton].Enabled);
    EXPECT_FALSE(Form->Buttons[1].Visible);
    EXPECT_TRUE(Form->Buttons[MapButton].Enabled);
    ASSERT_TRUE(Game);
    EXPECT_EQ(Textures->IndexOf("planet7"), Game->PlanetTypes[7].TextureIndex);
    EXPECT_EQ(Textures->IndexOf("Glow"), -1);
    EXPECT_GE(Textures->IndexOf("glow"), 0);
    EXPECT_EQ(Engine->RenderSettings->Level, 0);
}

TEST_F(AppTest, StartUpSetsViewAndProjectionFromTheWindowShape) {
    SetScreenSizeForTesting(1920, 1080); // a window of 1152 x 864: 4:3 exactly
    {
        TGLRecorder rec;
        ASSERT_NO_FATAL_FAILURE(StartGame());
        ASSERT_TRUE(Form->Timer1.Enabled()) << Messages.front();
        const int w = Form->ClientWidth(), h = Form->ClientHeight();
        const std::vector<TGLCall> views = rec.Only("glViewport");
        ASSERT_EQ(views.size(), 1u);
        EXPECT_EQ(views[0].Args, (std::vector<double>{0, 0, double(w), double(h)}));
        const std::vector<TGLCall> projections = rec.Only("gluPerspective");
        ASSERT_FALSE(projections.empty());
        for (const TGLCall& p : projections)
            EXPECT_NEAR(p.Args[1], double(w) / h, 1e-6) << p.ToString();
        const TGLRecorder::TMatrix& m = rec.Top(GL_PROJECTION);
        EXPECT_NEAR(m[5] / m[0], double(w) / h, 1e-6);
        // The form's GL names go while the recorder still answers for them.
        Form->Close();
        Form.reset();
    }
    SetScreenSizeForTesting(0, 0);
}

TEST_F(AppTest, EveryGLNameGoesWhileTheContextLives) {
    TGLRecorder rec;
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(Form->Timer1.Enabled()) << Messages.front();
    SkipIntro();
    Frames(2);
    const int textures = rec.Count("glGenTextures");
    ASSERT_GT(textures, 0);
    // What the program's end does: the form closes, its window (with the GL context) goes,
    // then the module's engine and texture set.
    Form->Close();
    Form.reset();
    ResetGLModuleForTesting();
    EXPECT_TRUE(rec.CallsWithoutContext.empty())
        << rec.CallsWithoutContext.size() << " GL calls after the context ended, the first "
        << rec.CallsWithoutContext.front();
    EXPECT_EQ(rec.Count("glDeleteTextures"), textures);
}

TEST_F(AppTest, LogoThenHomeSystemWithOverlay) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(Game);
    const std::vector<float> atStart = TickedState(*Game);
    Frames(60);
    const int W = Form->ClientWidth(), H = Form->ClientHeight();
    std::vector<uint8_t> rgb = Screen();
    // The logo sits in the middle of a black veil; the corners are dark.
    EXPECT_GT(Brightness(rgb, W / 4, H / 2 - 10, 3 * W / 4, H / 2 + 10), 15.0);
    EXPECT_LT(Brightness(rgb, 0, 0, 40, 40), 5.0);
    EXPECT_EQ(TickedState(*Game), atStart); // the game stands still during the logo

    SkipIntro();
    Frames(2);
    EXPECT_NE(TickedState(*Game), atStart); // and runs once it has faded
    rgb = Screen();
    SaveShot("home");
    // Buttons 0 and 4 are drawn, 0 and 2 follow the game state.
    EXPECT_TRUE(Form->Buttons[AttackButton].Enabled);
    EXPECT_FALSE(Form->Buttons[SendFleetButton].Enabled);
    const int bs = Form->ButtonSize / 4;
    EXPECT_GT(Brightness(rgb, ButtonCentreX(MapButton) - bs, ButtonCentreY(MapButton) - bs,
                         ButtonCentreX(MapButton) + bs, ButtonCentreY(MapButton) + bs),
              40.0);
    // Sector name and planet panel at the top right.
    EXPECT_GT(Brightness(rgb, W - 200, 20, W - 60, 50), 8.0);
    ASSERT_TRUE(PlayerShip);
    EXPECT_GT(Brightness(rgb, W - 200, 60, W - 60, 135), 8.0);
    EXPECT_EQ(Engine->RenderSettings->Level, 0);
    EXPECT_FALSE(Engine->In2D);
}

TEST_F(AppTest, MapOverviewHoverSystemViewAndFleetOrder) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    SkipIntro();
    KeyDown(KeyM);
    KeyUp(KeyM);
    EXPECT_TRUE(Form->MapMode);
    // Right click: back to the galaxy overview.
    Click(10, 10, TMouseButton::mbRight);
    EXPECT_FALSE(SectorZoom);
    // Hover a known star system that is not the home one.
    int tx = -1, ty = -1;
    for (int y = 0; y < 30 && tx < 0; ++y)
        for (int x = 0; x < 30; ++x)
            if (Game->Sectors[x][y].Color && !(x == Game->ViewSector.X && y == Game->ViewSector.Y)) {
                tx = x;
                ty = y;
                break;
            }
    ASSERT_GE(tx, 0);
    int wx, wy;
    CellToWindow(*Form, tx, ty, wx, wy);
    MoveMouse(wx, wy);
    Frames(2);
    EXPECT_EQ(Form->HoverKind, HoverOnSystem);
    EXPECT_EQ(MapSectorX, tx);
    EXPECT_EQ(MapSectorY, ty);
    SaveShot("galaxy-overview");
    EXPECT_GT(Brightness(Screen(), wx - 6, wy - 6, wx + 6, wy + 6), 20.0);

    // A left click zooms into it, another chooses the destination there.
    Click(wx, wy);
    EXPECT_TRUE(SectorZoom);
    Frames(1);
    const int W = Form->ClientWidth(), H = Form->ClientHeight();
    Click(W / 3, H / 3);
    Frames(1);
    EXPECT_EQ(Game->Players[0].DestSector.X, tx);
    EXPECT_NEAR(Game->Players[0].DestPos.x, 100000.0f / 3, 400);
    EXPECT_TRUE(Form->Buttons[SendFleetButton].Enabled);
    Frames(100); // the marker fades in
    SaveShot("system-view");

    // Send the fleet: the flagship warps and the log says where.
    Click(ButtonCentreX(SendFleetButton), ButtonCentreY(SendFleetButton));
    ASSERT_FALSE(MessageLog.empty());
    const std::string& last = MessageLog.back();
    EXPECT_EQ(last.rfind("Sending fleet to ", 0), 0u) << last;
    ASSERT_TRUE(PlayerShip);
    EXPECT_GT(PlayerShip->WarpState, 0);
    KeyDown(KeyM);
    KeyUp(KeyM);
    EXPECT_FALSE(Form->MapMode);
    // Through the alignment into the jump: the tunnel shows.
    for (int i = 0; i < 400 && PlayerShip && PlayerShip->WarpState != 255; ++i)
        Game->Tick();
    ASSERT_TRUE(PlayerShip);
    ASSERT_EQ(PlayerShip->WarpState, 255);
    while (PlayerShip && PlayerShip->WarpState == 255 && PlayerShip->WarpProgress < 0.45f)
        Game->Tick();
    Frames(1);
    std::vector<uint8_t> rgb = Screen();
    SaveShot("warp");
    // The tunnel tints the picture blue.
    double r = 0, b = 0;
    for (size_t i = 0; i < rgb.size(); i += 3) {
        r += rgb[i];
        b += rgb[i + 2];
    }
    EXPECT_GT(b, r * 1.2);
}

TEST_F(AppTest, FightShowsBeamsExplosionsAndTargetLock) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    SkipIntro();
    ASSERT_TRUE(PlayerShip);
    // Two enemy escorts right in front of the flagship.
    const TVector2f at = PlayerShip->Position;
    for (int k = 0; k < 2; ++k) {
        TShip* enemy = Game->AddShip(1, TVector2f{at.x + 30 + 5 * k, at.y + 10}, PlayerShip->Sector);
        ASSERT_NE(enemy, nullptr);
        enemy->Hull = 4;
    }
    Game->Players[0].InCombat = true;
    bool sawBeams = false, sawLock = false;
    for (int i = 0; i < 600 && !(sawBeams && Game->ParticleEngine->ParticleCount > 100); ++i) {
        Frames(1);
        if (Game->BeamCount > 0 && !sawBeams) {
            sawBeams = true;
            SaveShot("fight");
        }
        if (PlayerShip && PlayerShip->Target && !sawLock) {
            // "<TARGET LOCKED>" pulses in red at the top centre of this frame.
            sawLock = true;
            const int W = Form->ClientWidth();
            std::vector<uint8_t> rgb = Screen();
            double red = 0, green = 0;
            for (int y = 12; y < 40; ++y)
                for (int x = W / 2 - 100; x < W / 2 + 100; ++x) {
                    red += rgb[(static_cast<size_t>(y) * W + x) * 3];
                    green += rgb[(static_cast<size_t>(y) * W + x) * 3 + 1];
                }
            EXPECT_GT(red, green + 2000);
        }
    }
    EXPECT_TRUE(sawBeams);
    EXPECT_TRUE(sawLock);
    EXPECT_GT(Game->ParticleEngine->ParticleCount, 100);
}
