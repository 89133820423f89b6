// Creating and removing ships, sector borders and warp travel.
#include "tests/game/GameTestSupport.h"

#include <cmath>

using ShipsTest = GameTest;
using WarpTest = GameTest;

namespace {
double Speed(const TShip& s) {
    return std::hypot(s.Velocity.x, s.Velocity.y);
}

// Runs UpdateWarp until the ship arrives; returns the number of jump ticks (state 255).
int JumpTicks(TGame& g, TShip& s, int p) {
    // The ship needs a fresh warp order, so that WarpState starts at 1. Each UpdateWarp call then
    // adds one, and the step from 1 to 255 takes 254 calls. A ship without an order skips the loop
    // and fails the count below.
    int aligning = 0;
    while (s.WarpState > 0 && s.WarpState < 255) {
        g.UpdateWarp(s, p);
        ++aligning;
    }
    EXPECT_EQ(aligning, 254);
    int jumping = 0;
    // The cap turns a jump that does not arrive into a result of 100000 instead of a hanging test,
    // and the range checks on the returned count then fail.
    while (s.WarpState == 255 && jumping < 100000) {
        g.UpdateWarp(s, p);
        ++jumping;
    }
    return jumping;
}
} // namespace

// The heading is random, so it is checked by range alone, while the other fields have fixed
// starting values. The cooldown of 60 is counted down by Tick, which keeps a new ship from firing
// at once.
TEST_F(ShipsTest, AddShipFillsEveryField) {
    TGame& g = Empty();
    TShip* s = g.AddShip(3, Vector2f(12, 34), SectorCoord(5, 6));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(g.Players[3].ShipCount, 1);
    EXPECT_EQ(g.Players[3].Ships[0].get(), s);
    EXPECT_EQ(s->Owner, 3);
    EXPECT_TRUE(s->Sector == SectorCoord(5, 6));
    EXPECT_EQ(s->ShipClass, EscortClass);
    EXPECT_EQ(s->Hull, 100);
    EXPECT_GE(s->Heading, 0);
    EXPECT_LT(s->Heading, 360);
    EXPECT_EQ(s->Roll, 0);
    EXPECT_EQ(s->Position.x, 12);
    EXPECT_EQ(s->Position.y, 34);
    EXPECT_EQ(s->Velocity.x, 0);
    EXPECT_EQ(s->Velocity.y, 0);
    EXPECT_FALSE(s->FleetMember);
    EXPECT_FALSE(s->EngineOn);
    EXPECT_EQ(s->Target, nullptr);
    EXPECT_EQ(s->WarpState, 0);
    EXPECT_EQ(s->Cooldown, 60);
    EXPECT_EQ(s->WarpProgress, 0);
    EXPECT_EQ(s->WarpDistance, 0);
    EXPECT_TRUE(s->WarpSector == SectorCoord(0, 0));
}

// Seeding twice with the same value lets the test read the draw first and then have AddShip take
// the same one. A draw of 0.25 would mean a heading of 90. Any extra draw ahead of the heading
// would shift the sequence and fail here.
TEST_F(ShipsTest, AddShipDrawsOneRandomNumberForTheHeading) {
    TGame& g = Empty();
    RandSeed(5);
    const double r = RandomReal();
    RandSeed(5);
    TShip* s = g.AddShip(0, {}, {});
    EXPECT_FLOAT_EQ(s->Heading, static_cast<float>(360 * r));
}

TEST_F(ShipsTest, AddShipRejectsAPlayerOutsideTheTable) {
    TGame& g = Empty();
    for (int p : {-1, PlayerCount, 100}) {
        // An error already set is kept, so without this reset the later passes would read the
        // message left by the first one.
        ResetErrorForTesting();
        EXPECT_EQ(g.AddShip(p, {}, {}), nullptr);
        EXPECT_EQ(LastErrorText(), "AddShip: plIndex out of bounds");
    }
    for (const TPlayer& player : g.Players)
        EXPECT_EQ(player.ShipCount, 0);
}

