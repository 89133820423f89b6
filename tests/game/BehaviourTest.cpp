// Escorts, computer and human flagships, the combat step and destruction.
#include "tests/game/GameTestSupport.h"

#include <cmath>

using BehaviourTest = GameTest;
using CombatTest = GameTest;

namespace {
double Len(TVector2f v) {
    return std::hypot(v.x, v.y);
}
} // namespace

TEST_F(BehaviourTest, FleetEscortWithTheLeaderElsewhereWarpsToIt) {
    TGame& g = Empty();
    TShip* leader = g.AddShip(2, Vector2f(300, 400), SectorCoord(7, 7));
    // The class makes this ship the one that the player's fleet members follow.
    leader->ShipClass = FlagshipClass;
    TShip* escort = g.AddShip(2, Vector2f(50000, 50000), SectorCoord(3, 3));
    escort->FleetMember = true;
    // The arguments after the ship are its player and its index in that player's list. The escort
    // was added second, so its index is 1.
    g.ShipBehaviour(*escort, 2, 1);
    EXPECT_EQ(escort->WarpState, 1);
    EXPECT_TRUE(escort->WarpSector == SectorCoord(7, 7));
    // The warp ends near the leader, not on top of it. The extra 0.001 allows for float rounding
    // at the edge of the 30 unit radius.
    EXPECT_LT(std::hypot(escort->WarpTarget.x - 300.0, escort->WarpTarget.y - 400.0), 30.001);
}

TEST_F(BehaviourTest, FleetEscortSteersToItsFormationSlot) {
    TGame& g = Empty();
    TShip* leader = g.AddShip(2, Vector2f(50000, 50000), SectorCoord(3, 3));
    leader->ShipClass = FlagshipClass;
    TShip* escort = g.AddShip(2, Vector2f(49000, 50000), SectorCoord(3, 3));
    escort->FleetMember = true;
    // Entry 1 of 2: the slot lies at 180 degrees, 5 units from the leader, straight ahead.
    escort->Heading = 0;
    g.ShipBehaviour(*escort, 2, 1);
    EXPECT_EQ(escort->WarpState, 0);
    EXPECT_TRUE(escort->EngineOn);
    // One step from rest gives a speed of 0.03 * 0.8 = 0.024 along the heading.
    EXPECT_FLOAT_EQ(escort->Velocity.x, 0.03f * 0.8f);
    EXPECT_NEAR(escort->Heading, 0, 1e-4);

    // Facing away, it turns by 5 % of the clamped difference and does not thrust.
    escort->Heading = 180;
    escort->Velocity = Vector2f(0, 0);
    g.ShipBehaviour(*escort, 2, 1);
    EXPECT_FALSE(escort->EngineOn);
    // The difference of 180 degrees is clamped to 90, and 5 % of that is 4.5. The absolute value
    // accepts a turn either way, since both are equally short.
    EXPECT_NEAR(std::fabs(escort->Heading - 180), 4.5, 1e-3);
    EXPECT_EQ(Len(escort->Velocity), 0);
}

TEST_F(BehaviourTest, FleetEscortsSettleNearTheirSlots) {
    TGame& g = Empty();
    TShip* leader = g.AddShip(2, Vector2f(50000, 50000), SectorCoord(3, 3));
    leader->ShipClass = FlagshipClass;
    leader->FleetMember = true;
    TShip* escort = g.AddShip(2, Vector2f(50300, 50300), SectorCoord(3, 3));
    escort->FleetMember = true;
    double nearest = 1e9;
    // The slot is worked out anew after each tick because the leader moves. The first 1000 ticks
    // are left for the approach from over 400 units away. The closest distance is kept rather than
    // the last, as the escort goes on circling.
    for (int t = 0; t < 3000; ++t) {
        g.Tick();
        const double slotX = leader->Position.x - 5.0, slotY = leader->Position.y; // 180 degrees
        if (t > 1000)
            nearest = std::min(nearest, std::hypot(escort->Position.x - slotX, escort->Position.y - slotY));
    }
    // Leader drift moves the slot a little; the escort reaches it and circles close by.
    EXPECT_LT(nearest, 30);
}

