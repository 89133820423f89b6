// velmora-sim -- builds a game from a names file and a seed, runs it headless for a number of
// ticks and prints per player its ships, owned planets and total population, then the message
// log. The same arguments and names file always print the same text. Without --names it reads
// the names file of the data folder the game would use (scene/data/DataFolderSearch.h), so it
// runs from a checkout, a build tree or anywhere beside an installed game.
#include "engine/types/Utf8Path.h"
#include "game/GameUnit.h"
#include "platform/system/System.h"
#include "scene/data/DataFolderSearch.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
// Runs a seeded game without a display and prints a summary of its final state. Option and value
// pairs are parsed first, then the shared random generator is seeded, the global Game is created
// and ticked, and the totals are read from it. The exit code is 2 for bad arguments, 1 when
// creation fails or an error text is set at the end, and 0 otherwise.
constexpr unsigned long long DefaultSeed = 20240601;
constexpr unsigned long long DefaultTicks = 1000;

void Usage() {
    std::fprintf(stderr,
                 "usage: velmora-sim [--names FILE] [--seed N] [--ticks N]\n"
                 "  defaults: --names data\\StarNames.txt --seed %llu --ticks %llu\n"
                 "  without --names the file is read in the game's data folder, found as the game\n"
                 "  finds it: the working folder, else beside this program or the installed data\n",
                 DefaultSeed, DefaultTicks);
}

bool ParseNumber(const char* text, unsigned long long& out) {
    if (text == nullptr || *text < '0' || *text > '9') return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoull(text, &end, 10);
    return errno == 0 && *end == '\0';
}
struct TSimOptions {
    bool NamesGiven = false;
    std::string Names = TGame::DefaultNamesFile;
    unsigned long long Seed = DefaultSeed;
    unsigned long long Ticks = DefaultTicks;
};

// Reads the arguments into options. Returns -1 to go on, otherwise the exit code (0 after
// --help, 2 after a bad argument).
int ParseArguments(int argc, char** argv, TSimOptions& options) {
    for (int i = 1; i < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        }
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool ok = value != nullptr;
        if (ok && arg == "--names") {
            options.Names = value;
            options.NamesGiven = true;
        } else if (ok && arg == "--seed") {
            ok = ParseNumber(value, options.Seed);
        } else if (ok && arg == "--ticks") {
            ok = ParseNumber(value, options.Ticks);
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "velmora-sim: bad or incomplete argument \"%s\"\n", arg.c_str());
            Usage();
            return 2;
        }
    }
    return -1;
}

// Per player its ships, owned planets and total population; then the flagship and the log.
void PrintReport(const TSimOptions& options) {
    std::printf("Velmora simulation: names %s, seed %llu, %llu ticks\n", options.Names.c_str(), options.Seed,
                options.Ticks);
    for (int p = 0; p < PlayerCount; ++p) {
        int planets = 0;
        double population = 0;
        for (const auto& column : Game->Sectors)
            for (const TSector& sector : column)
                for (const TPlanet& planet : sector.Planets)
                    if (planet.Owner == p) {
                        ++planets;
                        population += planet.Population;
                    }
        std::printf("player %d%s: ships %d, planets %d, population %.3f\n", p, p == 0 ? " (human)" : "",
                    Game->Players[p].ShipCount, planets, population);
    }
    std::printf("flagship: %s\n", PlayerShip != nullptr ? "alive" : "destroyed");
    std::printf("message log:\n");
    for (const std::string& line : MessageLog)
        std::printf("  %s\n", line.c_str());
}
} // namespace

int main(int argc, char** argv) {
    // The printout is the same bytes on Linux and Windows (scripts/check-windows.sh compares them).
    KeepLineEndsAsWritten();
    TSimOptions options;
    if (const int exitCode = ParseArguments(argc, argv, options); exitCode >= 0) return exitCode;

    // The default names file is the game's own: the data folder becomes the working folder,
    // as in the game, and the printout names the file as the game opens it.
    std::filesystem::path dataFolder;
    if (!options.NamesGiven) {
        // Built, the simulator is in tools/sim/ of the build folder, two below its assets' folder.
        if (const std::string problem = MoveIntoDataFolder(dataFolder, 2); !problem.empty()) {
            std::fprintf(stderr, "velmora-sim: %s\n", problem.c_str());
            return 1;
        }
    }
    RandSeed(options.Seed);
    MessageLog.clear();
    Game = TGame::Create(options.Names);
    if (!Game) {
        std::fprintf(stderr, "velmora-sim: %s\n", LastErrorText().c_str());
        if (!options.NamesGiven)
            std::fprintf(stderr, "velmora-sim: read the data folder %s\n", Utf8FromPath(dataFolder).c_str());
        return 1;
    }
    for (unsigned long long t = 0; t < options.Ticks; ++t)
        Game->Tick();

    PrintReport(options);
    const bool errorSet = !LastErrorText().empty();
    if (errorSet) std::printf("error: %s\n", LastErrorText().c_str());
    Game.reset();
    return errorSet ? 1 : 0;
}