// The call still has to fail with nullptr. Only the text of the first error survives, so the root
// cause is what gets reported.
TEST_F(ShipsTest, AddShipErrorKeepsAnEarlierError) {
    TGame& g = Empty();
    SetError("[LoadTextureData] File \"x.png\" not found.");
    EXPECT_EQ(g.AddShip(9, {}, {}), nullptr);
    EXPECT_EQ(LastErrorText(), "[LoadTextureData] File \"x.png\" not found.");
}

TEST_F(ShipsTest, RemovingTheOnlyShipLeavesNone) {
    TGame& g = Empty();
    g.AddShip(4, {}, {});
    g.RemoveShip(4, 0);
    EXPECT_EQ(g.Players[4].ShipCount, 0);
    EXPECT_TRUE(g.Players[4].Ships.empty());
}

// Removal does not keep the list order: the entries first, second, third become third, second.
// Code that removes ships while walking a list by index must therefore look at the same index
// again.
TEST_F(ShipsTest, RemovingEntryZeroMovesTheLastShipIntoItsPlace) {
    TGame& g = Empty();
    g.AddShip(1, {}, {});
    TShip* second = g.AddShip(1, {}, {});
    TShip* third = g.AddShip(1, {}, {});
    g.RemoveShip(1, 0);
    ASSERT_EQ(g.Players[1].ShipCount, 2);
    EXPECT_EQ(g.Players[1].Ships[0].get(), third);
    EXPECT_EQ(g.Players[1].Ships[1].get(), second);
}

// Both a computer ship's Target and the global PlayerShip are plain pointers to the ship, so the
// removal has to clear them or they would dangle.
TEST_F(ShipsTest, RemovingAShipClearsEveryTargetOnItAndThePlayerShip) {
    TGame& g = Empty();
    TShip* victim = g.AddShip(0, {}, {});
    victim->ShipClass = FlagshipClass;
    PlayerShip = victim;
    g.Players[0].DestSector = SectorCoord(3, 3);
    TShip* a = g.AddShip(1, {}, {});
    TShip* b = g.AddShip(2, {}, {});
    TShip* c = g.AddShip(2, {}, {});
    a->Target = victim;
    b->Target = victim;
    // This target is a ship that survives. It shows that the removal clears the pointers to the
    // victim and leaves other targets alone.
    c->Target = a;
    // The owner's list gives up the ship here, so victim must not be dereferenced after this call.
    g.DestroyShip(victim);
    EXPECT_EQ(g.Players[0].ShipCount, 0);
    EXPECT_EQ(PlayerShip, nullptr);
    EXPECT_EQ(a->Target, nullptr);
    EXPECT_EQ(b->Target, nullptr);
    EXPECT_EQ(c->Target, a);
    EXPECT_EQ(g.Players[0].DestSector.X, -1); // a flagship's removal clears the destination
}

// An X of -1 stands for no destination. AddShip makes escorts, and losing one must leave the
// player's order in place, in contrast to losing a flagship.
TEST_F(ShipsTest, RemovingAnEscortKeepsTheDestination) {
    TGame& g = Empty();
    g.AddShip(2, {}, {});
    g.Players[2].DestSector = SectorCoord(3, 4);
    g.RemoveShip(2, 0);
    EXPECT_EQ(g.Players[2].DestSector.X, 3);
}

// The stranger names player 0 as its owner, but its address is not in that player's list. The
// lookup must go by address, otherwise the real ship at entry 0 could be removed in its stead. A
// null pointer is accepted too.
TEST_F(ShipsTest, DestroyingAShipNotInItsOwnersListDoesNothing) {
    TGame& g = Empty();
    g.AddShip(0, {}, {});
    TShip stranger;
    stranger.Owner = 0;
    g.DestroyShip(&stranger);
    g.DestroyShip(nullptr);
    EXPECT_EQ(g.Players[0].ShipCount, 1);
}

