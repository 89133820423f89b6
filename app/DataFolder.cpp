// DataFolder.cpp -- the search for the game's data folder and the message when there is none.
#include "app/DataFolder.h"

#include "engine/types/qxTypes.h"
#include "platform/window/Forms.h"
#include "scene/AssetFiles.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

bool HoldsGameData(const fs::path& dir) {
    std::error_code ec;
    auto holds = [&](const char* listed) {
        std::string file = listed;
        FixPath(file);
        return fs::is_regular_file(dir / file, ec);
    };
    for (const char* file : AssetFilePaths)
        if (holds(file)) return true;
    return false;
}

fs::path ExecutableFolder() {
    return fs::path(ExecutableFolderUtf8());
}

std::vector<fs::path> DataFolderCandidates(const fs::path& exeFolder) {
    std::vector<fs::path> list;
    if (exeFolder.empty()) return list;
    // VELMORA_DATA_FROM_BIN is the install layout's own relation (../share/velmora from bin/);
    // the Debian package keeps games in /usr/games and their data in /usr/share/games.
    const fs::path relations[] = {"assets", fs::path("..") / "assets", VELMORA_DATA_FROM_BIN,
                                  fs::path("..") / "share" / "games" / "velmora"};
    for (const fs::path& rel : relations) {
        const fs::path dir = (exeFolder / rel).lexically_normal();
        if (std::find(list.begin(), list.end(), dir) == list.end()) list.push_back(dir);
    }
    return list;
}

std::vector<fs::path> HelpDataFolders(const std::vector<fs::path>& candidates) {
    for (const fs::path& dir : candidates)
        if (HoldsGameData(dir)) return {dir};
    return candidates;
}

TDataFolderSearch FindDataFolder(const fs::path& workFolder, const std::vector<fs::path>& candidates) {
    TDataFolderSearch search;
    search.Searched.push_back(workFolder);
    if (HoldsGameData(workFolder)) {
        search.Found = true;
        search.Folder = workFolder;
        return search;
    }
    for (const fs::path& dir : candidates) {
        search.Searched.push_back(dir);
        if (HoldsGameData(dir)) {
            search.Found = true;
            search.Folder = dir;
            return search;
        }
    }
    return search;
}

std::string MissingDataText(const std::vector<fs::path>& searched) {
    std::string text = "Velmora cannot find its data (the folders data, textures, objects and sounds). "
                       "It looked in:";
    for (const fs::path& dir : searched) {
        text += '\n';
        text += dir.string();
    }
    return text;
}

bool EnterDataFolder() {
    std::error_code ec;
    fs::path work = fs::current_path(ec);
    const TDataFolderSearch search = FindDataFolder(work, DataFolderCandidates(ExecutableFolder()));
    std::string problem;
    if (!search.Found)
        problem = MissingDataText(search.Searched);
    else if (search.Folder != work && (fs::current_path(search.Folder, ec), ec))
        problem = "Velmora cannot open its data folder " + search.Folder.string() + ": " + ec.message();
    if (problem.empty()) return true;
    // The message box needs SDL's video subsystem (without a display it goes to stderr).
    const TVideoScope video;
    ShowMessage(problem);
    return false;
}
