// One game step: beams, flagship flight, economy, ships, camera and star field.
#include "game/Game.h"

#include "engine/math/GameMath.h"
#include "game/Globals.h"
#include "game/Steering.h"

#include <cmath>

namespace {
constexpr int PrefetchAhead = 4;

// The flight keys on the flagship: W turns it toward where the camera looks and thrusts, S
// brakes, A and D push it sideways.
void FlyFlagship(TShip& s, float camYaw) {
    s.EngineOn = Keys[KeyW];
    if (Keys[KeyW]) {
        const double turn =
            SteerHeading(s.Heading, static_cast<float>((camYaw - 90) * DegToRad), PilotTurnGain);
        CruiseIfFacing(s.Velocity, s.Heading, turn, PilotEase);
    } else if (Keys[KeyS]) {
        s.Velocity = Vector2f(Lerp(s.Velocity.x, 0, BrakeEase), Lerp(s.Velocity.y, 0, BrakeEase));
    }
    if (Keys[KeyA]) EaseToward(s.Velocity, StrafeSpeed, s.Heading - 90.0, PilotEase);
    if (Keys[KeyD]) EaseToward(s.Velocity, StrafeSpeed, s.Heading + 90.0, PilotEase);
}

// Brings yaw within 180 degrees of target. Values far apart (only from a corrupted camera) are
// folded first, so the loops below stay short.
float NearYaw(float yaw, float target) {
    if (!std::isfinite(yaw) || !std::isfinite(target)) return target;
    if (std::fabs(yaw - target) > 720) yaw = target + std::fmod(yaw - target, 360.0f);
    while (yaw < target - 180)
        yaw += 360;
    while (yaw > target + 180)
        yaw -= 360;
    return yaw;
}

// Brings the heading into [0, 360) after a turn of less than a full circle.
void WrapHeading(TShip& s) {
    if (s.Heading < 0) {
        s.Heading += 360;
        if (s.Heading >= 360) s.Heading = 0; // -tiny + 360 rounds to 360 in single precision
    } else if (s.Heading >= 360) {
        s.Heading -= 360;
    }
}

// A star coordinate moved back into [-StarFieldReach, StarFieldReach] after it scrolled out on
// one side.
float WrapStar(float v) {
    if (v > StarFieldReach) return v - 2 * StarFieldReach;
    if (v < -StarFieldReach) return v + 2 * StarFieldReach;
    return v;
}
} // namespace

void TGame::Tick() {
    FadeBeams(); // state: Beams, BeamCount
    if (PlayerShip != nullptr && PlayerShip->WarpState == 0)
        FlyFlagship(*PlayerShip, CamYaw); // state: the flagship's heading, velocity and engine
    GrowPlanets();                        // state: populations; new ships and their messages
    // state: every ship; ships destroyed, planets captured, beams, messages, particles
    const TVector2f scroll = StepShips();
    FollowFlagship();    // state: CamYaw, CamPitch, CamDist, ViewSector, CamPos
    ScrollStars(scroll); // state: Stars
}

void TGame::FadeBeams() {
    for (int i = BeamCount - 1; i >= 0; --i) {
        if (Beams[i].Color.A < 10) {
            Beams[i] = Beams[BeamCount - 1];
            --BeamCount;
        } else {
            Beams[i].Color.A = static_cast<uint8_t>(Beams[i].Color.A - 10);
        }
    }
}

void TGame::GrowPlanets() {
    for (int Y = 0; Y < GalaxyGrid; ++Y)
        for (int X = 0; X < GalaxyGrid; ++X) {
            TSector& sector = Sectors[X][Y];
            for (int k = 0; k < sector.PlanetCount; ++k) {
                TPlanet& planet = sector.Planets[k];
                if (planet.Owner >= 0 && RandomReal() < planet.Population * 0.000005)
                    BuildShip(planet, SectorCoord(X, Y));
                if (planet.Population < PlanetCapacity(planet)) planet.Population += 0.001f;
            }
        }
}

void TGame::BuildShip(const TPlanet& planet, TSectorCoord sector) {
    // AddShip cannot fail here: a planet's owner is a valid player.
    TShip* s = AddShip(planet.Owner, planet.Position, sector);
    s->FleetMember = RandomReal() < 0.5;
    const TPlayer& owner = Players[planet.Owner];
    if (owner.ShipCount <= 1) return;
    if (s->FleetMember) {
        const TShip& leader = *owner.Ships[0];
        WarpTo(*s, leader.Position, leader.Sector);
        AddMessage("New ship warping to fleet");
    } else {
        AddMessage("New ship built for sector defence");
    }
}

TVector2f TGame::StepShips() {
    TVector2f scroll;
    if (UseSectorIndex && ShipTotal() >= SectorIndexMinShips) Index.Build();
    for (int p = 0; p < PlayerCount; ++p) {
        TPlayer& player = Players[p];
        // Last to first: a ship a step destroys gives its place to its player's last ship
        // (RemoveShip), so every place still to come holds a ship. The order is part of the
        // game: the same seed repeats a run only in the same order.
        for (int i = player.ShipCount - 1; i >= 0; --i) {
            if (i >= PrefetchAhead) PrefetchShip<1>(player.Ships[i - PrefetchAhead].get());
            TShip& s = *player.Ships[i];
            Index.SetStepping(&s);
            if (s.Cooldown > 0) --s.Cooldown;
            if (s.WarpState > 0)
                UpdateWarp(s, p);
            else
                ShipBehaviour(s, p, i);
            CombatStep(s);
            if (s.WarpState < WarpJumping) s.Position = AddVector2f(s.Position, s.Velocity);
            if (&s == PlayerShip) scroll = Vector2f(-s.Velocity.x, -s.Velocity.y);
            CrossSectorBorder(s);
            WrapHeading(s);
            if (Index.Live()) Index.Refile(p, i);
        }
    }
    Index.Drop();
    Index.SetStepping(nullptr);
    return scroll;
}

void TGame::FollowFlagship() {
    CamYaw = NearYaw(CamYaw, CamYawTarget);
    CamYaw = Lerp(CamYaw, CamYawTarget, 0.1f);
    CamPitch = Lerp(CamPitch, CamPitchTarget, 0.1f);
    CamDist = Lerp(CamDist, CamDistTarget, 0.1f);
    if (PlayerShip != nullptr) {
        ViewSector = PlayerShip->Sector;
        CamPos = PlayerShip->Position;
    }
}

void TGame::ScrollStars(TVector2f scroll) {
    for (TBackgroundStar& star : Stars) {
        star.Position.x = WrapStar(star.Position.x + scroll.x);
        star.Position.z = WrapStar(star.Position.z + scroll.y);
    }
}
