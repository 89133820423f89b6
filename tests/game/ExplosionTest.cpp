// The explosion of a destroyed ship: its 100 particles and their random draws, and when the
// combat step makes one.
#include "game/Game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/extra/ParticleEngine.h"
#include "engine/math/GameMath.h"
#include "tests/game/StarNameFixture.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SharedGlobals.h"

namespace {

// Checks an explosion in two ways: by calling SpawnExplosion directly and replaying its random
// draws, and by letting CombatStep destroy a ship. SetUp resets the shared globals, seeds the
// generator before Create so that the galaxy is repeatable, and lends the game a pointer to the
// fixture's particle engine. Particles is declared before Game, so the game is destroyed first and
// the engine outlives the pointer to it.
class Explosion : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetSharedGlobals();
        const std::string names = Scratch.File("StarNames.txt");
        ASSERT_TRUE(WriteNamesFile(names, InventedStarNames(60)));
        RandSeed(77);
        Game = TGame::Create(names);
        ASSERT_NE(Game, nullptr) << LastErrorText();
        Particles.AddParticleType(0, 0.5f, -0.03f, -0.001f);
        Game->ParticleEngine = &Particles;
    }

    // A fresh shooter of player 1 and a nearly dead target of player 2, 10 apart in sector.
    void Duel(TSectorCoord sector, TShip*& shooter, TShip*& target) {
        shooter = Game->AddShip(1, Vector2f(50000, 50000), sector);
        target = Game->AddShip(2, Vector2f(50010, 50000), sector);
        shooter->Cooldown = 0;
        shooter->Target = target;
        target->Hull = 1; // any hit (3 to 5) destroys it
    }

    TScratchFolder Scratch{"explosion-"};
    TParticleEngine Particles;
    std::unique_ptr<TGame> Game;
};

TEST_F(Explosion, HundredParticlesWithFiveDrawsEachInOrder) {
    const TVector2f at = Vector2f(1200, 3400), drift = Vector2f(0.5f, -0.25f);
    RandSeed(5);
    Game->SpawnExplosion(at, drift);
    ASSERT_EQ(Particles.ParticleCount, 100);
    // This is draw 501 after the seed. The replay below must reach the same value, which catches
    // an explosion that draws more or fewer than five numbers per particle.
    const double next = RandomReal();

    RandSeed(5);
    for (int i = 0; i < 100; ++i) {
        const double a = 2 * M_PI * RandomReal();
        const double v = RandomReal();
        const double red = 0.5 + 0.5 * RandomReal();
        const double green = 0.5 + 0.5 * RandomReal();
        // The vertical speed reuses v, so a changed order of draws shows here: with v 0.8 and a
        // draw of 0.75 it is 0.25 * 0.8 = 0.2.
        const double up = (RandomReal() - 0.5) * v;
        const TParticle& p = Particles.Particles[i];
        EXPECT_EQ(p.Kind, 0);
        EXPECT_FLOAT_EQ(p.Color.r, float(red)) << i;
        EXPECT_FLOAT_EQ(p.Color.g, float(green)) << i;
        EXPECT_FLOAT_EQ(p.Color.b, 0.2f);
        EXPECT_FLOAT_EQ(p.Color.a, 0.5f);
        EXPECT_FLOAT_EQ(p.Size, 0.3f);
        EXPECT_FLOAT_EQ(p.Position.x, 1200);
        EXPECT_FLOAT_EQ(p.Position.y, 0);
        // The map's y becomes the particle's z; the particle's own y is the vertical axis and
        // starts at 0.
        EXPECT_FLOAT_EQ(p.Position.z, 3400);
        // The tolerance is absolute because drift can nearly cancel the cosine term, and a few
        // float steps around a value near 0 would be too strict.
        EXPECT_NEAR(p.Velocity.x, v * std::cos(a) + 0.5, 1e-6) << i;
        EXPECT_NEAR(p.Velocity.y, up, 1e-6) << i;
        EXPECT_NEAR(p.Velocity.z, v * std::sin(a) - 0.25, 1e-6) << i;
    }
    EXPECT_EQ(RandomReal(), next); // 500 draws, no more
}

TEST_F(Explosion, OnlyAKillInTheViewedSectorWithAnEngineMakesOne) {
    struct Case {
        const char* name;
        bool viewed;
        bool engine;
        int particles;
    };
    const Case cases[] = {
        {"viewed", true, true, 100}, {"elsewhere", false, true, 0}, {"no engine", true, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Particles.ClearParticles();
        Game->ParticleEngine = c.engine ? &Particles : nullptr;
        TSectorCoord sector = Game->ViewSector;
        // One column over, wrapping from the last column to 0 so that the sector stays inside the
        // grid.
        if (!c.viewed) sector.X = int16_t((sector.X + 1) % GalaxyGrid);
        TShip* shooter = nullptr;
        TShip* target = nullptr;
        Duel(sector, shooter, target);
        // Read after Duel, so the count includes the target.
        const int32_t before = Game->Players[2].ShipCount;
        Game->CombatStep(*shooter);
        EXPECT_EQ(Game->Players[2].ShipCount, before - 1); // destroyed whether seen or not
        EXPECT_EQ(shooter->Target, nullptr);
        EXPECT_EQ(Particles.ParticleCount, c.particles);
        Game->DestroyShip(shooter);
    }
}

} // namespace
