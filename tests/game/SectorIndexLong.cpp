// 200,000 ticks of a crowded galaxy, once with the sector index and once with plain scans: every
// ship, planet, beam, message, explosion particle and the next random draws come out the same.
#include "tests/game/IndexedRun.h"

#include <gtest/gtest.h>

TEST(SectorIndexLong, TwoHundredThousandTicksPlayAsWithPlainScans) {
    const TIndexedRun plain = PlayCrowded(false, 1905, 1500, 200000, 120);
    const TIndexedRun indexed = PlayCrowded(true, 1905, 1500, 200000, 120);
    ExpectSameRuns(plain, indexed);
    std::printf("ships: %d at the end, %d to %d over the run; %lld explosion particles\n", plain.Ships,
                plain.Fewest, plain.Most, static_cast<long long>(plain.Particles));
}