// Positions are local to a sector, from 0 up to but not including 100000. At x = -1 in column 5
// the ship moves to column 4 and gains 100000, which gives 99999. At exactly 100000 it is already
// at 0 in column 6. Both axes can change in one call. Where the grid has no neighbour, in columns
// and rows 0 and 29, position and sector stay as they are, even out of range.
TEST_F(ShipsTest, CrossSectorBorderTable) {
    struct Case {
        TVector2f pos;
        TSectorCoord sector;
        TVector2f wantPos;
        TSectorCoord wantSector;
    };
    const Case cases[] = {
        {{-1, 50}, {5, 5}, {99999, 50}, {4, 5}},
        {{100000, 50}, {5, 5}, {0, 50}, {6, 5}},
        {{50, -2}, {5, 5}, {50, 99998}, {5, 4}},
        {{50, 100001}, {5, 5}, {50, 1}, {5, 6}},
        {{-1, -1}, {5, 5}, {99999, 99999}, {4, 4}},
        {{100000.5f, 50}, {29, 5}, {100000.5f, 50}, {29, 5}}, // the grid's edge: stays
        {{-7, 50}, {0, 5}, {-7, 50}, {0, 5}},
        {{50, -7}, {3, 0}, {50, -7}, {3, 0}},
        {{50, 100003}, {3, 29}, {50, 100003}, {3, 29}},
        {{99999.9f, 0}, {3, 3}, {99999.9f, 0}, {3, 3}},
    };
    for (const Case& c : cases) {
        TShip s;
        s.Position = c.pos;
        s.Sector = c.sector;
        TGame::CrossSectorBorder(s);
        EXPECT_FLOAT_EQ(s.Position.x, c.wantPos.x) << c.pos.x << "," << c.pos.y;
        EXPECT_FLOAT_EQ(s.Position.y, c.wantPos.y) << c.pos.x << "," << c.pos.y;
        EXPECT_TRUE(s.Sector == c.wantSector) << c.pos.x << "," << c.pos.y;
    }
}

TEST_F(WarpTest, WarpToSetsTheOrderAndTheFirstOrderStands) {
    TGame& g = Empty();
    TShip* s = g.AddShip(2, Vector2f(100, 200), SectorCoord(3, 3));
    TShip* enemy = g.AddShip(1, Vector2f(100, 200), SectorCoord(3, 3));
    s->Target = enemy;
    g.WarpTo(*s, Vector2f(5000, 6000), SectorCoord(4, 7));
    EXPECT_EQ(s->WarpState, 1);
    EXPECT_TRUE(s->WarpSector == SectorCoord(4, 7));
    // WarpStart is measured across the whole galaxy: 3 * 100000 + 100 = 300100. WarpTarget stays
    // local to the destination sector, so the two cannot be compared directly.
    EXPECT_FLOAT_EQ(s->WarpStart.x, 300100);
    EXPECT_FLOAT_EQ(s->WarpStart.y, 300200);
    // WarpTo scatters the arrival point by up to 30 units around the requested one, and the extra
    // 0.001 leaves room for float rounding. Tests of the arrival compare with WarpTarget for this
    // reason, not with the point they passed in.
    EXPECT_LT(std::hypot(s->WarpTarget.x - 5000.0, s->WarpTarget.y - 6000.0), 30.001);
    EXPECT_EQ(s->WarpProgress, 0);
    EXPECT_EQ(s->Target, nullptr);

    const TVector2f firstTarget = s->WarpTarget;
    // While a warp is under way a second order must change nothing. Had it been taken, WarpTarget
    // would now lie near (1, 1).
    g.WarpTo(*s, Vector2f(1, 1), SectorCoord(20, 20));
    EXPECT_TRUE(s->WarpSector == SectorCoord(4, 7));
    EXPECT_EQ(s->WarpTarget.x, firstTarget.x);
    EXPECT_EQ(s->WarpState, 1);
}

