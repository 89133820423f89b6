// A steady-state tick takes nothing from the heap: only a tick that builds a ship may. Its own
// program, because it replaces the global operator new to count every allocation.
#include "tests/game/GameTestSupport.h"
#include "tests/support/CountingNew.h"

#include <set>

namespace {
class TickAllocationTest : public GameTest {
  protected:
    // The standard galaxy with `ships` more ships crowded into its first three systems, a third
    // of them fleet members that warp to their leaders.
    TGame& Crowded(int ships) {
        game = Standard(31);
        EXPECT_TRUE(game);
        game->SectorIndexMinShips = 0; // the index in every tick, however many ships are left
        std::vector<TSectorCoord> crowd;
        for (int x = 0; x < GalaxyGrid && crowd.size() < 3; ++x)
            for (int y = 0; y < GalaxyGrid && crowd.size() < 3; ++y)
                if (game->Sectors[x][y].PlanetCount > 0) crowd.push_back(SectorCoord(x, y));
        for (int k = 0; k < ships; ++k) {
            const TSectorCoord at = crowd[Random(3)];
            const TSector& sector = game->Sectors[at.X][at.Y];
            TVector2f pos = sector.Planets[Random(sector.PlanetCount)].Position;
            pos.x += static_cast<float>(200 * RandomReal() - 100);
            pos.y += static_cast<float>(200 * RandomReal() - 100);
            game->AddShip(k % PlayerCount, pos, at)->FleetMember = Random(3) == 0;
        }
        return *game;
    }

    static long CountedTick(TGame& g) {
        const long before = NewCount().Calls;
        CountNew(true);
        g.Tick();
        CountNew(false);
        return NewCount().Calls - before;
    }
};
} // namespace

TEST_F(TickAllocationTest, FightsAndWarpsWithoutProductionNeverAllocate) {
    TGame& g = Crowded(2000);
    for (auto& column : g.Sectors)
        for (TSector& sector : column)
            for (TPlanet& planet : sector.Planets)
                planet.Owner = -1; // nothing is built
    for (int t = 0; t < 50; ++t)
        g.Tick();
    std::vector<TSectorCoord> sectors;
    for (const TPlayer& p : g.Players)
        for (const auto& s : p.Ships)
            sectors.push_back(s->Sector);
    const int before = g.ShipTotal();

    long allocations = 0;
    int moves = 0;
    for (int t = 0; t < 3000; ++t) {
        allocations += CountedTick(g);
        size_t k = 0;
        for (const TPlayer& p : g.Players)
            for (const auto& s : p.Ships)
                moves += k < sectors.size() && !(sectors[k++] == s->Sector);
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_LT(g.ShipTotal(), before) << "no ship was destroyed";
    EXPECT_GT(moves, 0) << "no ship changed sector";
}

TEST_F(TickAllocationTest, OnlyATickThatBuildsAShipAllocates) {
    TGame& g = Crowded(1000);
    for (auto& column : g.Sectors)
        for (TSector& sector : column)
            for (TPlanet& planet : sector.Planets)
                if (planet.Owner >= 0) planet.Population = 1000;
    int building = 0, allocating = 0;
    for (int t = 0; t < 3000; ++t) {
        std::set<const TShip*> known;
        for (const TPlayer& p : g.Players)
            for (const auto& s : p.Ships)
                known.insert(s.get());
        const long allocations = CountedTick(g);
        bool built = false;
        for (const TPlayer& p : g.Players)
            for (const auto& s : p.Ships)
                built = built || known.count(s.get()) == 0;
        building += built;
        allocating += allocations > 0;
        if (!built) {
            ASSERT_EQ(allocations, 0) << "at tick " << t;
        }
    }
    EXPECT_GT(building, 10);
    EXPECT_GT(allocating, 0) << "the counter counts nothing";
}