TEST_F(BehaviourTest, GuardSteersAroundTheNearestPlanet) {
    TGame& g = Empty();
    AddSystem(g, 3, 3, {Planet(4, 12, Vector2f(60000, 50000))});
    // A ship that is neither a flagship nor a fleet member acts as a guard.
    TShip* guard = g.AddShip(4, Vector2f(50000, 50000), SectorCoord(3, 3));
    guard->Heading = 0; // the planet (and its guard point) lies ahead
    g.ShipBehaviour(*guard, 4, 0);
    EXPECT_TRUE(guard->EngineOn);
    EXPECT_GT(guard->Velocity.x, 0);
}

TEST_F(BehaviourTest, GuardWithoutAPlanetKeepsCourseWithTheEngineOff) {
    TGame& g = Empty();
    // No system is added to this sector, so the guard finds no planet to circle.
    TShip* guard = g.AddShip(4, Vector2f(50000, 50000), SectorCoord(12, 3));
    guard->Heading = 33;
    guard->Velocity = Vector2f(0.4f, -0.2f);
    guard->EngineOn = true;
    for (int t = 0; t < 500; ++t)
        g.Tick();
    EXPECT_FALSE(guard->EngineOn);
    // Exact comparisons are meant here. Without a planet, the 500 ticks must not touch heading or
    // velocity at all, not even by a rounding step.
    EXPECT_EQ(guard->Heading, 33);
    EXPECT_EQ(guard->Velocity.x, 0.4f);
    EXPECT_EQ(guard->Velocity.y, -0.2f);
    EXPECT_EQ(LastErrorText(), "");
}

TEST_F(BehaviourTest, GuardsSometimesPickATarget) {
    TGame& g = Empty();
    AddSystem(g, 3, 3, {Planet(4, 12, Vector2f(60000, 50000))});
    TShip* guard = g.AddShip(4, Vector2f(60000, 50000), SectorCoord(3, 3));
    TShip* enemy = g.AddShip(5, Vector2f(60000, 52000), SectorCoord(3, 3));
    int ticks = 0;
    // The choice is random, so the loop waits for it. At one chance in a thousand, 20000 tries
    // without a pick are all but impossible, and the limit keeps a failure from hanging the test.
    while (guard->Target == nullptr && ticks < 20000) {
        g.ShipBehaviour(*guard, 4, 0);
        ++ticks;
    }
    EXPECT_EQ(guard->Target, enemy); // about one tick in a thousand
}

TEST_F(BehaviourTest, EscortWithATargetSteersTowardIt) {
    TGame& g = Empty();
    TShip* escort = g.AddShip(1, Vector2f(1000, 1000), SectorCoord(3, 3));
    // Bearings grow from +x toward +y, so a target straight along +y lies at 90.
    TShip* enemy = g.AddShip(2, Vector2f(1000, 2000), SectorCoord(3, 3)); // bearing 90
    escort->Target = enemy;
    escort->Heading = 80;
    g.ShipBehaviour(*escort, 1, 0);
    // 5 % of the 10 degrees still to turn is 0.5. The engine runs although the ship is not yet
    // exactly on course.
    EXPECT_NEAR(escort->Heading, 80.5, 1e-3);
    EXPECT_TRUE(escort->EngineOn);
}

