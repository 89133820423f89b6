// The tick -- beams, flagship flight, production and growth, ship order, camera,
// star field.
#include "tests/game/GameTestSupport.h"

#include <cmath>

using TickTest = GameTest;

namespace {} // namespace

// Puts one ship under the player's control, so that a single Tick shows the effect of the keys
// with no other ship interfering. Each test sets the heading and velocity it needs, then reaches
// the same galaxy through game.
class FlightTest : public GameTest {
  protected:
    // A lone human flagship in an empty galaxy, the camera looking along yaw.
    TShip& Flagship(float heading, TVector2f velocity, float yaw = 90) {
        TGame& g = Empty();
        TShip* s = g.AddShip(0, Vector2f(50000, 50000), SectorCoord(10, 10));
        s->ShipClass = FlagshipClass;
        s->FleetMember = true;
        s->Heading = heading;
        s->Velocity = velocity;
        PlayerShip = s;
        // Setting the yaw and its target to the same value leaves the camera nothing to ease, so
        // the view direction stays fixed during the tick.
        g.CamYaw = g.CamYawTarget = yaw;
        return *s;
    }
};

// Velocity is in units per tick and has no drag, so it must come back bit for bit. The position is
// compared loosely because floats near 50000 are about 0.004 apart. The camera must follow the
// position after the move, not before it.
TEST_F(FlightTest, WithNoKeysTheFlagshipKeepsCourse) {
    TShip& s = Flagship(45, Vector2f(0.3f, 0.1f));
    game->Tick();
    EXPECT_EQ(s.Heading, 45);
    EXPECT_EQ(s.Velocity.x, 0.3f);
    EXPECT_EQ(s.Velocity.y, 0.1f);
    EXPECT_FLOAT_EQ(s.Position.x, 50000.3f);
    EXPECT_FALSE(s.EngineOn);
    EXPECT_TRUE(game->ViewSector == s.Sector);
    EXPECT_EQ(game->CamPos.x, s.Position.x);
}

// Each tick closes 3 percent of the gap between heading and view: 45 - 1.35 = 43.65. At that angle
// the engine runs but adds no speed yet.
TEST_F(FlightTest, ThrustFarOffTheViewTurnsWithoutSpeed) {
    TShip& s = Flagship(45, Vector2f(0, 0), 90); // camera yaw 90 looks along heading 0
    Keys[KeyW] = true;
    game->Tick();
    EXPECT_FLOAT_EQ(s.Heading, 45 - 0.03f * 45);
    EXPECT_EQ(s.Velocity.x, 0);
    EXPECT_EQ(s.Velocity.y, 0);
    EXPECT_TRUE(s.EngineOn);
}

TEST_F(FlightTest, ThrustNearTheViewGainsSpeed) {
    TShip& s = Flagship(5, Vector2f(0, 0), 90);
    Keys[KeyW] = true;
    game->Tick();
    // The turn comes before the push, so the thrust acts along the new heading of 4.85 degrees and
    // not along the old 5. From rest the gain is 0.02 * 0.8 = 0.016.
    const double h = (5 - 0.03 * 5) * M_PI / 180;
    EXPECT_NEAR(s.Heading, 4.85, 1e-4);
    EXPECT_NEAR(s.Velocity.x, 0.02 * 0.8 * std::cos(h), 1e-6);
    EXPECT_NEAR(s.Velocity.y, 0.02 * 0.8 * std::sin(h), 1e-6);
}

TEST_F(FlightTest, ThrustAndBrakeTogetherThrust) {
    TShip& s = Flagship(0, Vector2f(0.5f, 0), 90);
    Keys[KeyW] = Keys[KeyS] = true;
    game->Tick();
    // The gain is smaller at speed: the factor is 0.3 at a speed of 0.5, against 0.8 from rest.
    // The result is 0.506, where braking would have given 0.485.
    EXPECT_NEAR(s.Velocity.x, 0.5 + 0.02 * 0.3, 1e-6);
}

