// Particle engine without a GL context: the particle pool, updates, launchers and trails.
#include "engine/extra/ParticleEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Adds a white particle of size 1 at (x, 0, 0). The reference points into the engine's Particles
// vector, so use it before a later add makes the pool grow, since a resized vector may move its
// elements.
TParticle& Add(TParticleEngine& e, uint16_t kind = 0, float x = 0) {
    return e.AddParticle(kind, 1, 1, 1, 1, x, 0, 0);
}

// Gives degrees, computed in double from the float components. The clamp is needed because
// rounding can push the quotient of two parallel vectors just past 1, where acos returns NaN. A
// zero-length argument divides by zero, so callers must pass vectors with a length.
double AngleBetween(const TVector3f& a, const TVector3f& b) {
    const double dot = double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
    const double la = std::sqrt(double(a.x) * a.x + double(a.y) * a.y + double(a.z) * a.z);
    const double lb = std::sqrt(double(b.x) * b.x + double(b.y) * b.y + double(b.z) * b.z);
    return std::acos(std::clamp(dot / (la * lb), -1.0, 1.0)) * 180.0 / M_PI;
}

double Length(const TVector3f& v) {
    return std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
}

// The three colour ranges do not overlap except at their edges and differ in width, so a mixed-up
// channel shows in the results. A life of -1 never runs out. Kind keeps its default, and a test
// that needs another value sets it after AddLauncher.
TParticleLauncher Launcher(float rate, float spread, int32_t life = -1) {
    TParticleLauncher l;
    l.Position = TVector3f{1, 2, 3};
    l.RedMin = 0.1f, l.RedMax = 0.2f;
    l.GreenMin = 0.3f, l.GreenMax = 0.5f;
    l.BlueMin = 0.6f, l.BlueMax = 1.0f;
    l.SizeMin = 1, l.SizeMax = 2;
    l.SpeedMin = 0.5f, l.SpeedMax = 1.5f;
    l.Spread = spread;
    l.Rate = rate;
    l.Direction = TVector3f{0, 0, 1};
    l.Life = life;
    return l;
}

} // namespace

TEST(ParticleEngine, StartsEmptyAndNumbersTypesInOrder) {
    TParticleEngine e;
    EXPECT_EQ(e.ParticleCount, 0);
    // No storage exists until the first particle arrives.
    EXPECT_EQ(e.ParticleCapacity, 0);
    EXPECT_TRUE(e.Particles.empty());
    // The returned index is the number that particles later carry as their Kind.
    EXPECT_EQ(e.AddParticleType(7, 0.5f, -0.03f, -0.001f), 0);
    EXPECT_EQ(e.AddParticleType(9, 1, -1, 0), 1);
    EXPECT_EQ(e.TypeCount, 2);
    EXPECT_EQ(e.Types[0].Texture, 7);
    EXPECT_FLOAT_EQ(e.Types[0].Alpha, 0.5f);
}

TEST(ParticleEngine, AddParticleTakesTheTypesAlphaAndAZeroVelocity) {
    TParticleEngine e;
    e.AddParticleType(0, 0.75f, -0.1f, 0);
    TParticle& p = e.AddParticle(0, 0.1f, 0.2f, 0.3f, 4, 5, 6, 7);
    EXPECT_FLOAT_EQ(p.Color.r, 0.1f);
    EXPECT_FLOAT_EQ(p.Color.g, 0.2f);
    EXPECT_FLOAT_EQ(p.Color.b, 0.3f);
    EXPECT_FLOAT_EQ(p.Color.a, 0.75f);
    EXPECT_FLOAT_EQ(p.Size, 4);
    EXPECT_FLOAT_EQ(p.Position.x, 5);
    EXPECT_FLOAT_EQ(p.Position.z, 7);
    // The returned reference is the pool slot itself, not a copy, so writing the velocity through
    // it takes effect.
    EXPECT_EQ(&p, &e.Particles[0]);
    // Dirties slot 0 before freeing it, so that the next add has something stale to overwrite.
    p.Velocity = TVector3f{1, 1, 1};
    e.RemoveParticle(0);
    EXPECT_FLOAT_EQ(Add(e).Velocity.x, 0); // a reused slot does not keep the old velocity
    // Only red, green and blue change. Alpha stays at the 0.75 that came from the type.
    e.SetParticleColor(e.Particles[0], 0.4f, 0.5f, 0.6f);
    EXPECT_FLOAT_EQ(e.Particles[0].Color.g, 0.5f);
    EXPECT_FLOAT_EQ(e.Particles[0].Color.a, 0.75f);
}