TEST_F(BehaviourTest, ComputerFlagshipAloneNeverFightsAndSendsItsFleet) {
    TGame& g = Empty();
    AddSystem(g, 10, 10, {Planet(4, 12, Vector2f(60000, 50000)), Planet(5, 12, Vector2f(50000, 61000))});
    TShip* flagship = g.AddShip(1, Vector2f(60000, 50000), SectorCoord(10, 10));
    flagship->ShipClass = FlagshipClass;
    flagship->FleetMember = true;
    TShip* follower = g.AddShip(1, Vector2f(60000, 50000), SectorCoord(10, 10));
    follower->FleetMember = true;
    TShip* guard = g.AddShip(1, Vector2f(60000, 50000), SectorCoord(10, 10));
    int orders = 0;
    for (int t = 0; t < 30000; ++t) {
        // Taken before the tick so that an order counts once, when WarpState leaves zero, and not
        // again on each tick of the warp.
        const bool wasWarping = flagship->WarpState > 0;
        g.Tick();
        ASSERT_FALSE(g.Players[1].InCombat);
        if (!wasWarping && flagship->WarpState > 0) {
            ++orders;
            EXPECT_GT(follower->WarpState, 0); // the whole fleet goes
            EXPECT_EQ(guard->WarpState, 0);    // guards stay
            EXPECT_TRUE(g.Players[1].DestSector == SectorCoord(10, 10) || g.Players[1].DestSector.X == -1);
        }
    }
    // Once in about 1000 ticks of idling, plus about 255 ticks per warp.
    EXPECT_GE(orders, 8);
    // 30000 ticks at roughly 1255 per round give about 24 orders. The bounds are wide because the
    // waiting time is random.
    EXPECT_LE(orders, 50);
}

TEST_F(BehaviourTest, ComputerFlagshipEntersCombatWithEnemiesThenTargetsThem) {
    TGame& g = Empty();
    TShip* flagship = g.AddShip(3, Vector2f(100, 100), SectorCoord(4, 4));
    flagship->ShipClass = FlagshipClass;
    TShip* enemy = g.AddShip(6, Vector2f(150, 100), SectorCoord(4, 4));
    int calls = 0;
    // Entering combat is left to chance, so several calls may be needed. Even the call that
    // switches the mode on sets no target, as the check inside the loop shows; that waits for the
    // next call.
    while (!g.Players[3].InCombat && calls < 5000) {
        g.ShipBehaviour(*flagship, 3, 0);
        ++calls;
        EXPECT_EQ(flagship->Target, nullptr);
    }
    ASSERT_TRUE(g.Players[3].InCombat);
    g.ShipBehaviour(*flagship, 3, 0);
    EXPECT_EQ(flagship->Target, enemy);

    // The enemy pointer must not be used after this.
    g.DestroyShip(enemy); // no enemy left: combat mode ends
    g.ShipBehaviour(*flagship, 3, 0);
    EXPECT_FALSE(g.Players[3].InCombat);
}

TEST_F(BehaviourTest, ComputerFlagshipDriftsSlowlyWhenIdle) {
    TGame& g = Empty();
    TShip* flagship = g.AddShip(3, Vector2f(100, 100), SectorCoord(4, 4));
    flagship->ShipClass = FlagshipClass;
    flagship->Heading = 0;
    g.ShipBehaviour(*flagship, 3, 0);
    // The idle push is a tenth of an escort's: 0.03 * 0.08 = 0.0024.
    EXPECT_FLOAT_EQ(flagship->Velocity.x, 0.03f * 0.08f);
}

TEST_F(BehaviourTest, HumanCombatCapturesAnUnclaimedPlanet) {
    TGame& g = Empty();
    // Owner -1 marks an unclaimed planet. Its population of 0 is raised to 1 by the capture.
    AddSystem(g, 8, 8,
              {Planet(5, 12, Vector2f(51000, 50000), -1, 0), Planet(6, 12, Vector2f(60000, 50000), 2, 4)});
    TShip* s = g.AddShip(0, Vector2f(50000, 50000), SectorCoord(8, 8));
    s->ShipClass = FlagshipClass;
    PlayerShip = s;
    g.Players[0].InCombat = true;
    g.ShipBehaviour(*s, 0, 0);
    EXPECT_EQ(g.Sectors[8][8].Planets[0].Owner, 0);
    EXPECT_EQ(g.Sectors[8][8].Planets[0].Population, 1);
    EXPECT_EQ(g.Sectors[8][8].Planets[1].Owner, 2); // one planet per combat
    EXPECT_FALSE(g.Players[0].InCombat);
    // The log is filled up to five lines with empty ones in front, and the newest message stands
    // last. Two messages therefore leave three empty lines.
    EXPECT_EQ(MessageLog, (TStringList{"", "", "", "Planet captured", "Combat ended"}));
}

