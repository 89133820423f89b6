// Globals.h -- the state shared by the game, the main form, the scene and the display.
// The form owns Game; PlayerShip points into Game's ships.
#pragma once

#include "game/Game.h"

#include <memory>

extern std::unique_ptr<TGame> Game;
extern TShip* PlayerShip; // the human flagship; null once destroyed
extern bool Keys[256];    // by virtual key code; the tick reads W 87, S 83, A 65, D 68
extern TVector3f MapCursor;
extern bool SectorZoom;
extern int32_t MapSectorX, MapSectorY; // -1: none