// Braking takes 3 percent off both components: 0.5 * 0.97 = 0.485 and -0.2 * 0.97 = -0.194. The
// direction of flight is unchanged.
TEST_F(FlightTest, BrakeEasesTowardRest) {
    TShip& s = Flagship(0, Vector2f(0.5f, -0.2f), 90);
    Keys[KeyS] = true;
    game->Tick();
    EXPECT_NEAR(s.Velocity.x, 0.485, 1e-6);
    EXPECT_NEAR(s.Velocity.y, -0.194, 1e-6);
    EXPECT_FALSE(s.EngineOn);
}

TEST_F(FlightTest, StrafeKeysPushSideways) {
    TShip& s = Flagship(0, Vector2f(0, 0), 90);
    Keys[KeyA] = true;
    game->Tick();
    EXPECT_NEAR(s.Velocity.y, -0.02 * 0.16, 1e-6);
    EXPECT_NEAR(s.Velocity.x, 0, 1e-6);
    // The first key is released and the velocity zeroed so that the second push is measured alone.
    // Otherwise the two would cancel out.
    Keys[KeyA] = false;
    Keys[KeyD] = true;
    s.Velocity = Vector2f(0, 0);
    game->Tick();
    EXPECT_NEAR(s.Velocity.y, 0.02 * 0.16, 1e-6);
}

TEST_F(FlightTest, AWarpingFlagshipIgnoresTheKeys) {
    TShip& s = Flagship(0, Vector2f(0, 0), 90);
    game->WarpTo(s, Vector2f(50000, 50000), SectorCoord(11, 10));
    Keys[KeyS] = true;
    Keys[KeyA] = true;
    // The speed is set after the order and points along the warp course. A working brake key would
    // bring it down to 0.485, below the bound checked at the end.
    s.Velocity = Vector2f(0.5f, 0);
    game->Tick();
    EXPECT_TRUE(s.EngineOn); // set by the warp, not by W
    EXPECT_GE(s.Velocity.x, 0.5f);
}

// The map's y axis is the z axis of the star field. A velocity of (1, 2) takes 1 from x and 2 from
// z, and the height y stays at 20.
TEST_F(FlightTest, StarsScrollAgainstTheFlagship) {
    TShip& s = Flagship(0, Vector2f(1, 2), 90);
    game->Stars[0].Position = Vector3f(10, 20, 30);
    game->Tick();
    EXPECT_FLOAT_EQ(game->Stars[0].Position.x, 9);
    EXPECT_FLOAT_EQ(game->Stars[0].Position.y, 20);
    EXPECT_FLOAT_EQ(game->Stars[0].Position.z, 28);
    (void)s;
}

// The cube reaches from -100 to 100 and is 200 wide, so 100.5 becomes -99.5. Exactly 100 or -100
// stays, and the height y is not wrapped.
TEST_F(TickTest, StarsWrapInTheCube) {
    TGame& g = Empty();
    g.Stars[0].Position = Vector3f(100.5f, 150, -100.5f);
    g.Stars[1].Position = Vector3f(100, 0, -100);
    g.Tick();
    EXPECT_FLOAT_EQ(g.Stars[0].Position.x, -99.5f);
    EXPECT_FLOAT_EQ(g.Stars[0].Position.y, 150);
    EXPECT_FLOAT_EQ(g.Stars[0].Position.z, 99.5f);
    EXPECT_FLOAT_EQ(g.Stars[1].Position.x, 100);
    EXPECT_FLOAT_EQ(g.Stars[1].Position.z, -100);
}

// A beam loses 10 alpha per tick and is removed when it has less than that left. So 9 is removed,
// while 10 drops to 0 and lasts until the next tick. The beam moved into the gap must still fade
// once in the same tick, 255 to 245, neither skipped nor faded twice.
TEST_F(TickTest, BeamsFadeAndTheDeadAreRemoved) {
    TGame& g = Empty();
    g.BeamCount = 3;
    g.Beams[0].Color = Color4b(255, 0, 0, 9);
    g.Beams[1].Color = Color4b(255, 0, 0, 10);
    g.Beams[2].Color = Color4b(255, 0, 0, 255);
    g.Beams[2].From = Vector2f(7, 7);
    g.Tick();
    ASSERT_EQ(g.BeamCount, 2);
    EXPECT_EQ(g.Beams[0].Color.A, 245); // the last beam moved into the gap
    EXPECT_EQ(g.Beams[0].From.x, 7);
    EXPECT_EQ(g.Beams[1].Color.A, 0);
    g.Tick();
    ASSERT_EQ(g.BeamCount, 1);
    EXPECT_EQ(g.Beams[0].Color.A, 235);
}

