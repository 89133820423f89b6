// TGame::Tick on a standard galaxy (100 invented names, 19 starting ships; ships:0) and on
// galaxies loaded with 100 to 50,000 ships, either spread over every star system's planets or
// crowded into three systems where all eight players meet.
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

// Adds ships, player by player in turn, at random planets of the first `systems` star systems
// (column by column; all of them when systems is 0) until the galaxy holds `total`; half of them
// join their fleets (and so warp to their leader), half guard. `scatter` > 0 puts each ship up to
// that far from its planet's centre on both axes.
void Load(TGame& g, int total, size_t systems, float scatter) {
    std::vector<TSectorCoord> chosen;
    for (int x = 0; x < GalaxyGrid; ++x)
        for (int y = 0; y < GalaxyGrid; ++y)
            if (g.Sectors[x][y].PlanetCount > 0) chosen.push_back(SectorCoord(x, y));
    if (systems > 0 && chosen.size() > systems) chosen.resize(systems);
    for (int k = g.ShipTotal(); k < total; ++k) {
        const TSectorCoord at = chosen[Random(static_cast<int>(chosen.size()))];
        const TSector& sector = g.Sectors[at.X][at.Y];
        TVector2f pos = sector.Planets[Random(sector.PlanetCount)].Position;
        if (scatter > 0) {
            pos.x += static_cast<float>((2 * RandomReal() - 1) * scatter);
            pos.y += static_cast<float>((2 * RandomReal() - 1) * scatter);
        }
        TShip* s = g.AddShip(k % PlayerCount, pos, at);
        s->FleetMember = Random(2) == 0;
    }
}

void Run(benchmark::State& state, size_t systems, float scatter) {
    RandSeed(1905);
    MessageLog.clear();
    std::unique_ptr<TGame> game = TGame::Create(NamesFile());
    if (!game) {
        state.SkipWithError(LastErrorText().c_str());
        return;
    }
    Load(*game, static_cast<int>(state.range(0)), systems, scatter);
    for ([[maybe_unused]] auto _ : state)
        game->Tick();
    state.counters["ships_at_end"] = game->ShipTotal();
    game.reset();
}

void BM_Tick(benchmark::State& state) {
    Run(state, 0, 0);
}

void BM_TickCrowded(benchmark::State& state) {
    Run(state, 3, 150);
}
} // namespace

// A fixed number of ticks from a freshly built galaxy, so that every run measures the same
// stretch of the game (ships are built and destroyed as it goes; see ships_at_end). The larger
// galaxies run 1,000 ticks each, so that their costs compare over the same stretch.
BENCHMARK(BM_Tick)->ArgName("ships")->Arg(0)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tick)->ArgName("ships")->Arg(100)->Iterations(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tick)->ArgName("ships")->Arg(1000)->Iterations(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tick)->ArgName("ships")->Arg(10000)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tick)->ArgName("ships")->Arg(50000)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickCrowded)->ArgName("ships")->Arg(100)->Iterations(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickCrowded)->ArgName("ships")->Arg(1000)->Iterations(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickCrowded)->ArgName("ships")->Arg(10000)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickCrowded)->ArgName("ships")->Arg(50000)->Iterations(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
