// make-star-names FILE [COUNT] -- writes COUNT (default 100) invented star names to FILE, for
// the simulator tests.
#include "tests/game/StarNameFixture.h"

#include <cstdio>
#include <cstdlib>

// Turns the command line into a count, has that many names made and writes them one per line to
// the named file. The exit status tells a script what happened: 2 for bad arguments, 1 for a file
// that could not be written, 0 for success.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make-star-names FILE [COUNT]\n");
        return 2;
    }
    char* end = nullptr;
    const long count = argc == 3 ? std::strtol(argv[2], &end, 10) : 100;
    // "abc" leaves end at the start and "12x" leaves it on the x. The range check also keeps the
    // cast to int below lossless.
    if (argc == 3 && (end == argv[2] || *end != '\0' || count < 0 || count > 100000)) {
        std::fprintf(stderr, "make-star-names: COUNT must be a whole number from 0 to 100000\n");
        return 2;
    }
    if (!WriteNamesFile(argv[1], InventedStarNames(static_cast<int>(count)))) {
        std::fprintf(stderr, "make-star-names: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
