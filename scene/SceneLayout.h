// SceneLayout.h -- where the scene's own sprites, markers and engine trails go and how big they
// are drawn, in local units of the sector.
#pragma once

// The scene's sprites and markers in local units of the sector (y up): the sun sprite sits
// SunHeight above the star, SunScale times a square of SunHalf, its glow GlowHalfWidth x
// GlowHalfHeight before that scale; a planet floats PlanetDepth of its size below the ground
// plane; the arrow over the nearest planet hangs at ArrowHeight; the sky box has SkyReach.
struct TSceneLayout {
    int SunHeight = 500;
    float SunScale = 5;
    int SunHalf = 60;
    int GlowHalfWidth = 120, GlowHalfHeight = 40;
    float PlanetDepth = 1.1f;
    int ArrowHeight = 50;
    int SkyReach = 1000;
};
inline constexpr TSceneLayout SceneLayout{};

// A ship's engine trail: a fan of 2 * HalfFan + 1 particles StepDegrees apart, Behind units
// behind the ship's centre, each Size big; they drift back from the ship at TrailDrift a tick.
struct TTrailLayout {
    int HalfFan;
    float StepDegrees, Size, Behind;
};
inline constexpr TTrailLayout FlagshipTrail{5, 8.0f, 0.25f, 0.8f}, EscortTrail{3, 12.0f, 0.15f, 0.4f};
inline constexpr float TrailDrift = 0.08f;