TEST(ParticleEngine, CapacityGrowsInStepsOf1000KeepingContents) {
    TParticleEngine e;
    e.AddParticleType(0, 1, 0, 0);
    Add(e, 0, 42);
    EXPECT_EQ(e.ParticleCapacity, 1000);
    // The vector is as long as the capacity, not the count. Slots from ParticleCount on are spare,
    // so loops must stop at ParticleCount rather than at size().
    EXPECT_EQ(e.Particles.size(), 1000u);
    // These 999 fill the first block exactly. Growth comes with the add that finds no free slot,
    // not with the one that takes the last.
    for (int i = 1; i < 1000; ++i)
        Add(e, 0, float(i));
    EXPECT_EQ(e.ParticleCapacity, 1000);
    Add(e);
    EXPECT_EQ(e.ParticleCount, 1001);
    EXPECT_EQ(e.ParticleCapacity, 2000);
    EXPECT_EQ(e.Particles.size(), 2000u);
    EXPECT_FLOAT_EQ(e.Particles[0].Position.x, 42);
    EXPECT_FLOAT_EQ(e.Particles[999].Position.x, 999);
}

TEST(ParticleEngine, CapacityShrinksWith2000SpareAndNeverBelow2000) {
    TParticleEngine e;
    e.AddParticleType(0, 1, 0, 0);
    for (int i = 0; i < 3000; ++i)
        Add(e, 0, float(i));
    ASSERT_EQ(e.ParticleCapacity, 3000);
    // Removing from the end moves nothing, so slot 999 still holds x = 999 afterwards. With 1000
    // of 3000 slots used, exactly 2000 are spare, which is not yet enough to shrink. The next
    // removal makes it 2001.
    while (e.ParticleCount > 1000)
        e.RemoveParticle(e.ParticleCount - 1);
    EXPECT_EQ(e.ParticleCapacity, 3000);
    e.RemoveParticle(0); // leaves 999: one step back
    EXPECT_EQ(e.ParticleCount, 999);
    EXPECT_EQ(e.ParticleCapacity, 2000);
    EXPECT_EQ(e.Particles.size(), 2000u);
    EXPECT_FLOAT_EQ(e.Particles[0].Position.x, 999); // the last one moved into the gap
    // An empty pool of 2000 has exactly 2000 spare, the same margin that did not trigger a shrink
    // above, so the capacity stays there.
    while (e.ParticleCount > 0)
        e.RemoveParticle(0);
    EXPECT_EQ(e.ParticleCapacity, 2000);
    e.RemoveParticle(0); // nothing left: ignored
    EXPECT_EQ(e.ParticleCount, 0);
    // Unlike removing particles one by one, clearing gives back all the storage.
    e.ClearParticles();
    EXPECT_EQ(e.ParticleCapacity, 0);
    EXPECT_TRUE(e.Particles.empty());
}

TEST(ParticleEngine, UpdateMovesFadesAndShrinks) {
    TParticleEngine e;
    e.AddParticleType(0, 1, -0.25f, -0.5f);
    TParticle& p = e.AddParticle(0, 1, 1, 1, 0.75f, 1, 2, 3);
    p.Velocity = TVector3f{1, -2, 4};
    // Every rate is multiplied by the elapsed time. Alpha goes 1 - 0.25 * 0.5 = 0.875, size 0.75 -
    // 0.5 * 0.5 = 0.5, and x 1 + 1 * 0.5 = 1.5.
    e.Update(0.5f);
    const TParticle& q = e.Particles[0];
    EXPECT_FLOAT_EQ(q.Position.x, 1.5f);
    EXPECT_FLOAT_EQ(q.Position.y, 1);
    EXPECT_FLOAT_EQ(q.Position.z, 5);
    EXPECT_FLOAT_EQ(q.Color.a, 0.875f);
    EXPECT_FLOAT_EQ(q.Size, 0.5f);
    // Size falls to 0.5 - 0.5 * 2 = -0.5 while alpha is still 0.875 - 0.25 * 2 = 0.375. The
    // particle survives, because alpha and not size decides its end.
    e.Update(2);
    EXPECT_EQ(e.ParticleCount, 1);
    EXPECT_FLOAT_EQ(e.Particles[0].Size, -0.5f); // a negative size is kept
}

