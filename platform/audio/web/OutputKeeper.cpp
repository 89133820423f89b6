// OutputKeeper.cpp (web) -- one thread, and the page's output stays: no keeper.
#include "platform/audio/OutputKeeper.h"

bool OutputKeeperRuns() {
    return false;
}
