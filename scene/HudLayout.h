// HudLayout.h -- where what is drawn over the scene goes and how big: the overlay text, the
// command buttons' ring, the start-up logo and the galaxy map. Window positions are pixels from
// the top left of the client area.
#pragma once

// Text is drawn as it is designed for up to a client height of TextScaleFrom (the window on a
// 1080-pixel screen) and grows with the height above it, its placements with it
// (TSceneForm::TextScale).
inline constexpr int TextScaleFrom = 864;

// The overlay text: the sector name at the top right with the planet panel below it, the target
// notice at the top centre and the message log on the left.
struct TOverlayLayout {
    float NameInset = 200; // the sector name and the panel title start this far left of the right edge
    float NameY = 20;
    float NameScale = 2;
    float TitleY = 60;
    float LineInset = 180; // the panel's lines: type, size, population and owner
    float TypeY = 80, SizeY = 95, PopulationY = 110, OwnerY = 125;
    float TargetY = 20; // the target notice, centred
    float TargetScale = 2;
    float LogX = 40, LogY = 200.0f; // the oldest line of the log; each next one LogStep lower
    int LogStep = 20;
    float LogScale = 1.5f;
};
inline constexpr TOverlayLayout Overlay{};

// The command buttons: the glow ring of an enabled button reaches ButtonRing pixels beyond it.
inline constexpr int ButtonRing = 2;

// The logo in the middle of the window, in window widths: the word Width x Height, its blue streak
// StreakWidth wide at first (growing by StreakGrowth a unit of IntroTime) and StreakHeight high
// (shrinking with 1 + IntroTime).
struct TLogoLayout {
    float Width = 0.8f, Height = 0.1f;
    float StreakWidth = 0.8f, StreakGrowth = 0.5f, StreakHeight = 0.10625f;
};
inline constexpr TLogoLayout Logo{};

// "PAUSED" in the middle of the window, in the overlay's face at Height window heights;
// its shadow Shadow of the font's pixels down and to the right.
struct TPausedLayout {
    float Height = 0.12f;
    float Shadow = 1;
    float ShadowAlpha = 0.7f;
};
inline constexpr TPausedLayout PausedText{};

// The galaxy map. Both views fill the width and the top MapHeightShare of the window's height.
inline constexpr float MapHeightShare = 0.8f;
// The overview in grid cells: the grid starts TopCells below the top; a star is
// 2 * StarHalfCells across, its name NameBelowCells below its centre at NameScale; the mouse
// hovers a system within HoverCells; the hover rings are HoverRingCells and the camera's
// focus ring starts FocusRingCells across.
struct TOverviewLayout {
    int TopCells = 2;
    float StarHalfCells = 1.6f;
    float NameBelowCells = 1.5f, NameScale = 0.08f;
    float HoverCells = 2;
    float HoverRingCells = 2;
    float FocusRingCells = 20;
};
inline constexpr TOverviewLayout Overview{};

// The view of one system in local units: the star sprite, the planet and cursor rings, and the
// two rings of the fleet destination.
struct TSystemViewLayout {
    float Star = 13000;
    float Planet = 2000;
    float Cursor = 5000;
    float DestOuterWidth = 13000, DestOuterHeight = 12000;
    float DestInnerWidth = 6000, DestInnerHeight = 8000;
};
inline constexpr TSystemViewLayout SystemView{};