TEST_F(BehaviourTest, CaptureKeepsAPopulationAboveOne) {
    TGame& g = Empty();
    // A planet held by another player is taken as well when no enemy ship is in the sector. Its
    // 7.5 stays, since only a population below 1 is raised.
    AddSystem(g, 8, 8, {Planet(6, 12, Vector2f(51000, 50000), 5, 7.5f)});
    TShip* s = g.AddShip(0, Vector2f(50000, 50000), SectorCoord(8, 8));
    s->ShipClass = FlagshipClass;
    g.Players[0].InCombat = true;
    g.ShipBehaviour(*s, 0, 0);
    EXPECT_EQ(g.Sectors[8][8].Planets[0].Owner, 0);
    EXPECT_EQ(g.Sectors[8][8].Planets[0].Population, 7.5f);
}

TEST_F(BehaviourTest, HumanCombatAtAnOwnPlanetOnlyEnds) {
    TGame& g = Empty();
    AddSystem(g, 8, 8, {Planet(8, 12, Vector2f(51000, 50000), 0, 10)});
    TShip* s = g.AddShip(0, Vector2f(50000, 50000), SectorCoord(8, 8));
    s->ShipClass = FlagshipClass;
    g.Players[0].InCombat = true;
    g.ShipBehaviour(*s, 0, 0);
    // An owned planet brings no capture message, only the one that ends the combat.
    EXPECT_EQ(MessageLog, (TStringList{"", "", "", "", "Combat ended"}));
    EXPECT_FALSE(g.Players[0].InCombat);
}

TEST_F(BehaviourTest, HumanCombatWithoutPlanetsEndsAndWithEnemiesTargets) {
    TGame& g = Empty();
    TShip* s = g.AddShip(0, Vector2f(50000, 50000), SectorCoord(8, 8));
    s->ShipClass = FlagshipClass;
    g.Players[0].InCombat = true;
    // An enemy ship keeps the combat going: it becomes the target and nothing is logged. Only once
    // it is gone does the same call end the combat.
    TShip* enemy = g.AddShip(4, Vector2f(50500, 50000), SectorCoord(8, 8));
    g.ShipBehaviour(*s, 0, 0);
    EXPECT_EQ(s->Target, enemy);
    EXPECT_TRUE(g.Players[0].InCombat);
    EXPECT_TRUE(MessageLog.empty());
    g.DestroyShip(enemy);
    g.ShipBehaviour(*s, 0, 0);
    EXPECT_FALSE(g.Players[0].InCombat);
    EXPECT_EQ(MessageLog.back(), "Combat ended");
}

TEST_F(BehaviourTest, HumanFlagshipOutOfCombatDoesNothing) {
    TGame& g = Empty();
    TShip* s = g.AddShip(0, Vector2f(50000, 50000), SectorCoord(8, 8));
    s->ShipClass = FlagshipClass;
    s->Heading = 12;
    // An enemy 50 units away shows that nearness alone does not make a human flagship pick a
    // target.
    g.AddShip(4, Vector2f(50050, 50000), SectorCoord(8, 8));
    g.ShipBehaviour(*s, 0, 0);
    EXPECT_EQ(s->Target, nullptr);
    EXPECT_EQ(s->Heading, 12);
}

