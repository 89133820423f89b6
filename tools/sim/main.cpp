// velmora-sim -- builds a game from a names file and a seed, runs it headless for a number of
// ticks and prints per player its ships, owned planets and total population, then the message
// log. The same arguments always print the same text.
#include "game/GameUnit.h"
#include "platform/system/System.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
constexpr unsigned long long DefaultSeed = 20240601;
constexpr unsigned long long DefaultTicks = 1000;

void Usage() {
    std::fprintf(stderr,
                 "usage: velmora-sim [--names FILE] [--seed N] [--ticks N]\n"
                 "  defaults: --names data\\StarNames.txt --seed %llu --ticks %llu\n",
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
        if (ok && arg == "--names")
            options.Names = value;
        else if (ok && arg == "--seed")
            ok = ParseNumber(value, options.Seed);
        else if (ok && arg == "--ticks")
            ok = ParseNumber(value, options.Ticks);
        else
            ok = false;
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

    RandSeed(options.Seed);
    MessageLog.clear();
    Game = TGame::Create(options.Names);
    if (!Game) {
        std::fprintf(stderr, "velmora-sim: %s\n", LastErrorText().c_str());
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
