// DataFolder.h -- the game's side of the data-folder search (scene/data/DataFolderSearch.h has
// the rule it shares with velmora-sim): entering the folder at start-up, with a box when there
// is none, and the line that names it when the start stops at an error.
#pragma once

#include "scene/data/DataFolderSearch.h"

#include <filesystem>
#include <string>

// Finds the data folder and makes it the working folder. When there is none, shows
// MissingDataText in a message box and returns false: the game cannot start.
bool EnterDataFolder();

// The folder EnterDataFolder entered (empty before it succeeded).
const std::filesystem::path& EnteredDataFolder();

// The line standard error gets when the start stops at an error, after its box: which folder
// the data was read from, since a stray game file in the working folder makes the game read
// there ("Velmora read its data from <folder>.").
std::string DataFolderLine(const std::filesystem::path& folder);
