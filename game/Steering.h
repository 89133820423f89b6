// Steering.h -- the two small motions every ship's flight is made of: a clamped turn toward a
// direction and an eased change of velocity.
#pragma once

#include "engine/math/GameMath.h"

#include <algorithm>
#include <cmath>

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
