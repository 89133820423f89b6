// The record helpers of the game state.
#include "game/GameTypes.h"

TSectorCoord SectorCoord(int x, int y) {
    return TSectorCoord{static_cast<int16_t>(x), static_cast<int16_t>(y)};
}