TEST_F(TickTest, ANewBeamLives26Ticks) {
    TGame& g = Empty();
    g.BeamCount = 1;
    g.Beams[0].Color = Color4b(255, 0, 0, 255);
    // After 25 ticks the alpha is 255 - 250 = 5, too little for another step, so tick 26 removes
    // the beam.
    for (int t = 0; t < 25; ++t)
        g.Tick();
    EXPECT_EQ(g.BeamCount, 1);
    g.Tick();
    EXPECT_EQ(g.BeamCount, 0);
}

// Growth is 0.001 per tick and is tested against the capacity before the step. 29.9995 is still
// below 30, so it goes to about 30.0005 and then stops. The planets at entries 1 and 3 keep their
// 0 and 3.
TEST_F(TickTest, HabitablePlanetsGrowOwnedOrNotUpToCapacity) {
    TGame& g = Empty();
    AddSystem(g, 2, 2,
              {Planet(5, 10, {}, -1, 0), Planet(1, 14, {}, -1, 0), Planet(3, 10, {}, -1, 29.9995f),
               Planet(0, 10, {}, -1, 3)});
    g.Tick();
    const auto& planets = g.Sectors[2][2].Planets;
    EXPECT_FLOAT_EQ(planets[0].Population, 0.001f);
    EXPECT_EQ(planets[1].Population, 0);
    const float passed = planets[2].Population;
    EXPECT_GT(passed, 30); // the last step may pass the capacity
    EXPECT_LT(passed, 30.001f);
    g.Tick();
    EXPECT_EQ(planets[2].Population, passed);
    EXPECT_EQ(planets[3].Population, 3);
}

// The player has no ship yet, so there is no fleet to join. The new ship gets no warp order and
// leaves no message.
TEST_F(TickTest, AFirstShipIsBuiltQuietlyAndStaysAtItsPlanet) {
    TGame& g = Empty();
    AddSystem(g, 4, 5, {Planet(8, 12, Vector2f(40000, 45000), 3, 1e6f)});
    g.Tick(); // chance 5 per tick: always builds
    g.Sectors[4][5].Planets[0].Population = 0;
    ASSERT_EQ(g.Players[3].ShipCount, 1);
    const TShip& s = *g.Players[3].Ships[0];
    EXPECT_TRUE(MessageLog.empty());
    EXPECT_EQ(s.WarpState, 0);
    EXPECT_TRUE(s.Sector == SectorCoord(4, 5));
    EXPECT_EQ(s.ShipClass, EscortClass);
    EXPECT_LT(std::hypot(s.Position.x - 40000.0, s.Position.y - 45000.0), 1.0);
}

// Joining the fleet or standing guard is a random choice, so twelve seeds are played and both
// outcomes must turn up. The leader is added before the tick, which makes the new ship the
// player's second and therefore one that is announced.
TEST_F(TickTest, LaterShipsWarpToTheFleetOrGuardWithTheirMessage) {
    int warped = 0, guarding = 0;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        RandSeed(seed);
        MessageLog.clear();
        TGame& g = Empty();
        AddSystem(g, 4, 5, {Planet(8, 12, Vector2f(40000, 45000), 6, 0)});
        TShip* leader = g.AddShip(6, Vector2f(100, 100), SectorCoord(9, 9));
        leader->ShipClass = FlagshipClass;
        leader->FleetMember = true;
        g.Sectors[4][5].Planets[0].Population = 1e6f;
        g.Tick();
        ASSERT_EQ(g.Players[6].ShipCount, 2);
        const TShip& s = *g.Players[6].Ships[1];
        // The log was cleared for this seed, so one new ship takes it from empty to its full five
        // lines, with the newest at the back.
        ASSERT_EQ(MessageLog.size(), 5u);
        if (s.FleetMember) {
            ++warped;
            EXPECT_EQ(MessageLog.back(), "New ship warping to fleet");
            EXPECT_EQ(s.WarpState, 2); // ordered in production, one alignment step in the ship walk
            EXPECT_TRUE(s.WarpSector == SectorCoord(9, 9));
        } else {
            ++guarding;
            EXPECT_EQ(MessageLog.back(), "New ship built for sector defence");
            EXPECT_EQ(s.WarpState, 0);
        }
    }
    EXPECT_GT(warped, 0);
    EXPECT_GT(guarding, 0);
}

