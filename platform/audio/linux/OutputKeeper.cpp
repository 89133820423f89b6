// OutputKeeper.cpp (Linux) -- sound servers and devices come and go: the keeper watches.
#include "platform/audio/OutputKeeper.h"

bool OutputKeeperRuns() {
    return true;
}
