// 200,000 ticks of a crowded galaxy, once with the sector index and once with plain scans: every
// ship, planet, beam, message, explosion particle and the next random draws come out the same.
#include "tests/game/IndexedRun.h"

#include <gtest/gtest.h>

TEST(SectorIndexLong, TwoHundredThousandTicksPlayAsWithPlainScans) {
    const TIndexedRun plain = PlayCrowded(false, 1905, 1500, 200000, 120);
    const TIndexedRun indexed = PlayCrowded(true, 1905, 1500, 200000, 120);
    ASSERT_FALSE(plain.State.empty()) << LastErrorText();
    ASSERT_EQ(plain.Checkpoints.size(), indexed.Checkpoints.size());
    for (size_t k = 0; k < plain.Checkpoints.size(); ++k)
        ASSERT_EQ(plain.Checkpoints[k], indexed.Checkpoints[k]) << "first apart by tick " << (k + 1) * 1000;
    EXPECT_TRUE(plain.State == indexed.State);
    EXPECT_GT(plain.Particles, 0) << "no ship was destroyed in view";
    std::printf("ships: %d at the end, %d to %d over the run; %lld explosion particles\n", plain.Ships,
                plain.Fewest, plain.Most, static_cast<long long>(plain.Particles));
}