// Two ticks are needed because the first ship is built without a message and the second one brings
// the log to life.
TEST_F(TickTest, ComputerPlayersProduceMessagesToo) {
    TGame& g = Empty();
    AddSystem(g, 1, 1, {Planet(9, 12, Vector2f(40000, 45000), 7, 1e6f)});
    g.Tick();
    g.Tick();
    EXPECT_EQ(g.Players[7].ShipCount, 2);
    EXPECT_EQ(MessageLog.size(), 5u);
}

TEST_F(TickTest, CameraYawEasesTheShortWayRound) {
    TGame& g = Empty();
    g.CamYaw = 350;
    g.CamYawTarget = 10;
    g.CamPitch = 30;
    g.CamPitchTarget = 50;
    g.CamDist = 10;
    g.CamDistTarget = 20;
    g.Tick();
    // The short way from 350 to 10 leads through 360, so the yaw is first taken as -10 and then
    // eased by a tenth of the gap of 20, giving -8. Going back, 10 becomes 370 and eases to 368.
    // CamYaw may thus lie outside 0 to 360 between ticks.
    EXPECT_FLOAT_EQ(g.CamYaw, -8);
    EXPECT_FLOAT_EQ(g.CamPitch, 32);
    EXPECT_FLOAT_EQ(g.CamDist, 11);
    g.CamYaw = 10;
    g.CamYawTarget = 350;
    g.Tick();
    EXPECT_FLOAT_EQ(g.CamYaw, 368);
    // At this size a float does not change when 360 is subtracted, so wrapping by repeated
    // subtraction would loop forever.
    g.CamYaw = 1e30f; // a corrupted camera does not hang the tick
    g.Tick();
    EXPECT_TRUE(std::isfinite(g.CamYaw));
}

TEST_F(TickTest, HeadingsAreWrappedIntoAFullCircle) {
    TGame& g = Empty();
    TShip* a = g.AddShip(1, Vector2f(500, 500), SectorCoord(0, 0));
    TShip* b = g.AddShip(1, Vector2f(900, 900), SectorCoord(0, 0));
    a->Heading = -1;
    b->Heading = 361;
    g.Tick(); // guards without a planet keep their heading
    EXPECT_FLOAT_EQ(a->Heading, 359);
    EXPECT_FLOAT_EQ(b->Heading, 1);
    // Adding 360 to so small a negative number rounds to exactly 360 as a float, because
    // neighbouring values there are about 0.00003 apart. The wrap must still deliver a result
    // below 360.
    a->Heading = -1e-6f;
    g.Tick();
    EXPECT_GE(a->Heading, 0);
    EXPECT_LT(a->Heading, 360);
}

// A new ship starts at 60, so 59 ticks leave 1. Of the two further ticks the first reaches 0, and
// the second shows that the count stops there and does not go negative.
TEST_F(TickTest, CooldownCountsDownEveryTick) {
    TGame& g = Empty();
    TShip* s = g.AddShip(2, Vector2f(500, 500), SectorCoord(0, 0));
    for (int t = 0; t < 59; ++t)
        g.Tick();
    EXPECT_EQ(s->Cooldown, 1);
    g.Tick();
    g.Tick();
    EXPECT_EQ(s->Cooldown, 0);
}
