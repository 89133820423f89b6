// Long runs of whole galaxies: the model's invariants hold every tick, and a seed reproduces a
// run exactly.
#include "tests/game/GameTestSupport.h"

#include <cmath>
#include <sstream>

using SimulationTest = GameTest;

namespace {
// Checks the invariants of the game state that must hold between ticks.
void CheckInvariants(const TGame& g) {
    // With no player ship there is nothing to find. Otherwise the walk below must meet its address
    // in some list, so a PlayerShip left pointing at a removed ship fails the last check.
    bool playerShipFound = PlayerShip == nullptr;
    ASSERT_GE(g.BeamCount, 0);
    ASSERT_LE(g.BeamCount, MaxBeams);
    // The log is either untouched or holds exactly five lines, however many messages have been
    // added.
    ASSERT_TRUE(MessageLog.empty() || MessageLog.size() == 5u);
    for (int p = 0; p < PlayerCount; ++p) {
        const TPlayer& player = g.Players[p];
        ASSERT_EQ(static_cast<int>(player.Ships.size()), player.ShipCount);
        for (int i = 0; i < player.ShipCount; ++i) {
            const TShip& s = *player.Ships[i];
            ASSERT_EQ(s.Owner, p);
            ASSERT_GE(s.Sector.X, 0);
            ASSERT_LT(s.Sector.X, GalaxyGrid);
            ASSERT_GE(s.Sector.Y, 0);
            ASSERT_LT(s.Sector.Y, GalaxyGrid);
            ASSERT_GE(s.Heading, 0);
            ASSERT_LT(s.Heading, 360);
            ASSERT_TRUE(std::isfinite(s.Position.x) && std::isfinite(s.Position.y));
            // A ship whose hull reaches 0 has to be gone from its list by the end of the tick.
            ASSERT_GT(s.Hull, 0);
            if (&s == PlayerShip) {
                playerShipFound = true;
                ASSERT_EQ(p, 0);
            }
            if (s.Target != nullptr) {
                const int q = s.Target->Owner;
                ASSERT_NE(q, p);
                bool live = false;
                // The target is looked up by address in its owner's list, since a non-null pointer
                // alone does not prove that the ship still exists.
                for (const auto& other : g.Players[q].Ships)
                    live = live || other.get() == s.Target;
                ASSERT_TRUE(live) << "a target that no longer exists";
            }
        }
    }
    ASSERT_TRUE(playerShipFound);
}

std::string Summary(const TGame& g) {
    std::ostringstream out;
    // Nine significant digits are enough to tell any two different floats apart, so even a
    // difference in the last bit shows in the text.
    out.precision(9);
    // Ships are written in list order, so a different order of removals shows up as well.
    // Headings, velocities and targets are not written, and a difference there appears only once
    // it affects a position, hull, planet or message.
    for (const TPlayer& player : g.Players) {
        out << player.ShipCount << ':';
        for (const auto& s : player.Ships)
            out << s->Sector.X << ',' << s->Sector.Y << ',' << s->Position.x << ',' << s->Position.y << ','
                << s->Hull << ';';
        out << '\n';
    }
    for (const auto& column : g.Sectors)
        for (const TSector& s : column)
            for (const TPlanet& p : s.Planets)
                out << int(p.Owner) << ',' << p.Population << ';';
    for (const std::string& line : MessageLog)
        out << line << '\n';
    return out.str();
}
} // namespace

TEST_F(SimulationTest, ABusyGameKeepsItsInvariants) {
    // The human player flies, fights and sends the fleet at random while the computer
    // players wander and fight; planets produce faster than in normal play.
    game = Standard(2024);
    ASSERT_TRUE(game);
    TGame& g = *game;
    for (auto& column : g.Sectors)
        for (TSector& s : column)
            for (TPlanet& p : s.Planets)
                if (p.Owner >= 0) p.Population = 400;
    bool damaged = false, sawBeams = false;
    for (int t = 0; t < 20000; ++t) {
        if (t % 97 == 0) PressRandomKeys(g);
        if (t % 1500 == 0) g.Players[0].InCombat = true;
        // This fires at ticks 2000, 6000, 10000, 14000 and 18000. Fleet members already in a warp
        // keep their earlier order.
        if (t % 4000 == 2000 && PlayerShip != nullptr) {
            const TSectorCoord dest = SectorCoord(Random(GalaxyGrid), Random(GalaxyGrid));
            for (int i = 0; i < g.Players[0].ShipCount; ++i)
                if (g.Players[0].Ships[i]->FleetMember)
                    g.WarpTo(*g.Players[0].Ships[i], Vector2f(50000, 50000), dest);
        }
        g.Tick();
        CheckInvariants(g);
        // A failed ASSERT inside CheckInvariants returns from that function alone, so the loop has
        // to ask for the failure itself. Stopping here names the first bad tick.
        if (HasFatalFailure()) FAIL() << "at tick " << t;
        for (const TPlayer& p : g.Players)
            for (const auto& s : p.Ships)
                damaged = damaged || s->Hull < 100;
        sawBeams = sawBeams || g.BeamCount > 0;
    }
    // Without a hit the invariants on hulls, removals and targets would have passed without being
    // put to the test.
    EXPECT_TRUE(damaged) << "no ship was ever hit";
    EXPECT_EQ(LastErrorText(), "");
    (void)sawBeams;
    EXPECT_GT(g.ShipTotal(), 16);
}

TEST_F(SimulationTest, TheSameSeedRepeatsARun) {
    std::string first;
    for (int run = 0; run < 2; ++run) {
        // The log is global and part of the summary. Lines left from the first run would make the
        // second differ even if both galaxies played alike.
        MessageLog.clear();
        game.reset();
        game = Standard(99);
        ASSERT_TRUE(game);
        for (auto& column : game->Sectors)
            for (TSector& s : column)
                for (TPlanet& p : s.Planets)
                    if (p.Owner >= 0) p.Population = 300;
        for (int t = 0; t < 5000; ++t)
            game->Tick();
        const std::string summary = Summary(*game);
        if (run == 0)
            first = summary;
        else
            EXPECT_EQ(first, summary);
    }
}