// Holds one shooter and one target for single combat steps. Arrange starts again from an empty
// game each time, so a test may call it repeatedly, and both pointers then refer to the new ships.
class FightTest : public GameTest {
  protected:
    // A shooter of player 1 with zero cooldown and a target of player 2, `gap` units east.
    void Arrange(float gap, TSectorCoord sector = SectorCoord(5, 5), TSectorCoord view = SectorCoord(5, 5)) {
        TGame& g = Empty();
        g.ViewSector = view;
        shooter = g.AddShip(1, Vector2f(1000, 1000), sector);
        target = g.AddShip(2, Vector2f(1000 + gap, 1000), sector);
        shooter->Heading = 0;
        shooter->Cooldown = 0;
        shooter->Target = target;
    }
    // The game owns both ships. After a kill the tests ask for ShipCount or the shooter's Target
    // and do not read through target.
    TShip* shooter = nullptr;
    TShip* target = nullptr;
};

TEST_F(FightTest, FiresStrictlyWithinRange) {
    Arrange(99);
    game->CombatStep(*shooter);
    EXPECT_EQ(shooter->Cooldown, 50);
    // Damage is 3 or more but less than 5, so a full hull of 100 ends above 95 and at most at 97.
    EXPECT_GT(target->Hull, 95);
    EXPECT_LE(target->Hull, 97);
    ASSERT_EQ(game->BeamCount, 1);
    EXPECT_EQ(game->Beams[0].From.x, 1000);
    EXPECT_EQ(game->Beams[0].To.x, 1099);
    EXPECT_EQ(game->Beams[0].Color.R, 255);
    EXPECT_EQ(game->Beams[0].Color.G, 0);
    EXPECT_EQ(game->Beams[0].Color.B, 0);
    EXPECT_EQ(game->Beams[0].Color.A, 255);

    // At exactly 100 units there is no shot, and the cooldown stays 0 because only firing sets it
    // to 50.
    Arrange(100);
    game->CombatStep(*shooter);
    EXPECT_EQ(shooter->Cooldown, 0);
    EXPECT_EQ(target->Hull, 100);
    EXPECT_EQ(game->BeamCount, 0);
}

TEST_F(FightTest, WaitsForTheCooldown) {
    Arrange(50);
    shooter->Cooldown = 1;
    game->CombatStep(*shooter);
    EXPECT_EQ(target->Hull, 100);
}

TEST_F(FightTest, DamageIsThreeToFive) {
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        // Seeding before Arrange makes setup and shot repeatable together, so a failing seed can
        // be run again.
        RandSeed(seed);
        Arrange(10);
        game->CombatStep(*shooter);
        EXPECT_GT(target->Hull, 95);
        EXPECT_LE(target->Hull, 97);
    }
}

TEST_F(FightTest, ThreeHullPointsDieAndFiveSurvive) {
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        RandSeed(seed);
        Arrange(10);
        // Damage stays below 5, so something of the hull remains. With 3 points, the smallest
        // damage already brings it to 0 or less, and that destroys the ship.
        target->Hull = 5;
        game->CombatStep(*shooter);
        EXPECT_EQ(game->Players[2].ShipCount, 1);
        EXPECT_GT(target->Hull, 0);

        Arrange(10);
        target->Hull = 3;
        game->CombatStep(*shooter);
        EXPECT_EQ(game->Players[2].ShipCount, 0);
        EXPECT_EQ(shooter->Target, nullptr);
    }
}

TEST_F(FightTest, DestructionClearsEveryTargetAndThePlayerShip) {
    Arrange(10);
    TGame& g = *game;
    // The target is the human flagship; two more ships of other players aim at it.
    g.RemoveShip(2, 0);
    target = g.AddShip(0, Vector2f(1010, 1000), SectorCoord(5, 5));
    target->ShipClass = FlagshipClass;
    target->Hull = 1;
    PlayerShip = target;
    // The old target has just been removed, so the shooter must be aimed at the new one before it
    // acts.
    shooter->Target = target;
    // This ship is far out of range and takes no step itself. Its pointer can only be cleared if
    // destruction goes through the ships of all players.
    TShip* other = g.AddShip(3, Vector2f(5000, 5000), SectorCoord(5, 5));
    other->Target = target;
    g.CombatStep(*shooter);
    EXPECT_EQ(g.Players[0].ShipCount, 0);
    EXPECT_EQ(PlayerShip, nullptr);
    EXPECT_EQ(shooter->Target, nullptr);
    EXPECT_EQ(other->Target, nullptr);
    for (int t = 0; t < 50; ++t)
        g.Tick(); // no flagship: the tick runs on
}

