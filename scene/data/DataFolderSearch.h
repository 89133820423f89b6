// DataFolderSearch.h -- where the game's data is: the one rule of the game and of velmora-sim.
// Both open their files relative to the working folder; when that folder holds none of the
// game's files, the program moves into the first data folder found beside its executable (a
// build tree) or in the installed layout. Headless: nothing here needs a window.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// True when dir holds at least one of the files the game loads at start-up (the names file, a
// texture, a model or the music, at its place in the asset folders data, textures, objects and
// sounds). Folders of those names holding nothing of the game's, such as a "data" folder in a
// home folder, do not count.
bool HoldsGameData(const std::filesystem::path& dir);

// The folder of the running executable (empty when the system cannot tell).
std::filesystem::path ExecutableFolder();

// The data folders tried after the working folder, in order: <exe>/assets, <exe>/../assets
// (the build tree: buildDepth is how many folders the executable is below the build folder, 1
// for the game's app/, 2 for tools/sim/, each level's assets folder tried nearest first), the
// installed data folder relative to the executable (../share/velmora from bin/ with the default
// layout) and ../share/games/velmora (the Debian package's games layout, /usr/games and
// /usr/share/games); on Windows, after the build tree's, the executable's own folder, and the
// build tree's only where they exist (VELMORA_BUILD_TREE_WHEN_PRESENT, cmake/systems/).
// Normalised, without duplicates.
std::vector<std::filesystem::path> DataFolderCandidates(const std::filesystem::path& exeFolder,
                                                        int buildDepth = 1);

// The data folders --help names: the one the game would use, started in workFolder
// (FindDataFolder: the working folder itself when it holds any of the game's files, else the
// installed data folder of an installed game, the asset folder of a build tree); every
// candidate when none holds the data, as a start would then name them all.
std::vector<std::filesystem::path> HelpDataFolders(const std::filesystem::path& workFolder,
                                                   const std::vector<std::filesystem::path>& candidates);

struct TDataFolderSearch {
    bool Found = false;
    std::filesystem::path Folder;                // the chosen folder when Found
    std::vector<std::filesystem::path> Searched; // every folder looked in, in order
};

// The working folder when it holds game data (complete or not: a broken data folder is used,
// so start-up reports what is missing); otherwise the first candidate that does. Searched names
// each folder once.
TDataFolderSearch FindDataFolder(const std::filesystem::path& workFolder,
                                 const std::vector<std::filesystem::path>& candidates);

// The message box text when no folder holds the game's data: names every folder looked in,
// then what the player can do (VELMORA_MISSING_DATA_ADVICE, cmake/systems/; none on Linux).
std::string MissingDataText(const std::vector<std::filesystem::path>& searched);

// Finds the data folder from the working folder and the executable's candidates (buildDepth as
// for DataFolderCandidates) and makes it
// the working folder; folder is then the one chosen. Returns "" on success, otherwise what went
// wrong: MissingDataText when no folder holds the data, or why the chosen one cannot be entered.
std::string MoveIntoDataFolder(std::filesystem::path& folder, int buildDepth = 1);