// Both ships belong to player 3 and get the same order, so the class is what makes the difference.
// The escort goes first, because the flagship's order ends the combat mode that the first check
// needs.
TEST_F(WarpTest, OnlyAFlagshipsWarpEndsCombatMode) {
    TGame& g = Empty();
    TShip* escort = g.AddShip(3, {}, SectorCoord(1, 1));
    g.Players[3].InCombat = true;
    g.WarpTo(*escort, {}, SectorCoord(2, 2));
    EXPECT_TRUE(g.Players[3].InCombat);
    TShip* flagship = g.AddShip(3, {}, SectorCoord(1, 1));
    flagship->ShipClass = FlagshipClass;
    g.WarpTo(*flagship, {}, SectorCoord(2, 2));
    EXPECT_FALSE(g.Players[3].InCombat);
}

TEST_F(WarpTest, AWarpWithinTheSectorAlignsThenArrivesInTheFirstJumpTick) {
    TGame& g = Empty();
    TShip* s = g.AddShip(0, Vector2f(50000, 50000), SectorCoord(8, 8));
    g.WarpTo(*s, Vector2f(52000, 50000), SectorCoord(8, 8));
    // WarpState starts at 1, so 253 steps bring it to 254, the last alignment state.
    for (int t = 0; t < 253; ++t)
        g.UpdateWarp(*s, 0);
    EXPECT_EQ(s->WarpState, 254);
    EXPECT_TRUE(s->EngineOn);
    g.UpdateWarp(*s, 0);
    EXPECT_EQ(s->WarpState, 255); // the jump begins
    // The distance is 0 although the target is about 2000 units away, because start and
    // destination share a sector. The next call must therefore finish the warp at once and place
    // the ship exactly on WarpTarget, without dividing by the distance.
    EXPECT_EQ(s->WarpDistance, 0);
    EXPECT_EQ(s->Velocity.x, 0);
    EXPECT_EQ(s->Velocity.y, 0);
    g.UpdateWarp(*s, 0);
    EXPECT_EQ(s->WarpState, 0);
    EXPECT_EQ(s->WarpProgress, 1);
    EXPECT_FLOAT_EQ(s->Position.x, s->WarpTarget.x);
    EXPECT_FLOAT_EQ(s->Position.y, s->WarpTarget.y);
}

TEST_F(WarpTest, AlignmentTurnsTowardTheTarget) {
    TGame& g = Empty();
    TShip* s = g.AddShip(1, Vector2f(50000, 50000), SectorCoord(3, 3));
    s->Heading = 90;
    g.WarpTo(*s, Vector2f(50000, 50000), SectorCoord(4, 3)); // due east: heading 0
    for (int t = 0; t < 200; ++t)
        g.UpdateWarp(*s, 1);
    EXPECT_NEAR(s->Heading, 0, 0.5);
    EXPECT_GT(s->Velocity.x, 0.5); // facing the target, it sped up
}

// A jump covers one sector in about 200 ticks, and the range allows for rounding at either end.
// The ship belongs to player 0, so its arrival also marks the sector explored and clears the
// player's destination.
TEST_F(WarpTest, OneSectorJumpTakesAbout200Ticks) {
    TGame& g = Empty();
    TShip* s = g.AddShip(0, Vector2f(50000, 50000), SectorCoord(3, 3));
    g.Players[0].DestSector = SectorCoord(4, 3);
    g.WarpTo(*s, Vector2f(50000, 50000), SectorCoord(4, 3));
    const int ticks = JumpTicks(g, *s, 0);
    EXPECT_GE(ticks, 199);
    EXPECT_LE(ticks, 202);
    EXPECT_TRUE(s->Sector == SectorCoord(4, 3));
    EXPECT_NEAR(s->Position.x, s->WarpTarget.x, 0.05);
    EXPECT_NEAR(s->Position.y, s->WarpTarget.y, 0.05);
    EXPECT_TRUE(g.Sectors[4][3].Explored);
    EXPECT_EQ(g.Players[0].DestSector.X, -1);
}