TEST_F(FightTest, AKillWithoutAParticleEngineDrawsOnlyTheDamage) {
    Arrange(10);
    target->Hull = 1;
    // Seeded after Arrange so that only the combat step draws. The number drawn after it must be
    // the second of the sequence, which leaves one draw for the damage and none for an explosion.
    RandSeed(42);
    game->CombatStep(*shooter);
    const double next = RandomReal();
    RandSeed(42);
    RandomReal();
    EXPECT_EQ(next, RandomReal());
}

TEST_F(FightTest, ShotsOutsideTheViewDamageButDrawNoBeams) {
    Arrange(10, SectorCoord(5, 5), SectorCoord(6, 5));
    target->Hull = 1;
    game->CombatStep(*shooter);
    EXPECT_EQ(game->BeamCount, 0);
    EXPECT_EQ(game->Players[2].ShipCount, 0);
}

TEST_F(FightTest, AFullBeamPoolOverwritesItsLastBeam) {
    Arrange(10);
    game->BeamCount = MaxBeams;
    // Marks the last beam so that overwriting shows. The count must stay at MaxBeams, or the next
    // beam would be written past the end.
    game->Beams[MaxBeams - 1].Color.A = 7;
    game->CombatStep(*shooter);
    EXPECT_EQ(game->BeamCount, MaxBeams);
    EXPECT_EQ(game->Beams[MaxBeams - 1].Color.A, 255);
}

TEST_F(FightTest, ATargetInAnotherSectorIsDropped) {
    Arrange(10);
    // The coordinates are still 10 units apart, well within range. Positions only compare within
    // one sector, so the sector has to be checked before the distance.
    target->Sector = SectorCoord(5, 6);
    game->CombatStep(*shooter);
    EXPECT_EQ(shooter->Target, nullptr);
    EXPECT_EQ(target->Hull, 100);
}

TEST_F(FightTest, AWarpingShipDoesNotFire) {
    Arrange(10);
    shooter->WarpState = 3;
    game->CombatStep(*shooter);
    EXPECT_EQ(target->Hull, 100);
    // Warping only suspends the fight, and the target is kept for afterwards.
    EXPECT_EQ(shooter->Target, target);
}

TEST_F(FightTest, PursuitTurnsEveryShipButThePlayerShip) {
    Arrange(50);
    target->Position = Vector2f(1000, 1050); // bearing 90
    shooter->Heading = 80;
    // A running cooldown holds fire, so the step does nothing but steer.
    shooter->Cooldown = 10;
    game->CombatStep(*shooter);
    EXPECT_NEAR(shooter->Heading, 80.5, 1e-3);
    EXPECT_TRUE(shooter->EngineOn);

    // The same situation with the ship as PlayerShip: heading and engine must stay as set, since
    // pursuit would work against the player's own steering.
    PlayerShip = shooter;
    shooter->Heading = 80;
    shooter->EngineOn = false;
    game->CombatStep(*shooter);
    EXPECT_EQ(shooter->Heading, 80);
    EXPECT_FALSE(shooter->EngineOn);
    // PlayerShip is global and would otherwise go on pointing at a ship of this test's game.
    PlayerShip = nullptr;
}

TEST_F(FightTest, AnEscortThatCloses) {
    // Through the tick: an escort with a target closes in and wins eventually.
    Arrange(400);
    // The target lies east, so the shooter first has to turn around and then cover 300 units
    // before it is in range.
    shooter->Heading = 180;
    shooter->Hull = 1e6f; // the target may fire back
    for (int t = 0; t < 20000 && game->Players[2].ShipCount > 0; ++t)
        game->Tick();
    EXPECT_EQ(game->Players[2].ShipCount, 0);
}
