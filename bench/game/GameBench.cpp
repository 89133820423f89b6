// TGame::Tick on a standard galaxy (100 invented names, 19 starting ships; ships:0) and on
// galaxies loaded with 1,000 and 10,000 ships spread over the star systems' planets.
#include "game/GameUnit.h"
#include "tests/game/StarNameFixture.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {
std::string NamesFile() {
    static const std::string path = [] {
        const auto p = std::filesystem::temp_directory_path() /
                       ("velmora-bench-names-" + std::to_string(getpid()) + ".txt");
        WriteNamesFile(p.string(), InventedStarNames(100));
        return p.string();
    }();
    return path;
}

int ShipTotal(const TGame& g) {
    int n = 0;
    for (const TPlayer& p : g.Players)
        n += p.ShipCount;
    return n;
}

// Adds ships, player by player in turn, at random planets until the galaxy holds `total`;
// half of them join their fleets (and so warp to their leader), half guard.
void Load(TGame& g, int total) {
    std::vector<TSectorCoord> systems;
    for (int x = 0; x < GalaxyGrid; ++x)
        for (int y = 0; y < GalaxyGrid; ++y)
            if (g.Sectors[x][y].PlanetCount > 0) systems.push_back(SectorCoord(x, y));
    for (int k = ShipTotal(g); k < total; ++k) {
        const TSectorCoord at = systems[Random(static_cast<int>(systems.size()))];
        const TSector& sector = g.Sectors[at.X][at.Y];
        TShip* s = g.AddShip(k % PlayerCount, sector.Planets[Random(sector.PlanetCount)].Position, at);
        s->FleetMember = Random(2) == 0;
    }
}

void BM_Tick(benchmark::State& state) {
    RandSeed(1905);
    MessageLog.clear();
    std::unique_ptr<TGame> game = TGame::Create(NamesFile());
    if (!game) {
        state.SkipWithError(LastErrorText().c_str());
        return;
    }
    Load(*game, static_cast<int>(state.range(0)));
    for (auto _ : state)
        game->Tick();
    state.counters["ships_at_end"] = ShipTotal(*game);
    game.reset();
}
} // namespace

// A fixed number of ticks from a freshly built galaxy, so that every run measures the same
// stretch of the game (ships are built and destroyed as it goes; see ships_at_end).
BENCHMARK(BM_Tick)->ArgName("ships")->Arg(0)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tick)->ArgName("ships")->Arg(1000)->Iterations(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tick)->ArgName("ships")->Arg(10000)->Iterations(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
