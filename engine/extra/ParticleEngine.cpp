// ParticleEngine.cpp -- the particle engine's bookkeeping and simulation: the particle pool,
// types, launchers and trails. Drawing lives in gl/ParticleDraw.cpp, a library of its own.
#include "engine/extra/ParticleEngine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Growing and shrinking both use this step, which keeps ParticleCapacity a multiple of it.
constexpr int32_t CapacityStep = 1000;

float Between(float lo, float hi) {
    // Draws once even when lo equals hi, so the number of random draws does not depend on the
    // ranges.
    return static_cast<float>(lo + (hi - lo) * RandomReal());
}
} // namespace

TParticleEngine::~TParticleEngine() {
    ClearParticles();
    ClearTrails();
}

// The reference may point into Types, whose storage AddParticleType can move, so use it before
// adding another type.
const TParticleType& TParticleEngine::TypeOf(uint16_t Kind) const {
    static const TParticleType none{};
    return Kind < Types.size() ? Types[Kind] : none;
}

int32_t TParticleEngine::AddParticleType(int32_t Texture, float Alpha, float AlphaSpeed, float SizeSpeed) {
    // The initialiser follows the field order of TParticleType, which differs from the parameter
    // order: Texture comes last here.
    Types.push_back(TParticleType{Alpha, AlphaSpeed, SizeSpeed, Texture});
    TypeCount = static_cast<int32_t>(Types.size());
    return TypeCount - 1;
}

TParticle& TParticleEngine::AddParticle(uint16_t Kind, float R, float G, float B, float Size, float X,
                                        float Y, float Z) {
    ++ParticleCount;
    // With 1000 particles in 1000 slots the count becomes 1001, the pool grows to 2000 and the new
    // particle takes slot 1000. The resize may move the storage.
    if (ParticleCount > ParticleCapacity) {
        ParticleCapacity += CapacityStep;
        Particles.resize(static_cast<size_t>(ParticleCapacity));
    }
    TParticle& p = Particles[static_cast<size_t>(ParticleCount - 1)];
    // Slots are reused after removals, so every field is written; one left out would keep a
    // removed particle's value.
    p.Position = TVector3f{X, Y, Z};
    p.Color = TColor4f{R, G, B, TypeOf(Kind).Alpha};
    p.Size = Size;
    p.Kind = Kind;
    p.Velocity = TVector3f{};
    return p;
}

void TParticleEngine::RemoveParticle(int32_t Index) {
    if (Index < 0 || Index >= ParticleCount) return;
    --ParticleCount;
    Particles[static_cast<size_t>(Index)] = Particles[static_cast<size_t>(ParticleCount)];
    // Shrinking waits for two spare steps so that a count hovering at a boundary does not resize
    // each time. At capacity 3000 it happens when the count falls to 999, leaving 2000 slots.
    if (ParticleCapacity - 2 * CapacityStep > ParticleCount) {
        ParticleCapacity -= CapacityStep;
        Particles.resize(static_cast<size_t>(ParticleCapacity));
    }
}

void TParticleEngine::SetParticleColor(TParticle& P, float R, float G, float B) {
    P.Color.r = R;
    P.Color.g = G;
    P.Color.b = B;
}

void TParticleEngine::ClearParticles() {
    ParticleCount = 0;
    ParticleCapacity = 0;
    // Swapping with an empty vector gives the memory back, which clear() need not do. The next
    // AddParticle starts again from capacity 0.
    std::vector<TParticle>().swap(Particles);
}

void TParticleEngine::ClearTrails() {
    TrailCount = 0;
    std::vector<TTrail>().swap(Trails);
}

