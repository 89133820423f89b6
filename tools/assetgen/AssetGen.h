// The asset generator's parts: each writes its files under the asset folder given
// (which already has its data, textures, objects and sounds folders) and returns false
// when a file could not be written.
#pragma once

#include <string>

namespace assetgen {

bool WriteStarNames(const std::string& root);
bool WritePlanets(const std::string& root);
bool WriteSkies(const std::string& root);
bool WriteSprites(const std::string& root);
bool WriteButtons(const std::string& root);
bool WriteLogo(const std::string& root);
bool WriteShipSkins(const std::string& root);
bool WriteModels(const std::string& root);
bool WriteMusic(const std::string& root);

// The application icon in the hicolor sizes, under root/icons/hicolor (not read by the game's
// asset loading; the install puts the tree under share/icons).
constexpr int IconSizeCount = 6;
extern const int IconSizes[IconSizeCount];
std::string IconPath(const std::string& root, int size);
bool WriteIcons(const std::string& root);

} // namespace assetgen
