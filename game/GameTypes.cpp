// The record helpers and constant tables of the game state.
#include "game/GameTypes.h"

const std::array<const char*, PlanetTypeCount> PlanetTypeNames = {
    "Gas giant", "Radiated", "Toxic", "Barren", "Desert", "Tundra", "Ocean", "Swamp", "Terran", "Gaia"};

TSectorCoord SectorCoord(int x, int y) {
    return TSectorCoord{static_cast<int16_t>(x), static_cast<int16_t>(y)};
}
