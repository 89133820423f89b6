// GameUnit.h -- the game simulation module: TGame, TShip, the records, the globals and the
// message log.
#pragma once

#include "game/Game.h"
#include "game/GameTypes.h"
#include "game/Globals.h"
#include "game/MessageLog.h"
#include "game/Ship.h"
