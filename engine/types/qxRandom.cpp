// The program-wide random generator: PCG32, so that a seed gives the same game on every
// compiler and library.
#include "engine/types/qxTypes.h"

namespace {
struct TPcg32 {
    uint64_t state = 0x853c49e6748fea9bULL;
    uint64_t inc = 0xda3e39cb94b95bdbULL;

    uint32_t Next() {
        uint64_t old = state;
        state = old * 6364136223846793005ULL + inc;
        auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
};

TPcg32& Generator() {
    static TPcg32 gen;
    return gen;
}
} // namespace

void RandSeed(uint64_t seed) {
    TPcg32& g = Generator();
    g.state = 0;
    g.inc = (0xda3e39cb94b95bdbULL << 1u) | 1u;
    g.Next();
    g.state += seed;
    g.Next();
}

int Random(int n) {
    if (n <= 0) return 0;
    uint64_t r = Generator().Next();
    return static_cast<int>((r * static_cast<uint64_t>(n)) >> 32);
}

double RandomReal() {
    return Generator().Next() * (1.0 / 4294967296.0);
}
