// IndexedRun.h -- a crowded, busy galaxy played for a number of ticks, once with the sector index
// and once with plain scans, recording everything the game holds so that the two can be compared
// byte for byte.
#pragma once

#include "engine/extra/ParticleEngine.h"
#include "engine/math/GameMath.h"
#include "game/GameUnit.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/StarNameFixture.h"
#include "tests/support/ScratchFolder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The exact bytes of a game's state, appended field by field.
class TStateBytes {
  public:
    template <typename T> void Add(const T& value) {
        char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        Bytes.append(raw, sizeof(T));
    }
    void Add(const std::string& text) {
        Add(text.size());
        Bytes += text;
    }
    std::string Bytes;
};

struct TIndexedRun {
    std::string State;                 // everything, after the last tick
    std::vector<uint64_t> Checkpoints; // a hash of the state every 1000 ticks
    int Ships = 0;                     // ships alive at the end
    int Fewest = 0, Most = 0;          // ships alive, over the run
    int64_t Particles = 0;             // explosion particles made (100 per ship destroyed in view)
};

namespace indexed_run {

inline void AddShipFields(TStateBytes& out, const TShip& s, const std::map<const TShip*, int>& ids) {
    out.Add(s.Position);
    out.Add(s.Velocity);
    out.Add(s.WarpStart);
    out.Add(s.WarpTarget);
    out.Add(s.Heading);
    out.Add(s.Roll);
    out.Add(s.Hull);
    out.Add(s.WarpDistance);
    out.Add(s.WarpProgress);
    const auto target = ids.find(s.Target);
    out.Add(s.Target == nullptr ? -1 : target == ids.end() ? -2 : target->second);
    out.Add(s.Sector);
    out.Add(s.WarpSector);
    out.Add(s.Owner);
    out.Add(s.ShipClass);
    out.Add(s.WarpState);
    out.Add(s.FleetMember);
    out.Add(s.EngineOn);
    out.Add(s.Cooldown);
}

// Ships are named by player and list entry: 1000000 * p + i.
inline std::string Capture(const TGame& g) {
    std::map<const TShip*, int> ids;
    for (int p = 0; p < PlayerCount; ++p)
        for (int i = 0; i < g.Players[p].ShipCount; ++i)
            ids[g.Players[p].Ships[i].get()] = 1000000 * p + i;
    TStateBytes out;
    for (const TPlayer& player : g.Players) {
        out.Add(player.ShipCount);
        out.Add(player.Ships.size());
        out.Add(player.DestSector);
        out.Add(player.DestPos);
        out.Add(player.InCombat);
        for (const auto& s : player.Ships)
            AddShipFields(out, *s, ids);
    }
    const auto player = ids.find(PlayerShip);
    out.Add(PlayerShip == nullptr ? -1 : player == ids.end() ? -2 : player->second);
    for (const auto& column : g.Sectors)
        for (const TSector& sector : column) {
            out.Add(sector.Explored);
            out.Add(sector.PlanetCount);
            for (const TPlanet& planet : sector.Planets) {
                out.Add(planet.Size);
                out.Add(planet.Population);
                out.Add(planet.Position);
                out.Add(planet.Owner);
                out.Add(planet.PlanetType);
            }
        }
    out.Add(g.BeamCount);
    for (int i = 0; i < g.BeamCount; ++i) {
        out.Add(g.Beams[i].From);
        out.Add(g.Beams[i].To);
        out.Add(g.Beams[i].Color);
    }
    for (const TBackgroundStar& star : g.Stars)
        out.Add(star.Position);
    out.Add(g.CamPos);
    out.Add(g.CamYaw);
    out.Add(g.CamPitch);
    out.Add(g.CamDist);
    out.Add(g.ViewSector);
    out.Add(MessageLog.size());
    for (const std::string& line : MessageLog)
        out.Add(line);
    return out.Bytes;
}

inline uint64_t Hash(const std::string& bytes, uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : bytes)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

} // namespace indexed_run

