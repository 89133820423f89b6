// Steering.h -- the two small motions every ship's flight is made of: a clamped turn toward a
// direction and an eased change of velocity.
#pragma once

#include "engine/math/GameMath.h"

#include <algorithm>
#include <cmath>

// Turn gains: the share of the clamped heading difference a ship turns by in a tick. A ship the
// game steers (toward a target, a formation place, a guarded planet or a warp target) turns by
// SteeredTurnGain; the flagship under the W key by PilotTurnGain.
constexpr double SteeredTurnGain = 0.05, PilotTurnGain = 0.03;
// Ease factors: the share of the way to the wanted velocity a ship makes in a tick. The flagship
// under the flight keys and a ship aligning for a warp ease by PilotEase; a ship the game steers
// toward a target, a formation place or a guarded planet, and a patrolling computer flagship, by
// SteeredEase. The S key brakes toward a standstill by BrakeEase.
constexpr float PilotEase = 0.02f, SteeredEase = 0.03f, BrakeEase = 0.03f;
// The flight rule: a ship that faces within FacingDegrees of where it steers eases toward
// CruiseSpeed along its heading.
constexpr double FacingDegrees = 20, CruiseSpeed = 0.8;
// The A and D keys push the flagship sideways toward StrafeSpeed; a computer flagship out of
// combat drifts ahead toward PatrolSpeed.
constexpr double StrafeSpeed = 0.16, PatrolSpeed = 0.08;

// Turns heading (degrees) toward the direction target (radians) by gain times their difference,
// the difference first clamped to [-90, 90] degrees. Returns that clamped difference in degrees.
inline double SteerHeading(float& heading, float target, double gain) {
    const double d =
        std::clamp(AngleDiff(static_cast<float>(heading * DegToRad), target) * RadToDeg, -90.0, 90.0);
    heading = static_cast<float>(heading - gain * d);
    return d;
}

// Eases velocity by factor toward speed along the angle (degrees).
inline void EaseToward(TVector2f& velocity, double speed, double angle, float factor) {
    const double r = angle * DegToRad;
    velocity = Vector2f(Lerp(velocity.x, static_cast<float>(speed * std::cos(r)), factor),
                        Lerp(velocity.y, static_cast<float>(speed * std::sin(r)), factor));
}

// The flight rule: when turn (the heading difference SteerHeading returned, degrees) is within
// FacingDegrees, eases velocity by factor toward CruiseSpeed along heading and returns true.
inline bool CruiseIfFacing(TVector2f& velocity, float heading, double turn, float factor) {
    if (std::fabs(turn) < FacingDegrees) {
        EaseToward(velocity, CruiseSpeed, heading, factor);
        return true;
    }
    return false;
}
