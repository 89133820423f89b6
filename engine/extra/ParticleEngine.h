// ParticleEngine.h -- the particle engine: a pool of camera-facing, textured, coloured quads
// that fade and shrink linearly, plus launchers (cone emitters) and trails (crossed ribbons).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/qxMatrix.h"
#include "engine/types/qxTypes.h"

struct TParticleType {
    float Alpha = 0;      // alpha of a new particle
    float AlphaSpeed = 0; // alpha change per time unit
    float SizeSpeed = 0;  // size change per time unit
    int32_t Texture = 0;  // index into the GL texture set
};

struct TParticle {
    TVector3f Position;
    TColor4f Color;     // handed to the GL as one colour
    float Size = 0;     // half the edge of the drawn square
    uint16_t Kind = 0;  // index into TParticleEngine::Types
    TVector3f Velocity; // distance per time unit
};

struct TParticleLauncher {
    TVector3f Position;
    float RedMin = 0, RedMax = 0;
    float GreenMin = 0, GreenMax = 0;
    float BlueMin = 0, BlueMax = 0;
    float SizeMin = 0, SizeMax = 0;
    float SpeedMin = 0, SpeedMax = 0;
    float Spread = 0; // full cone angle in degrees
    float Rate = 0;   // particles per update, may be fractional
    float Accumulator = 0;
    TVector3f Direction; // cone axis; its length multiplies the speed
    uint16_t Kind = 0;   // type of the emitted particles
    int32_t Life = 0;    // updates left; negative means endless, 0 emits once
};

struct TTrail {
    TVector3f Position; // current head, kept up to date by the trail's owner
    TColor4f Color;
    float Width = 0;  // half width of the ribbons and length of the texture ramps
    float Length = 0; // sum of the segments in use
    int32_t PointCount = 0;
    int32_t MaxPoints = 0;
    int32_t Texture = 0;
    bool FadeOut = false;
    std::vector<TVector3f> Points; // newest first; at least max(MaxPoints, 2) entries
    std::vector<float> Segments;   // Segments[k] = distance from point k to point k+1
};

// Not copyable: the game holds one, owned by the form, and hands out plain pointers to it.
class TParticleEngine {
  public:
    int32_t ParticleCount = 0;
    int32_t TrailCount = 0;
    int32_t TypeCount = 0;
    int32_t LauncherCount = 0;
    // size() == ParticleCapacity. The vector keeps the storage it once had when the pool gives
    // slots back, so a pool that swings between the same counts frame after frame neither
    // allocates nor copies it again.
    std::vector<TParticle> Particles;
    std::vector<TTrail> Trails;
    std::vector<TParticleType> Types; // size() == TypeCount
    std::vector<TParticleLauncher> Launchers;
    TMatrix4f Billboard;          // inverse camera rotation, refreshed by Draw
    int32_t ParticleCapacity = 0; // a multiple of 1000

    TParticleEngine() = default;
    virtual ~TParticleEngine();
    TParticleEngine(const TParticleEngine&) = delete;
    TParticleEngine& operator=(const TParticleEngine&) = delete;

    // Appends a type; returns its index.
    int32_t AddParticleType(int32_t Texture, float Alpha, float AlphaSpeed, float SizeSpeed);
    // Appends a particle with the type's start alpha and a zero velocity; the caller sets the
    // velocity through the returned reference, which stays valid until the next AddParticle or
    // RemoveParticle. The array grows by 1000 slots when full.
    TParticle& AddParticle(uint16_t Kind, float R, float G, float B, float Size, float X, float Y, float Z);
    // Moves the last particle into slot Index (order is not kept); gives 1000 slots back when
    // more than 2000 are spare. An index outside 0..ParticleCount-1 is ignored.
    void RemoveParticle(int32_t Index);
    void SetParticleColor(TParticle& P, float R, float G, float B);
    void ClearParticles();
    void ClearTrails();

    // Advances particles (last to first, removing the faded ones), then trails, then launchers.
    void Update(float Dt);
    // Emits while the launcher's accumulator is at least 1; seven random draws per particle.
    void Launch(TParticleLauncher& L);

    // Drawing: defined in the qx_extra_gl library (gl/ParticleDraw.cpp), which a program links
    // only when it draws; the simulation never calls these. They need a current GL context and
    // the rendering engine. Blending is the caller's business.
    void Draw();
    void DrawParticles(int32_t Filter = -1);
    void DrawTrails(int32_t First, int32_t Count);
    void UpdateBillboard();

    // Launchers and trails: each added one is an entry of its list, named by the returned index.
    // Appends a launcher; returns its index.
    int32_t AddLauncher(const TParticleLauncher& L);
    // Appends a trail with every point at Position (so the first segment measures 0); MaxPoints
    // below 2 is raised to 2. Returns its index.
    int32_t AddTrail(const TVector3f& Position, const TColor4f& Color, float Width, int32_t MaxPoints,
                     int32_t Texture, bool FadeOut);

  private:
    // One corner of a particle quad as the vertex arrays hand it to the GL.
    struct TQuadVertex {
        float S, T;
        TColor4f Color;
        TVector3f Position;
    };
    // A run of consecutive quads in QuadVertices that share one texture.
    struct TQuadRun {
        int32_t First;
        int32_t Count;
        int32_t Texture;
    };
    // Scratch space of DrawParticles: kept between frames so that drawing allocates only when
    // the particle count reaches a new high.
    std::vector<TQuadVertex> QuadVertices;
    std::vector<TQuadRun> QuadRuns;
    // The steps of DrawParticles (gl/ParticleDraw.cpp). GatherQuads fills QuadVertices and
    // QuadRuns with the visible quads of the first count particles that pass Filter and returns
    // the last particle that passed it (null when none did); DrawQuadRuns sends the runs.
    const TParticle* GatherQuads(int32_t count, int32_t Filter);
    void DrawQuadRuns();

    // The particle's type; a Kind outside Types reads as an all-zero type (alpha 0, so such a
    // particle is removed at its first update).
    const TParticleType& TypeOf(uint16_t Kind) const;
};
