// GameTypes.h -- the records of the game state: sector coordinates, planets,
// sectors, background stars and beams, with the grid and pool limits.
#pragma once

#include "engine/types/qxTypes.h"
#include "game/PlanetKind.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr int GalaxyGrid = 30;  // sectors per row and per column
constexpr int PlayerCount = 8;  // player 0 is the human, 1..7 the computer players
constexpr int MaxPlanets = 5;   // per sector
constexpr int StarCount = 2000; // background stars
// The background stars lie within StarFieldReach of the eye on every axis.
constexpr float StarFieldReach = 100;
constexpr int MaxBeams = 2000;
constexpr float SectorSize = 100000; // local coordinates span 0..SectorSize on both axes
// A sector's star sits at (SectorCentre, SectorCentre) of its local coordinates.
constexpr float SectorCentre = SectorSize / 2;
// SectorSize for the galaxy-coordinate arithmetic, which is done in double.
constexpr double SectorSizeD = SectorSize;

// A sector of the galaxy grid; -1 means none where a field allows it.
struct TSectorCoord {
    int16_t X = 0, Y = 0;
    friend bool operator==(TSectorCoord a, TSectorCoord b) { return a.X == b.X && a.Y == b.Y; }
};

TSectorCoord SectorCoord(int x, int y);

// Inside the galaxy grid.
inline bool OnGrid(TSectorCoord s) {
    return s.X >= 0 && s.X < GalaxyGrid && s.Y >= 0 && s.Y < GalaxyGrid;
}

// TGame's record of planet kind i of PlanetKinds: its texture in the texture set and the name of
// the kind with every word capitalised ("Gas giant" there is "Gas Giant").
struct TPlanetType {
    int32_t TextureIndex = 0; // filled in by asset loading
    std::string Name;
};

struct TPlanet {
    float Size = 0;
    float Population = 0;
    TVector2f Position;     // local coordinates of its sector
    int8_t Owner = -1;      // player 0..7, -1 unclaimed
    uint8_t PlanetType = 0; // its kind: an index into PlanetKinds
};
static_assert(PlanetTypeCount <= 256, "TPlanet::PlanetType holds every kind");

struct TSector {
    std::string Name;
    std::unique_ptr<TColor3b> Color; // present exactly for star systems
    std::vector<TPlanet> Planets;    // orbit order, index 0 innermost
    int8_t PlanetCount = 0;          // == Planets.size()
    int8_t Background = 0;           // 0, 1 or 2
    bool Explored = false;
};

struct TBackgroundStar {
    TVector3f Position; // each component in [-StarFieldReach, StarFieldReach)
    TColor3b Color;
};

// One drawn weapon shot in the local coordinates of the viewed sector; Color.A is its life.
struct TBeam {
    TVector2f From;
    TVector2f To;
    TColor4b Color;
};
