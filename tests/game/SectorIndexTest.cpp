// The sector index behind FindTarget and HasEnemyShips: the search rule both it and the plain
// scans answer with, a crowded galaxy that plays exactly as it does with plain scans, and the
// queries keeping their tie-breaking inside a tick.
#include "game/NearestSearch.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/IndexedRun.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

// The index offers the ships of a sector in the order they are filed, not in the scan order: in
// every order of offers the nearest candidate within the limit wins, the earliest in the scan on
// a tie, and neither a candidate at the limit nor a NaN distance (a dead entry) ever does.
TEST(NearestSearchTest, TheNearestWinsInEveryOfferOrderTiesToTheEarliest) {
    const double limit = SearchDistance * SearchDistance;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, double>> offers; // place in the scan, squared distance
        int32_t want;
    };
    const Case cases[] = {
        {"nothing offered", {}, -1},
        {"the nearest", {{0, 9}, {1, 4}, {2, 16}}, 1},
        {"a tie: the earliest in the scan", {{0, 9}, {1, 4}, {2, 4}, {3, 4}}, 1},
        {"at the limit: none", {{0, limit}}, -1},
        {"just within the limit", {{0, limit}, {5, std::nextafter(limit, 0.0)}}, 5},
        {"NaN never", {{0, nan}, {1, nan}, {4, 25}}, 4},
        {"NaN alone", {{0, nan}}, -1},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int32_t, double>> offers = c.offers;
        do {
            TNearestSearch search;
            for (const auto& [order, d] : offers)
                search.Offer(d, order);
            EXPECT_EQ(search.Best(), c.want)
                << c.name << ", first offered: " << (offers.empty() ? -1 : offers[0].first);
        } while (std::next_permutation(offers.begin(), offers.end(),
                                       [](const auto& a, const auto& b) { return a.first < b.first; }));
    }
}

using SectorIndexTest = GameTest;

TEST_F(SectorIndexTest, ACrowdedGalaxyPlaysAsWithPlainScans) {
    const TIndexedRun plain = PlayCrowded(false, 4242, 1200, 6000, 400);
    const TIndexedRun indexed = PlayCrowded(true, 4242, 1200, 6000, 400);
    ExpectSameRuns(plain, indexed);
    EXPECT_GT(plain.Ships, 100);
}

namespace {
// A computer flagship of player 3 in combat mode without a target, in sector (5, 5).
TShip* CombatFlagship(TGame& g, TVector2f at) {
    TShip* s = g.AddShip(3, at, SectorCoord(5, 5));
    s->ShipClass = FlagshipClass;
    s->Heading = 0;
    g.Players[3].InCombat = true;
    return s;
}

// An escort of player p that does nothing of its own in a sector without planets.
TShip* Idle(TGame& g, int p, TVector2f at, TSectorCoord sector = SectorCoord(5, 5)) {
    TShip* s = g.AddShip(p, at, sector);
    s->Heading = 0;
    return s;
}

// Ship a of player p destroys ship b during the walk (b dies in one shot).
void Kill(TShip* a, TShip* b) {
    a->Target = b;
    a->Cooldown = 1; // down to 0 in the tick, then it fires
    b->Hull = 1;
}
} // namespace

// Ships destroyed or moved earlier in a tick's walk are seen where they are by the queries of
// ships later in it. Each scene is ticked once with the index and once with plain scans.
TEST_F(SectorIndexTest, QueriesLaterInATickSeeRemovalsAndMoves) {
    struct Outcome {
        int target;    // the flagship's target after the tick: ship number, -1 none
        bool inCombat; // player 3's combat mode after the tick
    };
    struct Scene {
        const char* name;
        Outcome want;
        // Builds the scene into g, filling ships[] (numbers used by Outcome.target).
        void (*build)(TGame& g, std::vector<TShip*>& ships);
    };
    const Scene scenes[] = {
        {"the nearest enemy dies first: the next one, the lower list entry on a tie",
         {3, true},
         [](TGame& g, std::vector<TShip*>& ships) {
             TShip* flagship = CombatFlagship(g, Vector2f(50000, 50000));
             TShip* b = Idle(g, 2, Vector2f(50010, 50000)); // entry 0, nearest, dies
             TShip* d = Idle(g, 2, Vector2f(50000, 50030)); // entry 1
             TShip* e = Idle(g, 2, Vector2f(50000, 49970)); // entry 2, moves to 0: wins the tie
             TShip* a = Idle(g, 1, Vector2f(50100, 50000)); // player 1 walks before 2 and 3
             Kill(a, b);
             ships = {flagship, b, d, e, a};
         }},
        {"the only enemy dies first: combat ends",
         {-1, false},
         [](TGame& g, std::vector<TShip*>& ships) {
             TShip* flagship = CombatFlagship(g, Vector2f(50000, 50000));
             TShip* a = Idle(g, 3, Vector2f(50020, 50000)); // entry 1 of player 3, walks first
             TShip* b = Idle(g, 2, Vector2f(50010, 50000));
             Kill(a, b);
             ships = {flagship, a, b};
         }},
        {"an enemy flies in across the border earlier in the walk",
         {1, true},
         [](TGame& g, std::vector<TShip*>& ships) {
             TShip* flagship = CombatFlagship(g, Vector2f(10, 50000));
             TShip* m = Idle(g, 2, Vector2f(-0.25f, 50000), SectorCoord(6, 5));
             m->Velocity = Vector2f(-0.5f, 0); // (6, 5) -> (5, 5)
             ships = {flagship, m};
         }},
        {"the only enemy flies out across the border earlier in the walk",
         {-1, false},
         [](TGame& g, std::vector<TShip*>& ships) {
             TShip* flagship = CombatFlagship(g, Vector2f(10, 50000));
             TShip* m = Idle(g, 2, Vector2f(0.25f, 50000));
             m->Velocity = Vector2f(-0.5f, 0); // (5, 5) -> (4, 5)
             ships = {flagship, m};
         }},
    };
    for (const Scene& scene : scenes)
        for (const bool useIndex : {true, false}) {
            RandSeed(5);
            TGame& g = Empty();
            g.UseSectorIndex = useIndex;
            g.SectorIndexMinShips = 0;
            std::vector<TShip*> ships;
            scene.build(g, ships);
            TShip* flagship = ships[0];
            g.Tick();
            int target = -1;
            for (size_t k = 0; k < ships.size(); ++k)
                if (flagship->Target != nullptr && flagship->Target == ships[k]) target = static_cast<int>(k);
            EXPECT_EQ(target, scene.want.target) << scene.name << (useIndex ? ", index" : ", scans");
            EXPECT_EQ(g.Players[3].InCombat, scene.want.inCombat)
                << scene.name << (useIndex ? ", index" : ", scans");
        }
}