// From (3, 3) to (6, 7) is 3 columns and 4 rows, a straight line of 5 sectors, hence 5 * 200 =
// 1000 ticks.
TEST_F(WarpTest, FiveSectorJumpTakesAbout1000TicksAndCrossesSectors) {
    TGame& g = Empty();
    TShip* s = g.AddShip(5, Vector2f(50000, 50000), SectorCoord(3, 3));
    g.WarpTo(*s, Vector2f(50000, 50000), SectorCoord(6, 7));
    while (s->WarpState < 255)
        g.UpdateWarp(*s, 5);
    int ticks = 0;
    bool crossed = false;
    while (s->WarpState == 255) {
        g.UpdateWarp(*s, 5);
        ++ticks;
        // Seeing the ship in a sector that is neither start nor destination proves that Sector is
        // updated along the way and not just on arrival.
        crossed = crossed || !(s->Sector == SectorCoord(3, 3) || s->Sector == SectorCoord(6, 7));
        // Measured across the galaxy, x runs from about 350000 to 650000 here. The bounds check
        // that it is brought back to local coordinates in each jump tick.
        EXPECT_GE(s->Position.x, -30);
        EXPECT_LE(s->Position.x, 100030);
    }
    EXPECT_GE(ticks, 998);
    EXPECT_LE(ticks, 1002);
    EXPECT_TRUE(crossed);
    EXPECT_TRUE(s->Sector == SectorCoord(6, 7));
    EXPECT_FALSE(g.Sectors[6][7].Explored); // only the human player's arrivals explore
}

// The drift follows the heading the ship has on arrival, which is in degrees and has to be
// converted for cos and sin. A heading of 90 would give a velocity of (0, 0.1).
TEST_F(WarpTest, ArrivalStopsTheEngineAndDriftsAtOneTenth) {
    TGame& g = Empty();
    TShip* s = g.AddShip(0, Vector2f(50000, 50000), SectorCoord(10, 10));
    g.WarpTo(*s, Vector2f(50000, 50000), SectorCoord(10, 11));
    JumpTicks(g, *s, 0);
    EXPECT_EQ(s->WarpState, 0);
    EXPECT_FALSE(s->EngineOn);
    EXPECT_NEAR(Speed(*s), 0.1, 1e-6);
    EXPECT_NEAR(s->Velocity.x, 0.1 * std::cos(s->Heading * M_PI / 180), 1e-6);
    EXPECT_NEAR(s->Velocity.y, 0.1 * std::sin(s->Heading * M_PI / 180), 1e-6);
}

// The counts match those of calling UpdateWarp directly, which shows that Tick advances a warping
// ship by exactly one step. A second call per tick would halve them.
TEST_F(WarpTest, TheTickRunsAlignmentFor254TicksAndTheJump) {
    TGame& g = Empty();
    TShip* s = g.AddShip(3, Vector2f(50000, 50000), SectorCoord(3, 3));
    g.WarpTo(*s, Vector2f(50000, 50000), SectorCoord(4, 3));
    for (int t = 0; t < 254; ++t)
        g.Tick();
    EXPECT_EQ(s->WarpState, 255);
    int ticks = 0;
    while (s->WarpState != 0 && ticks < 1000) {
        g.Tick();
        ++ticks;
    }
    EXPECT_GE(ticks, 199);
    EXPECT_LE(ticks, 202);
    EXPECT_TRUE(s->Sector == SectorCoord(4, 3));
}

// The requested point is the outer corner of the last column, so scatter can push the target past
// x = 100000 or below y = 0. No sector lies there, and the ship must keep its sector and accept a
// local position slightly out of range.
TEST_F(WarpTest, ScatterPastTheGridEdgeStaysInTheBorderSector) {
    TGame& g = Empty();
    TShip* s = g.AddShip(1, Vector2f(50000, 50000), SectorCoord(28, 0));
    g.WarpTo(*s, Vector2f(100000, 0), SectorCoord(29, 0));
    JumpTicks(g, *s, 1);
    EXPECT_TRUE(s->Sector == SectorCoord(29, 0));
    EXPECT_NEAR(s->Position.x, s->WarpTarget.x, 0.05);
    EXPECT_NEAR(s->Position.y, s->WarpTarget.y, 0.05);
}