TEST(ParticleEngine, GameParticleLivesSeventeenUpdates) {
    TParticleEngine e;
    e.AddParticleType(0, 0.5f, -0.03f, -0.001f);
    e.AddParticle(0, 1, 1, 1, 0.3f, 0, 0, 0);
    // Alpha after 16 steps is 0.5 - 16 * 0.03 = 0.02. The seventeenth step would take it to -0.01,
    // which ends the particle.
    for (int i = 0; i < 16; ++i)
        e.Update(1);
    ASSERT_EQ(e.ParticleCount, 1);
    EXPECT_NEAR(e.Particles[0].Color.a, 0.02f, 1e-5);
    EXPECT_NEAR(e.Particles[0].Size, 0.3f - 0.016f, 1e-6);
    e.Update(1);
    EXPECT_EQ(e.ParticleCount, 0);
}

TEST(ParticleEngine, RemovalDuringUpdateAdvancesEveryParticleOnce) {
    // Kind 0 dies at the first update, kind 1 lives on. Cases put the dying ones at the front,
    // in the middle and at the end.
    struct Case {
        std::vector<uint16_t> kinds;
    };
    const Case cases[] = {{{0, 1, 1}}, {{1, 0, 1}}, {{1, 1, 0}}, {{0, 0, 1, 0, 1}}, {{0, 0}}};
    for (const Case& c : cases) {
        TParticleEngine e;
        e.AddParticleType(0, 0.5f, -1, 0);
        e.AddParticleType(0, 1, -0.1f, 0);
        int alive = 0;
        for (size_t i = 0; i < c.kinds.size(); ++i) {
            TParticle& p = e.AddParticle(c.kinds[i], 1, 1, 1, 1, float(10 * i), 0, 0);
            p.Velocity = TVector3f{1, 0, 0};
            // Kinds are 0 or 1 and only kind 1 survives, so their sum is the number of survivors.
            alive += c.kinds[i];
        }
        e.Update(1);
        ASSERT_EQ(e.ParticleCount, alive);
        std::vector<float> xs;
        for (int i = 0; i < e.ParticleCount; ++i) {
            EXPECT_EQ(e.Particles[i].Kind, 1);
            EXPECT_FLOAT_EQ(e.Particles[i].Color.a, 0.9f); // faded once, not twice
            xs.push_back(e.Particles[i].Position.x);
        }
        // A removal moves the last particle into the gap, so survivors may change order and are
        // looked up by position instead of index. Each started at 10 * i and moves by 1. For {0,
        // 1, 1} the values 11 and 21 must each appear once: a skipped particle would still be at
        // 20, one moved twice at 22.
        for (size_t i = 0; i < c.kinds.size(); ++i) {
            if (c.kinds[i] != 1) continue;
            EXPECT_EQ(std::count(xs.begin(), xs.end(), float(10 * i + 1)), 1);
        }
    }
}

TEST(ParticleEngine, NotANumberAlphaAndUnknownKindAreRemoved) {
    TParticleEngine e;
    // One update turns alpha into NaN, which compares false with every number. A plain "alpha <=
    // 0" test would therefore keep such a particle forever.
    e.AddParticleType(0, std::numeric_limits<float>::quiet_NaN(), 0, 0);
    e.AddParticle(0, 1, 1, 1, 1, 0, 0, 0);
    e.AddParticle(5, 1, 1, 1, 1, 0, 0, 0); // no such type: alpha 0
    EXPECT_EQ(e.ParticleCount, 2);
    EXPECT_FLOAT_EQ(e.Particles[1].Color.a, 0);
    e.Update(1);
    EXPECT_EQ(e.ParticleCount, 0);
}

TEST(ParticleLauncher, FractionalRateCarriesOver) {
    TParticleEngine e;
    e.AddParticleType(0, 1, 0, 0);
    // The accumulator gains 2.5 per update and gives up its whole part: 2.5 emits 2 and keeps 0.5,
    // then 3.0 emits 3 and keeps 0.
    e.AddLauncher(Launcher(2.5f, 30));
    e.Update(1);
    EXPECT_EQ(e.ParticleCount, 2);
    EXPECT_FLOAT_EQ(e.Launchers[0].Accumulator, 0.5f);
    e.Update(1);
    EXPECT_EQ(e.ParticleCount, 5);
    EXPECT_FLOAT_EQ(e.Launchers[0].Accumulator, 0);
    // From an empty accumulator, 0.4 and 0.8 emit nothing and 1.2 emits one. A rate below 1 is
    // thus delayed, not lost.
    e.Launchers[0].Rate = 0.4f;
    e.Update(1);
    e.Update(1);
    EXPECT_EQ(e.ParticleCount, 5);
    e.Update(1);
    EXPECT_EQ(e.ParticleCount, 6);
}

