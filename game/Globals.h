// Globals.h -- the state shared by the game, the main form, the scene and the display.
// The form owns Game; PlayerShip points into Game's ships.
#pragma once

#include "game/Game.h"

#include <memory>

extern std::unique_ptr<TGame> Game;
extern TShip* PlayerShip; // the human flagship; null once destroyed
extern bool Keys[256];    // by virtual key code; the tick reads the flight keys below

// The virtual key codes the game acts on: W, S, A and D fly the flagship (the tick reads them
// from Keys), M opens and closes the map.
constexpr int KeyW = 87, KeyS = 83, KeyA = 65, KeyD = 68, KeyM = 77;
extern TVector3f MapCursor;
extern bool SectorZoom;
extern int32_t MapSectorX, MapSectorY; // -1: none