void TParticleEngine::Update(float Dt) {
    // Last to first: a removal moves the last particle, already advanced, into the gap.
    for (int32_t i = ParticleCount - 1; i >= 0; --i) {
        TParticle& p = Particles[static_cast<size_t>(i)];
        const TParticleType& t = TypeOf(p.Kind);
        p.Position.x += p.Velocity.x * Dt;
        p.Position.y += p.Velocity.y * Dt;
        p.Position.z += p.Velocity.z * Dt;
        p.Color.a += t.AlphaSpeed * Dt;
        p.Size += t.SizeSpeed * Dt;
        // This must be the last use of p: its slot may now hold another particle or lie past the
        // end. With Alpha 1, AlphaSpeed -0.5 and Dt 1, alpha goes 0.5, then 0, and the second
        // update removes the particle.
        if (!(p.Color.a > 0)) RemoveParticle(i); // also catches NaN
    }

    const int32_t trails = std::min<int32_t>(TrailCount, static_cast<int32_t>(Trails.size()));
    for (int32_t i = 0; i < trails; ++i) {
        TTrail& t = Trails[static_cast<size_t>(i)];
        const int32_t room = static_cast<int32_t>(std::min(t.Points.size(), t.Segments.size()));
        if (room < 2) continue; // point 1 must exist for the head segment
        const int32_t maxPoints = std::clamp(t.MaxPoints, 1, room);
        t.PointCount = std::clamp(t.PointCount, 0, maxPoints);
        // Length is the sum of the first PointCount segments. A growing trail only gains one; a
        // full trail drops its oldest, which must be subtracted before the shift below overwrites
        // it. Segments 1, 1, 1 and a new one of 2 give 3 - 1 + 2 = 4.
        if (t.PointCount < maxPoints)
            ++t.PointCount;
        else
            t.Length -= t.Segments[static_cast<size_t>(t.PointCount - 1)];
        // Runs from the tail to the head so that each entry is copied before it is overwritten.
        for (int32_t k = t.PointCount - 1; k >= 1; --k) {
            t.Points[static_cast<size_t>(k)] = t.Points[static_cast<size_t>(k - 1)];
            t.Segments[static_cast<size_t>(k)] = t.Segments[static_cast<size_t>(k - 1)];
        }
        // Follows the shift, so point 1 is the previous head. On a new trail's first update
        // nothing shifts and point 1 is still the position given to AddTrail.
        t.Points[0] = t.Position;
        const TVector3f& a = t.Points[0];
        const TVector3f& b = t.Points[1];
        t.Segments[0] = static_cast<float>(VectorLengthD(
            static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y, static_cast<double>(a.z) - b.z));
        t.Length += t.Segments[0];
    }

    // Launchers run after the particles have advanced, so a particle emitted here first moves and
    // fades in the next Update.
    LauncherCount = std::min<int32_t>(LauncherCount, static_cast<int32_t>(Launchers.size()));
    for (int32_t i = LauncherCount - 1; i >= 0; --i) {
        TParticleLauncher& l = Launchers[static_cast<size_t>(i)];
        // Rate is not scaled by Dt. The fraction carries over: a rate of 2.5 emits 2, then 3, then
        // 2 again.
        l.Accumulator += l.Rate;
        if (l.Accumulator >= 1) Launch(l);
        // Life drops after the launch, so Life 1 and Life 0 both get exactly one update. A
        // negative Life is not touched and does not reach 0.
        if (l.Life > 0) --l.Life;
        if (l.Life == 0) {
            --LauncherCount;
            // The last launcher, already processed, fills the gap, so an index returned by
            // AddLauncher can come to mean another launcher.
            Launchers[static_cast<size_t>(i)] = Launchers[static_cast<size_t>(LauncherCount)];
        }
    }
}

void TParticleEngine::Launch(TParticleLauncher& L) {
    // An infinite or NaN rate would never run the accumulator down: emit nothing instead.
    if (!std::isfinite(L.Accumulator)) {
        L.Accumulator = 0;
        return;
    }
    // The test comes after the body, so a call emits at least one particle; Update calls only with
    // 1 or more. An accumulator of 2.5 emits two and leaves 0.5.
    do {
        L.Accumulator -= 1;
        // Separate statements: the draws must come in this order.
        const float red = Between(L.RedMin, L.RedMax);
        const float green = Between(L.GreenMin, L.GreenMax);
        const float blue = Between(L.BlueMin, L.BlueMax);
        const float size = Between(L.SizeMin, L.SizeMax);
        TParticle& p = AddParticle(L.Kind, red, green, blue, size, L.Position.x, L.Position.y, L.Position.z);

        const TVector3f& d = L.Direction;
        // Cycling the components gives a second direction to cross with d: (0,0,1) becomes
        // (1,0,0), and the cross product lies along y, at right angles to both.
        const TVector3f turned{d.z, d.x, d.y};
        TVector3f perp;
        VectorCross(d, turned, perp);
        VectorNormalize(perp);
        // Spread is the full angle, so the tilt reaches half of it to either side: with Spread 90
        // a draw of 0 tilts by -45 degrees. The spin about d then carries the tilted vector round
        // the cone.
        const auto tilt = static_cast<float>((RandomReal() - 0.5) * L.Spread * std::numbers::pi / 180.0);
        TVector3f d1;
        RotateAroundAxis(d, perp, d1, tilt);
        const auto spin = static_cast<float>(RandomReal() * 2 * std::numbers::pi);
        TVector3f d2;
        RotateAroundAxis(d1, d, d2, spin);
        const float speed = Between(L.SpeedMin, L.SpeedMax);
        VectorScale(d2, p.Velocity, speed);
    } while (L.Accumulator >= 1);
}

int32_t TParticleEngine::AddLauncher(const TParticleLauncher& L) {
    LauncherCount = std::min<int32_t>(LauncherCount, static_cast<int32_t>(Launchers.size()));
    // Expired launchers leave their entries in the vector, so those slots are filled before it
    // grows.
    if (LauncherCount < static_cast<int32_t>(Launchers.size()))
        Launchers[static_cast<size_t>(LauncherCount)] = L;
    else
        Launchers.push_back(L);
    return LauncherCount++;
}

int32_t TParticleEngine::AddTrail(const TVector3f& Position, const TColor4f& Color, float Width,
                                  int32_t MaxPoints, int32_t Texture, bool FadeOut) {
    TTrail t;
    t.Position = Position;
    t.Color = Color;
    t.Width = Width;
    t.MaxPoints = std::max(MaxPoints, 2);
    t.Texture = Texture;
    t.FadeOut = FadeOut;
    // The vectors have their full length from the start, because Update shifts within them and
    // does not resize them.
    t.Points.assign(static_cast<size_t>(t.MaxPoints), Position);
    t.Segments.assign(static_cast<size_t>(t.MaxPoints), 0.0f);
    TrailCount = std::min<int32_t>(TrailCount, static_cast<int32_t>(Trails.size()));
    if (TrailCount < static_cast<int32_t>(Trails.size()))
        Trails[static_cast<size_t>(TrailCount)] = std::move(t);
    else
        Trails.push_back(std::move(t));
    return TrailCount++;
}