// Builds the 100-name galaxy of `seed`, crowds `ships` more ships of all eight players into the
// human home system and the next two systems, gives owned planets `population` (production grows
// with it: 10 is a new game's, 400 builds a ship every ~500 ticks per planet), and plays `ticks`
// ticks with the human flying, entering combat and sending the fleet at random, explosions on.
// Returns an empty State when the galaxy cannot be made.
inline TIndexedRun PlayCrowded(bool useIndex, uint64_t seed, int ships, int ticks, float population) {
    using namespace indexed_run;
    TIndexedRun run;
    std::unique_ptr<TGame> game;
    {
        const TScratchFolder scratch("indexed-run-");
        const std::string names = scratch.File("StarNames.txt");
        WriteNamesFile(names, InventedStarNames(100));
        ResetSharedGlobals();
        RandSeed(seed);
        game = TGame::Create(names);
    }
    if (!game) return run;
    TGame& g = *game;
    g.UseSectorIndex = useIndex;
    g.SectorIndexMinShips = 0;
    TParticleEngine particles;
    particles.AddParticleType(0, 0.5f, -0.03f, -0.001f);
    g.ParticleEngine = &particles;

    std::vector<TSectorCoord> crowd{PlayerShip->Sector};
    for (int x = 0; x < GalaxyGrid && crowd.size() < 3; ++x)
        for (int y = 0; y < GalaxyGrid && crowd.size() < 3; ++y)
            if (g.Sectors[x][y].PlanetCount > 0 && !(SectorCoord(x, y) == crowd[0]))
                crowd.push_back(SectorCoord(x, y));
    for (int k = 0; k < ships; ++k) {
        const TSectorCoord at = crowd[Random(static_cast<int>(crowd.size()))];
        const TSector& sector = g.Sectors[at.X][at.Y];
        TVector2f pos = sector.Planets[Random(sector.PlanetCount)].Position;
        if (k % 3 != 0) { // a third sit exactly on their planet: equal distances abound
            pos.x += static_cast<float>(300 * RandomReal() - 150);
            pos.y += static_cast<float>(300 * RandomReal() - 150);
        }
        TShip* s = g.AddShip(k % PlayerCount, pos, at);
        s->FleetMember = Random(3) == 0;
    }
    for (auto& column : g.Sectors)
        for (TSector& sector : column)
            for (TPlanet& planet : sector.Planets)
                if (planet.Owner >= 0) planet.Population = population;

    uint64_t particleHash = 0;
    for (int t = 0; t < ticks; ++t) {
        if (t % 97 == 0) PressRandomKeys(g);
        if (t % 700 == 0) g.Players[0].InCombat = true;
        if (t % 5000 == 2500 && PlayerShip != nullptr) {
            const TSectorCoord dest = crowd[Random(static_cast<int>(crowd.size()))];
            for (int i = 0; i < g.Players[0].ShipCount; ++i)
                if (g.Players[0].Ships[i]->FleetMember)
                    g.WarpTo(*g.Players[0].Ships[i], Vector2f(50000, 50000), dest);
        }
        g.Tick();
        const int alive = g.ShipTotal();
        run.Fewest = t == 0 ? alive : std::min(run.Fewest, alive);
        run.Most = std::max(run.Most, alive);
        for (int i = 0; i < particles.ParticleCount; ++i) {
            const TParticle& p = particles.Particles[i];
            TStateBytes bytes;
            bytes.Add(p.Position);
            bytes.Add(p.Color);
            bytes.Add(p.Velocity);
            particleHash = Hash(bytes.Bytes, particleHash ^ static_cast<uint64_t>(i));
        }
        run.Particles += particles.ParticleCount;
        particles.ParticleCount = 0;
        if ((t + 1) % 1000 == 0) run.Checkpoints.push_back(Hash(Capture(g), particleHash));
    }
    run.Ships = g.ShipTotal();
    TStateBytes tail;
    tail.Add(particleHash);
    for (int k = 0; k < 8; ++k)
        tail.Add(RandomReal()); // the generator's state shows in its next draws
    run.State = Capture(g) + tail.Bytes;
    g.ParticleEngine = nullptr;
    game.reset();
    PlayerShip = nullptr;
    return run;
}

// The two runs agree at every checkpoint and at the end, and ships were destroyed in view.
inline void ExpectSameRuns(const TIndexedRun& plain, const TIndexedRun& indexed) {
    ASSERT_FALSE(plain.State.empty()) << LastErrorText();
    ASSERT_EQ(plain.Checkpoints.size(), indexed.Checkpoints.size());
    for (size_t k = 0; k < plain.Checkpoints.size(); ++k)
        ASSERT_EQ(plain.Checkpoints[k], indexed.Checkpoints[k]) << "first apart by tick " << (k + 1) * 1000;
    EXPECT_TRUE(plain.State == indexed.State);
    EXPECT_GT(plain.Particles, 0) << "no ship was destroyed in view";
}
