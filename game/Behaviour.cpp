// Ship behaviour, combat and computer players.
#include "game/Game.h"

#include "engine/math/GameMath.h"
#include "game/Globals.h"
#include "game/Steering.h"

#include <algorithm>
#include <cmath>

namespace {
// Turns s toward f by SteeredTurnGain of the heading difference clamped to [-90, 90] degrees;
// returns that clamped difference in degrees.
double SteerToward(TShip& s, TVector2f f) {
    return SteerHeading(s.Heading, Bearing(s.Position.x, s.Position.y, f.x, f.y), SteeredTurnGain);
}

// The point at radius along the unit direction dir (cos, sin) from centre.
TVector2f Around(TVector2f centre, double radius, const std::array<double, 2>& dir) {
    return Vector2f(static_cast<float>(centre.x + radius * dir[0]),
                    static_cast<float>(centre.y + radius * dir[1]));
}
} // namespace

void TGame::ShipBehaviour(TShip& s, int p, int i) {
    if (s.ShipClass == EscortClass)
        EscortBehaviour(s, p, i); // state: s; a warp to the leader
    else if (s.Owner != 0)
        ComputerFlagshipBehaviour(s, p); // state: s, the player's combat mode; its fleet's warps
    else
        HumanFlagshipBehaviour(s, p); // state: s's target, combat mode, a captured planet, messages
}

void TGame::EscortBehaviour(TShip& s, int p, int i) {
    s.EngineOn = false;
    TVector2f goal;
    if (!EscortGoal(s, p, i, goal)) return;
    const double turn = SteerToward(s, goal);
    s.EngineOn = CruiseIfFacing(s.Velocity, s.Heading, turn, SteeredEase);
}

bool TGame::EscortGoal(TShip& s, int p, int i, TVector2f& goal) {
    if (s.Target != nullptr) {
        goal = s.Target->Position;
        return true;
    }
    if (s.FleetMember) {
        const TShip& leader = *Players[p].Ships[0];
        goal = Around(leader.Position, 5, FormationDir(p, i));
        if (!(leader.Sector == s.Sector)) WarpTo(s, leader.Position, leader.Sector);
        return true;
    }
    const TPlanet* q = NearestPlanet(&s);
    if (q != nullptr) goal = Around(q->Position, 20, FormationDir(p, i));
    if (RandomReal() < 0.001) s.Target = FindTarget(s);
    // No planet to guard (none in the sector, or none within the search distance): the engine
    // stays off and the ship keeps its heading and velocity until it drifts where a planet is
    // near or finds a target.
    return q != nullptr;
}

void TGame::ComputerFlagshipBehaviour(TShip& s, int p) {
    TPlayer& player = Players[p];
    UpdateComputerCombat(s, p); // state: the player's combat mode, s's target
    if (player.InCombat) return;
    EaseToward(s.Velocity, PatrolSpeed, s.Heading, SteeredEase);
    if (RandomReal() >= 0.001) return;
    if (ChooseFleetDestination(player)) // state: the player's DestSector, DestPos
        for (int k = 0; k < player.ShipCount; ++k)
            if (player.Ships[k]->FleetMember) WarpTo(*player.Ships[k], player.DestPos, player.DestSector);
}

void TGame::UpdateComputerCombat(TShip& s, int p) {
    TPlayer& player = Players[p];
    if (!HasEnemyShips(p, s.Sector)) {
        player.InCombat = false;
    } else if (player.InCombat) {
        if (s.Target == nullptr) s.Target = FindTarget(s);
    } else if (RandomReal() < 0.01) {
        player.InCombat = true;
    }
}

bool TGame::ChooseFleetDestination(TPlayer& player) {
    // Picking a sector with planets needs one to exist; a galaxy without planets (only
    // possible in a hand-built state) keeps the fleet where it is.
    bool anyPlanets = false;
    for (const auto& column : Sectors)
        for (const TSector& sector : column)
            anyPlanets = anyPlanets || sector.PlanetCount > 0;
    if (!anyPlanets) return false;
    do {
        player.DestSector.X = static_cast<int16_t>(Random(GalaxyGrid));
        player.DestSector.Y = static_cast<int16_t>(Random(GalaxyGrid));
    } while (Sectors[player.DestSector.X][player.DestSector.Y].PlanetCount <= 0);
    const TSector& dest = Sectors[player.DestSector.X][player.DestSector.Y];
    const TPlanet& planet = dest.Planets[Random(dest.PlanetCount)];
    const auto dx = static_cast<float>(100 * RandomReal() - 50);
    const auto dy = static_cast<float>(100 * RandomReal() - 50);
    player.DestPos = Vector2f(planet.Position.x + dx, planet.Position.y + dy);
    return true;
}

void TGame::HumanFlagshipBehaviour(TShip& s, int p) {
    TPlayer& player = Players[p];
    if (!player.InCombat || s.Target != nullptr) return;
    s.Target = FindTarget(s);
    if (s.Target != nullptr) return;
    TPlanet* q = NearestPlanet(&s);
    if (q != nullptr && q->Owner != s.Owner) {
        q->Owner = s.Owner;
        if (q->Population < 1) q->Population = 1;
        AddMessage("Planet captured");
    }
    player.InCombat = false;
    AddMessage("Combat ended");
}

void TGame::CombatStep(TShip& s) {
    if (s.Target != nullptr && !(s.Target->Sector == s.Sector)) s.Target = nullptr;
    if (s.Target == nullptr || s.WarpState != 0) return;
    TShip& t = *s.Target;

    if (&s != PlayerShip) {
        const double turn = SteerToward(s, t.Position);
        if (CruiseIfFacing(s.Velocity, s.Heading, turn, SteeredEase)) s.EngineOn = true;
    }

    if (!InRange(s.Position, t.Position, 100) || s.Cooldown != 0) return;
    s.Cooldown = 50;
    if (s.Sector == ViewSector) {
        if (BeamCount < MaxBeams) ++BeamCount;
        TBeam& beam = Beams[BeamCount - 1];
        beam.From = s.Position;
        beam.To = t.Position;
        beam.Color = Color4b(255, 0, 0, 255);
    }
    t.Hull = static_cast<float>(t.Hull - 3 - 2 * RandomReal());
    if (t.Hull <= 0) {
        if (ParticleEngine != nullptr && t.Sector == ViewSector) SpawnExplosion(t.Position, t.Velocity);
        DestroyShip(&t);
    }
}