TEST(ParticleLauncher, LifeCountsDownAndTheLastLauncherFillsTheGap) {
    TParticleEngine e;
    e.AddParticleType(0, 1, 0, 0);
    e.AddLauncher(Launcher(1, 0, 0));  // emits once, gone at the first update
    e.AddLauncher(Launcher(1, 0, 2));  // two updates
    e.AddLauncher(Launcher(1, 0, -1)); // endless
    e.Launchers[2].Kind = 0;
    e.Launchers[2].Position = TVector3f{9, 9, 9};
    e.Update(1);
    // All three emitted once, including the one removed in this update and the one moved into its
    // slot. The moved launcher was neither skipped nor run twice.
    EXPECT_EQ(e.ParticleCount, 3);
    ASSERT_EQ(e.LauncherCount, 2);
    EXPECT_FLOAT_EQ(e.Launchers[0].Position.x, 9); // the endless one moved into slot 0
    EXPECT_EQ(e.Launchers[1].Life, 1);
    e.Update(1);
    EXPECT_EQ(e.ParticleCount, 5);
    EXPECT_EQ(e.LauncherCount, 1);
    for (int i = 0; i < 10; ++i)
        e.Update(1);
    EXPECT_EQ(e.ParticleCount, 15);
    EXPECT_EQ(e.LauncherCount, 1);
    EXPECT_EQ(e.Launchers[0].Life, -1);
    const int32_t slot = e.AddLauncher(Launcher(1, 0, 0)); // reuses the freed slot
    EXPECT_EQ(slot, 1);
    // Removing launchers lowers LauncherCount but leaves the vector at its length, so only the
    // first LauncherCount entries are live.
    EXPECT_EQ(e.Launchers.size(), 3u);
}

TEST(ParticleLauncher, SevenRandomDrawsPerParticleInOrder) {
    TParticleEngine e;
    e.AddParticleType(0, 1, 0, 0);
    TParticleLauncher l = Launcher(1, 0);
    l.Direction = TVector3f{0, 0, 2};
    e.AddLauncher(l);
    // Seeding comes after the launcher is set up, so only draws made by Update count.
    RandSeed(1234);
    e.Update(1);
    ASSERT_EQ(e.ParticleCount, 1);
    // This is the draw that follows the update. It must equal the eighth draw from the same seed,
    // which proves how many Update used.
    const double next = RandomReal();
    RandSeed(1234);
    double r[7];
    for (double& x : r)
        x = RandomReal();
    EXPECT_EQ(RandomReal(), next); // exactly seven draws
    const TParticle& p = e.Particles[0];
    EXPECT_FLOAT_EQ(p.Color.r, float(0.1f + (0.2f - 0.1f) * r[0]));
    EXPECT_FLOAT_EQ(p.Color.g, float(0.3f + (0.5f - 0.3f) * r[1]));
    EXPECT_FLOAT_EQ(p.Color.b, float(0.6f + (1.0f - 0.6f) * r[2]));
    EXPECT_FLOAT_EQ(p.Size, float(1 + r[3]));
    EXPECT_FLOAT_EQ(p.Position.y, 2);
    // Spread 0: along the direction, whose length multiplies the speed drawn last.
    const double speed = 0.5 + r[6];
    EXPECT_NEAR(p.Velocity.x, 0, 1e-5);
    EXPECT_NEAR(p.Velocity.y, 0, 1e-5);
    // r[4] and r[5] do not affect the result at spread 0 but are drawn all the same, so the speed
    // is r[6] whatever the spread.
    EXPECT_NEAR(p.Velocity.z, 2 * speed, 1e-5);
}

TEST(ParticleLauncher, SpreadBoundsTheConeAroundTheDirection) {
    struct Case {
        float spread;
        TVector3f dir;
    };
    // Spread is the full opening angle, so 90 allows 45 degrees to either side. The directions
    // include the z axis, a negative axis, a diagonal and lengths other than 1.
    const Case cases[] = {{90, {0, 0, 1}}, {90, {1, 1, 0}}, {30, {0, -3, 0}}, {0, {2, -1, 0.5f}}};
    for (const Case& c : cases) {
        TParticleEngine e;
        e.AddParticleType(0, 1, 0, 0);
        TParticleLauncher l = Launcher(500, c.spread);
        l.Direction = c.dir;
        // A fixed speed of 1 leaves the direction's length as the expected length of each
        // velocity.
        l.SpeedMin = l.SpeedMax = 1;
        e.AddLauncher(l);
        RandSeed(7);
        e.Update(1);
        ASSERT_EQ(e.ParticleCount, 500);
        double widest = 0;
        for (int i = 0; i < e.ParticleCount; ++i) {
            const TVector3f& v = e.Particles[i].Velocity;
            widest = std::max(widest, AngleBetween(v, c.dir));
            EXPECT_NEAR(Length(v), Length(c.dir), 1e-4);
        }
        EXPECT_LE(widest, c.spread / 2 + 0.01) << c.spread;
        // The lower bound rules out a cone that is too narrow. For spread 30, the widest of 500
        // particles must lie between 13.5 and 15.01 degrees.
        EXPECT_GE(widest, c.spread / 2 * 0.9) << c.spread;
    }
}

