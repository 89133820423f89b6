// PlanetKind.h -- TPlanetKind and PlanetKinds: the one table of the kinds of planet, read by the
// game (names, capacity, home worlds), the scene (textures) and the asset generator (the maps).
#pragma once

#include <iterator>

struct TPlanetKind {
    const char* Name;        // as the heads-up display shows it
    const char* TextureKey;  // the key of its picture in the texture set
    const char* TextureFile; // its picture, relative to the working folder and "\" separated
    // A planet's capacity is CapacityPerSize times its size: 0 for a kind nobody can settle.
    float CapacityPerSize;
    bool HomeWorld; // a player's home planet can be of this kind
};

// A planet's PlanetType is its index in this table, and the order of the rows is part of every
// galaxy (types are drawn by index), of the texture loading order (scene/AssetFiles.h) and of the
// generated maps (each row's map is drawn from its own noise seed). A new kind is a new last row
// here and its drawing in tools/assetgen/Planets.cpp, whose build fails without one.
inline constexpr TPlanetKind PlanetKinds[] = {
    {"Gas giant", "planet0", "textures\\pt0.jpg", 0, false},
    {"Radiated", "planet1", "textures\\pt1.jpg", 0, false},
    {"Toxic", "planet2", "textures\\pt2.jpg", 0, false},
    {"Barren", "planet3", "textures\\pt3.jpg", 3, false},
    {"Desert", "planet4", "textures\\pt4.jpg", 4, false},
    {"Tundra", "planet5", "textures\\pt5.jpg", 5, false},
    {"Ocean", "planet6", "textures\\pt6.jpg", 6, false},
    {"Swamp", "planet7", "textures\\pt7.jpg", 7, false},
    {"Terran", "planet8", "textures\\pt8.jpg", 8, true},
    {"Gaia", "planet9", "textures\\pt9.jpg", 9, true},
};
constexpr int PlanetTypeCount = static_cast<int>(std::size(PlanetKinds));
