// make-star-names FILE [COUNT] -- writes COUNT (default 100) invented star names to FILE, for
// the simulator tests.
#include "tests/game/StarNameFixture.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make-star-names FILE [COUNT]\n");
        return 2;
    }
    const int count = argc == 3 ? std::atoi(argv[2]) : 100;
    if (count < 0 || !WriteNamesFile(argv[1], InventedStarNames(count))) {
        std::fprintf(stderr, "make-star-names: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
