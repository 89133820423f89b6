// Ships, fleets and warp travel.
#include "game/Game.h"

#include "engine/math/GameMath.h"
#include "game/Globals.h"
#include "game/Steering.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// The grid column (or row) a galaxy x (or y) coordinate lies in: truncated toward zero, limited to
// the grid.
int SectorAlongAxis(double galaxy) {
    const double v = galaxy / SectorSizeD;
    // The negated test also sends NaN to column 0, which a plain v <= 0 would let through to the
    // cast.
    if (!(v > 0)) return 0;
    // Limiting before the cast matters: converting a double too large for int is undefined
    // behaviour.
    if (v >= GalaxyGrid - 1) return GalaxyGrid - 1;
    return static_cast<int>(v);
}
} // namespace

// The player's list owns the new ship. The returned pointer survives later growth of the list,
// which moves only the unique_ptrs, and is valid until RemoveShip frees the ship.
TShip* TGame::AddShip(int p, TVector2f position, TSectorCoord sector) {
    if (p < 0 || p >= PlayerCount) {
        SetError("AddShip: plIndex out of bounds");
        return nullptr;
    }
    // Ships are built outside the tick's ship walk; one built inside it ends the sector index
    // for the rest of that walk rather than leave the ship out of it.
    Index.Drop();
    TPlayer& player = Players[p];
    player.Ships.push_back(std::make_unique<TShip>());
    player.ShipCount = static_cast<int32_t>(player.Ships.size());
    // Room for the formation angles of the larger fleet now, so that the tick never allocates.
    TFormation& formation = Formations[p];
    if (formation.Dirs.capacity() < player.Ships.size()) {
        // At least doubling keeps regrowth rare: with room for 8, the ninth ship reserves 16.
        const size_t room = std::max(player.Ships.size(), 2 * formation.Dirs.capacity());
        formation.Dirs.reserve(room);
        formation.Stamps.reserve(room);
    }
    TShip& s = *player.Ships.back();
    s.Owner = static_cast<int8_t>(p);
    s.Sector = sector;
    s.ShipClass = EscortClass;
    s.Hull = 100;
    // A double just under 360 can round up to 360 as a float, so the result is held to the largest
    // float below it.
    s.Heading = std::min(static_cast<float>(360 * RandomReal()), std::nextafter(360.0f, 0.0f));
    s.Roll = 0;
    s.Position = position;
    s.Velocity = Vector2f(0, 0);
    s.FleetMember = false;
    s.Target = nullptr;
    s.WarpState = 0;
    s.Cooldown = 60;
    return &s;
}

// A ship already in a warp keeps its first order. The random angle is drawn before the radius, and
// swapping the draws would change what a given seed plays out.
void TGame::WarpTo(TShip& ship, TVector2f destination, TSectorCoord destSector) {
    if (ship.WarpState > 0) return;
    ship.WarpState = WarpAligning;
    ship.WarpSector = destSector;
    ship.WarpStart = GalaxyPosition(ship.Position, ship.Sector);
    const double a = 2 * std::numbers::pi * RandomReal();
    const double r = WarpScatter * RandomReal();
    // The scattered point may lie outside WarpSector's own square: x = 10 shifted by -20 gives
    // -10. UpdateWarp works in galaxy coordinates, so it then arrives in the neighbouring sector.
    ship.WarpTarget = Vector2f(static_cast<float>(destination.x + r * std::cos(a)),
                               static_cast<float>(destination.y + r * std::sin(a)));
    ship.WarpProgress = 0;
    ship.Target = nullptr;
    if (ship.ShipClass == FlagshipClass) Players[ship.Owner].InCombat = false;
}

