// WindowIcon.h -- the application icon on the game's window, read from the hicolor icon tree
// that the asset generator writes beside the data (and the install puts under share/icons).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class THostWindow;

struct TIconPixels {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Rgba; // rows top to bottom, 8-bit R, G, B, A
};

// The 64-pixel icon for a data folder: <data>/icons/hicolor/... in a build tree, else
// <data>/../icons/hicolor/... as installed (share/velmora beside share/icons), else
// <data>/../../icons/hicolor/... (the Debian package's share/games/velmora). Empty when none
// exists.
std::filesystem::path WindowIconFile(const std::filesystem::path& dataFolder);

// Reads a PNG file as RGBA. False when it is missing or unreadable; records no error text (the
// icon is not part of the game's data, so it never stops the game).
bool LoadIconPixels(const std::filesystem::path& file, TIconPixels& icon);

// Gives window the icon of the data folder in the working folder; does nothing without one.
void SetWindowIcon(THostWindow& window);
