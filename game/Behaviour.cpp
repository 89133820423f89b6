// Ship behaviour, combat and computer players.
#include "game/Game.h"

#include "engine/math/GameMath.h"
#include "game/Globals.h"

#include <algorithm>
#include <cmath>

namespace {
// Turns s toward f by 5 % of the heading difference clamped to [-90, 90] degrees; returns that
// clamped difference in degrees.
double SteerToward(TShip& s, TVector2f f) {
    const float b = Bearing(s.Position.x, s.Position.y, f.x, f.y);
    const double d =
        std::clamp(AngleDiff(static_cast<float>(s.Heading * DegToRad), b) * RadToDeg, -90.0, 90.0);
    s.Heading = static_cast<float>(s.Heading - 0.05 * d);
    return d;
}

// Eases the velocity toward speed along the current heading.
void EaseVelocity(TShip& s, double speed, float factor) {
    const double h = s.Heading * DegToRad;
    s.Velocity = Vector2f(Lerp(s.Velocity.x, static_cast<float>(speed * std::cos(h)), factor),
                          Lerp(s.Velocity.y, static_cast<float>(speed * std::sin(h)), factor));
}

// The point at radius along the unit direction dir (cos, sin) from centre.
TVector2f Around(TVector2f centre, double radius, const std::array<double, 2>& dir) {
    return Vector2f(static_cast<float>(centre.x + radius * dir[0]),
                    static_cast<float>(centre.y + radius * dir[1]));
}
} // namespace

void TGame::ShipBehaviour(TShip& s, int p, int i) {
    TPlayer& player = Players[p];

    if (s.ShipClass == 1) {
        s.EngineOn = false;
        TVector2f f;
        if (s.Target == nullptr && s.FleetMember) {
            const TShip& leader = *player.Ships[0];
            f = Around(leader.Position, 5, FormationDir(p, i));
            if (!(leader.Sector == s.Sector)) WarpTo(s, leader.Position, leader.Sector);
        } else if (s.Target == nullptr) {
            const TPlanet* q = NearestPlanet(&s);
            if (q != nullptr) f = Around(q->Position, 20, FormationDir(p, i));
            if (RandomReal() < 0.001) s.Target = FindTarget(s);
            // No planet to guard (none in the sector, or none within the search distance): the
            // engine stays off and the ship keeps its heading and velocity until it drifts where a
            // planet is near or finds a target.
            if (q == nullptr) return;
        } else {
            f = s.Target->Position;
        }
        if (std::fabs(SteerToward(s, f)) < 20) s.EngineOn = true;
        if (s.EngineOn) EaseVelocity(s, 0.8, 0.03f);
        return;
    }

    if (s.Owner != 0) {
        if (HasEnemyShips(p, s.Sector)) {
            if (player.InCombat) {
                if (s.Target == nullptr) s.Target = FindTarget(s);
            } else if (RandomReal() < 0.01) {
                player.InCombat = true;
            }
        } else {
            player.InCombat = false;
        }
        if (player.InCombat) return;
        EaseVelocity(s, 0.08, 0.03f);
        if (RandomReal() >= 0.001) return;
        // Picking a sector with planets needs one to exist; a galaxy without planets (only
        // possible in a hand-built state) keeps the fleet where it is.
        bool anyPlanets = false;
        for (const auto& column : Sectors)
            for (const TSector& sector : column)
                anyPlanets = anyPlanets || sector.PlanetCount > 0;
        if (!anyPlanets) return;
        do {
            player.DestSector.X = static_cast<int16_t>(Random(GalaxyGrid));
            player.DestSector.Y = static_cast<int16_t>(Random(GalaxyGrid));
        } while (Sectors[player.DestSector.X][player.DestSector.Y].PlanetCount <= 0);
        const TSector& dest = Sectors[player.DestSector.X][player.DestSector.Y];
        const TPlanet& planet = dest.Planets[Random(dest.PlanetCount)];
        const auto dx = static_cast<float>(100 * RandomReal() - 50);
        const auto dy = static_cast<float>(100 * RandomReal() - 50);
        player.DestPos = Vector2f(planet.Position.x + dx, planet.Position.y + dy);
        for (int k = 0; k < player.ShipCount; ++k)
            if (player.Ships[k]->FleetMember) WarpTo(*player.Ships[k], player.DestPos, player.DestSector);
        return;
    }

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

    if (&s != PlayerShip && std::fabs(SteerToward(s, t.Position)) < 20) {
        s.EngineOn = true;
        EaseVelocity(s, 0.8, 0.03f);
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
