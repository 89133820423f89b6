// GameUnit.h -- the game simulation module: TGame, TShip, the records and the planet kinds, the
// search rule, the globals and the message log.
#pragma once

#include "game/Game.h"
#include "game/GameTypes.h"
#include "game/Globals.h"
#include "game/MessageLog.h"
#include "game/NearestSearch.h"
#include "game/PlanetKind.h"
#include "game/Ship.h"