TEST(ParticleLauncher, InfiniteRateEmitsNothingInsteadOfHanging) {
    TParticleEngine e;
    e.AddParticleType(0, 1, 0, 0);
    // Taking 1 from infinity leaves infinity, so a loop that emits until less than one particle
    // remains would never end. The accumulator must come back as 0, or the launcher would stay
    // stuck at infinity.
    e.AddLauncher(Launcher(std::numeric_limits<float>::infinity(), 0));
    e.Update(1);
    EXPECT_EQ(e.ParticleCount, 0);
    EXPECT_EQ(e.Launchers[0].Accumulator, 0);
}

TEST(ParticleTrail, RecordsThePathNewestFirstAndDropsTheOldest) {
    TParticleEngine e;
    const int32_t t = e.AddTrail(TVector3f{0, 0, 0}, TColor4f{1, 1, 1, 1}, 0.5f, 3, 0, false);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(e.TrailCount, 1);
    TTrail& tr = e.Trails[0];
    e.Update(1); // first point: measured against the filled start position
    EXPECT_EQ(tr.PointCount, 1);
    EXPECT_FLOAT_EQ(tr.Length, 0);
    const float xs[] = {3, 7, 8, 10};
    // Length sums PointCount segments: once full, the last one still reaches to the point that
    // has just left, and leaves at the next update.
    const float lengths[] = {3, 7, 8, 7};
    const int32_t counts[] = {2, 3, 3, 3};
    for (int i = 0; i < 4; ++i) {
        tr.Position = TVector3f{xs[i], 0, 0};
        e.Update(1);
        EXPECT_EQ(tr.PointCount, counts[i]) << i;
        // At x = 8 the segments are 1, 4 and 3, in all 8, although the kept points 8, 7 and 3 span
        // only 5. At x = 10 they are 2, 1 and 4, in all 7.
        EXPECT_FLOAT_EQ(tr.Length, lengths[i]) << i;
        EXPECT_FLOAT_EQ(tr.Points[0].x, xs[i]);
    }
    EXPECT_FLOAT_EQ(tr.Points[1].x, 8);
    EXPECT_FLOAT_EQ(tr.Points[2].x, 7);
    // Segments[i] is the distance from Points[i] to the next older point.
    EXPECT_FLOAT_EQ(tr.Segments[0], 2);
    EXPECT_FLOAT_EQ(tr.Segments[1], 1);
    e.ClearTrails();
    EXPECT_EQ(e.TrailCount, 0);
    EXPECT_TRUE(e.Trails.empty());
}

TEST(ParticleTrail, ShortArraysAreSkippedAndTinyMaxPointsRaised) {
    TParticleEngine e;
    e.AddTrail(TVector3f{}, TColor4f{}, 1, 1, 0, false);
    // A limit of 1 could not hold both ends of a segment, so it becomes 2.
    EXPECT_EQ(e.Trails[0].MaxPoints, 2);
    EXPECT_EQ(e.Trails[0].Points.size(), 2u);
    TTrail bad; // hand-made entry whose arrays are too small for its MaxPoints
    bad.MaxPoints = 10;
    bad.Points.resize(1);
    bad.Segments.resize(1);
    e.Trails.push_back(bad);
    TTrail shortArrays;
    shortArrays.MaxPoints = 10;
    shortArrays.Points.resize(3);
    shortArrays.Segments.resize(3);
    e.Trails.push_back(shortArrays);
    // Pushing into the vector directly bypasses AddTrail, so the count must be set by hand or
    // Update would not reach these entries.
    e.TrailCount = 3;
    for (int i = 0; i < 5; ++i) {
        e.Trails[2].Position.x = float(i);
        e.Update(1);
    }
    EXPECT_EQ(e.Trails[1].PointCount, 0);
    // The array length wins over MaxPoints: three points are kept instead of ten, and the three
    // segments of length 1 sum to 3.
    EXPECT_EQ(e.Trails[2].PointCount, 3);
    EXPECT_FLOAT_EQ(e.Trails[2].Length, 3);
}
