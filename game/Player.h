// Player.h -- TPlayer: one player's ships, fleet destination and combat mode.
#pragma once

#include "game/Ship.h"

#include <memory>
#include <vector>

struct TPlayer {
    std::vector<std::unique_ptr<TShip>> Ships; // owned; entry 0 is the fleet leader
    int32_t ShipCount = 0;                     // == Ships.size()
    TSectorCoord DestSector{-1, -1};           // X = -1: no fleet destination
    TVector2f DestPos;
    bool InCombat = false;
};
