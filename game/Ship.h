// Ship.h -- TShip: one ship of one player. Plain data; the operations that act on
// ships belong to TGame.
#pragma once

#include "game/GameTypes.h"

// The values of TShip::ShipClass: each player's first ship is its flagship, every ship a planet
// builds an escort.
constexpr uint8_t FlagshipClass = 0, EscortClass = 1;

// The values of TShip::WarpState: WarpAligning starts a warp, which counts up a tick while the
// ship turns and gathers speed; at WarpJumping it travels the jump line.
constexpr uint8_t WarpAligning = 1, WarpJumping = 255;
// A warp ends up to WarpScatter units from the point it was ordered to; the jump covers
// JumpSpeed galaxy units a tick, and the ship leaves it drifting at WarpExitSpeed along its
// heading.
constexpr int WarpScatter = 30, JumpSpeed = 500;
constexpr double WarpExitSpeed = 0.1;

class TShip {
  public:
    TShip() = default;
    TShip(const TShip&) = delete;
    TShip& operator=(const TShip&) = delete;

    TVector2f Position;   // local coordinates in Sector
    TVector2f Velocity;   // per tick; not applied while jumping
    TVector2f WarpStart;  // galaxy coordinates where the current warp (or jump) began
    TVector2f WarpTarget; // local coordinates in WarpSector
    float Heading = 0;    // degrees, [0, 360) after every tick
    float Roll = 0;       // degrees, drawn by the scene only
    float Hull = 0;
    float WarpDistance = 0;
    float WarpProgress = 0;
    TShip* Target = nullptr; // non-owning; cleared when the target is removed
    TSectorCoord Sector;
    TSectorCoord WarpSector;
    int8_t Owner = 0;
    uint8_t ShipClass = FlagshipClass; // FlagshipClass or EscortClass
    uint8_t WarpState = 0;             // 0 none, 1..254 aligning, WarpJumping (255) jumping
    bool FleetMember = false;
    bool EngineOn = false;
    uint16_t Cooldown = 0;
};

// Asks for both cache lines of a ship ahead of its use (ForWrite 1 when it is to be changed): the
// ships of a long list lie all over the heap.
template <int ForWrite> inline void PrefetchShip(const TShip* ship) {
    const char* p = reinterpret_cast<const char*>(ship);
    __builtin_prefetch(p, ForWrite);
    __builtin_prefetch(p + sizeof(TShip) - 1, ForWrite);
}
