// SharedGlobals.cpp -- the program-wide state a run starts from.
#include "tests/support/SharedGlobals.h"

#include "engine/types/qxTypes.h"
#include "game/GameUnit.h"

#include <algorithm>
#include <iterator>

// Drops the old game first, then clears the flagship pointer, held keys and map selection, which
// would otherwise carry over into the next run.
void ResetSharedGlobals() {
    ResetErrorForTesting();
    MessageLog.clear();
    Game.reset();
    PlayerShip = nullptr;
    std::fill(std::begin(Keys), std::end(Keys), false);
    MapCursor = TVector3f{};
    SectorZoom = false;
    MapSectorX = MapSectorY = -1;
}