// StepShips calls this once a tick in place of ShipBehaviour while WarpState is above 0.
void TGame::UpdateWarp(TShip& ship, int p) {
    ship.EngineOn = true;
    const TVector2f v = GalaxyDelta(ship.Position, ship.WarpTarget, ship.Sector, ship.WarpSector);
    const double turn = SteerHeading(ship.Heading, Bearing(0, 0, v.x, v.y), SteeredTurnGain);
    // Taken after SteerHeading has turned the ship, so the exit drift follows the new heading.
    const double h = ship.Heading * DegToRad;

    if (ship.WarpState < WarpJumping) {
        // Starting from 1, the 254th call reaches 255; travel along the line begins with the call
        // after it.
        ++ship.WarpState;
        if (ship.WarpState == WarpJumping) {
            ship.Velocity = Vector2f(0, 0);
            // The ship kept moving while it aligned, so the jump line has to start from where it
            // is now.
            ship.WarpStart = GalaxyPosition(ship.Position, ship.Sector);
            // |GalaxyPosition(Position, WarpSector) - WarpStart|, exactly.
            ship.WarpDistance =
                static_cast<float>(std::hypot((ship.WarpSector.X - ship.Sector.X) * SectorSizeD,
                                              (ship.WarpSector.Y - ship.Sector.Y) * SectorSizeD));
        } else {
            CruiseIfFacing(ship.Velocity, ship.Heading, turn, PilotEase);
        }
        return;
    }

    ship.Velocity = Vector2f(0, 0);
    // A distance of 0 (a warp within one sector) completes the jump at once.
    ship.WarpProgress = ship.WarpDistance > 0 ? ship.WarpProgress + JumpSpeed / ship.WarpDistance : 2.0f;
    // With a WarpDistance of 2000 each tick adds 0.25: the fourth brings progress to 1, and the
    // fifth passes it and ends the warp.
    if (ship.WarpProgress > 1) {
        ship.WarpProgress = 1;
        ship.WarpState = 0;
        if (ship.Owner == 0) Sectors[ship.WarpSector.X][ship.WarpSector.Y].Explored = true;
        Players[p].DestSector.X = -1;
        ship.EngineOn = false;
        // WarpState is already 0 here, so StepShips adds this drift to the position in the same
        // tick.
        ship.Velocity = Vector2f(static_cast<float>(WarpExitSpeed * std::cos(h)),
                                 static_cast<float>(WarpExitSpeed * std::sin(h)));
    }
    // The eased point on the jump line, in double so that arrival lands on WarpTarget exactly.
    const double s = SmoothStep(ship.WarpProgress);
    const double gx = ship.WarpTarget.x + ship.WarpSector.X * SectorSizeD;
    const double gy = ship.WarpTarget.y + ship.WarpSector.Y * SectorSizeD;
    const double qx = ship.WarpStart.x + (gx - ship.WarpStart.x) * s;
    const double qy = ship.WarpStart.y + (gy - ship.WarpStart.y) * s;
    // The sector is limited to the grid but the point is not, so beyond the galaxy's edge Position
    // falls outside the sector's square.
    ship.Sector = SectorCoord(SectorAlongAxis(qx), SectorAlongAxis(qy));
    ship.Position = Vector2f(static_cast<float>(qx - ship.Sector.X * SectorSizeD),
                             static_cast<float>(qy - ship.Sector.Y * SectorSizeD));
}

// Moves a ship at most one sector per axis a call. At the galaxy's edge the position runs on past
// the border while Sector stays on the grid.
void TGame::CrossSectorBorder(TShip& ship) {
    if (ship.Position.x < 0 && ship.Sector.X > 0) {
        ship.Position.x += SectorSize;
        --ship.Sector.X;
    } else if (ship.Position.x >= SectorSize && ship.Sector.X < GalaxyGrid - 1) {
        ship.Position.x -= SectorSize;
        ++ship.Sector.X;
    }
    if (ship.Position.y < 0 && ship.Sector.Y > 0) {
        ship.Position.y += SectorSize;
        --ship.Sector.Y;
    } else if (ship.Position.y >= SectorSize && ship.Sector.Y < GalaxyGrid - 1) {
        ship.Position.y -= SectorSize;
        ++ship.Sector.Y;
    }
}

// Reads Owner before searching, so the pointer must still refer to a living ship.
void TGame::DestroyShip(TShip* ship) {
    if (ship == nullptr || ship->Owner < 0 || ship->Owner >= PlayerCount) return;
    TPlayer& player = Players[ship->Owner];
    for (int i = 0; i < player.ShipCount; ++i)
        if (player.Ships[i].get() == ship) {
            RemoveShip(ship->Owner, i);
            return;
        }
}

// Takes a valid place i and fills the gap with the last ship: removing 1 from A B C D leaves A D
// C. Everything that reads s or points to it is dealt with before the move frees it.
void TGame::RemoveShip(int p, int i) {
    TPlayer& player = Players[p];
    TShip* s = player.Ships[i].get();
    if (Index.Live()) {
        Index.ClearTargets(s);
    } else {
        for (TPlayer& other : Players)
            for (int k = 0; k < other.ShipCount; ++k)
                if (other.Ships[k]->Target == s) other.Ships[k]->Target = nullptr;
    }
    if (s == PlayerShip) PlayerShip = nullptr;
    if (s->ShipClass == FlagshipClass) player.DestSector.X = -1;
    const int last = player.ShipCount - 1;
    if (Index.Live()) Index.Remove(p, i, last);
    if (i != last) player.Ships[i] = std::move(player.Ships[last]); // frees s
    player.Ships.pop_back();                                        // frees s when it was last
    // Lowered last because ClearTargets and the scan above still need the old count.
    player.ShipCount = last;
}
