// The globals shared by the game, the main form, the scene and the display.
#include "game/Globals.h"

std::unique_ptr<TGame> Game;
TShip* PlayerShip = nullptr;
bool Keys[256] = {};
TVector3f MapCursor;
bool SectorZoom = false;
int32_t MapSectorX = -1, MapSectorY = -1;
