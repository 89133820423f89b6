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

// The application icon in the hicolor sizes 16 to 256 under root/icons/hicolor (the window
// uses it; the game's asset loading does not; the install puts the tree under share/icons).
bool WriteIcons(const std::string& root);

// The icon of the Windows program (dist/windows/velmora.rc.in): the PNG files WriteIcons wrote
// under root, every size, in one .ico file at path.
bool WriteWindowsIcon(const std::string& root, const std::string& path);

} // namespace assetgen
