// DataFolderSearch.cpp -- the search for the game's data folder and the message when there is none.
#include "scene/data/DataFolderSearch.h"

#include "engine/types/Utf8Path.h"
#include "engine/types/qxTypes.h"
#include "platform/system/ExecutableFolder.h"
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
    return PathFromUtf8(ExecutableFolderUtf8());
}

std::vector<fs::path> DataFolderCandidates(const fs::path& exeFolder, int buildDepth) {
    std::vector<fs::path> list;
    if (exeFolder.empty()) return list;
    // VELMORA_INSTALLED_DATA lists, '|' between them, where the installed game's data is from
    // its executable (cmake/systems/): the install layout's own relation (../share/velmora
    // from bin/) and the Debian package's (../share/games/velmora from /usr/games), or on
    // Windows the executable's own folder.
    // The build tree's folders, on a system whose players should not see them named
    // (VELMORA_BUILD_TREE_WHEN_PRESENT), only where such a folder exists.
    std::vector<fs::path> relations;
    std::error_code ec;
    auto buildTree = [&](const fs::path& rel) {
        if (!VELMORA_BUILD_TREE_WHEN_PRESENT || fs::is_directory(exeFolder / rel, ec))
            relations.push_back(rel);
    };
    buildTree("assets");
    fs::path up;
    for (int level = 0; level < buildDepth; ++level) {
        up /= "..";
        buildTree(up / "assets");
    }
    const std::string installed = VELMORA_INSTALLED_DATA;
    for (size_t start = 0, bar; start <= installed.size(); start = bar + 1) {
        bar = std::min(installed.find('|', start), installed.size());
        relations.push_back(PathFromUtf8(installed.substr(start, bar - start)));
    }
    for (const fs::path& rel : relations) {
        fs::path dir = (exeFolder / rel).lexically_normal();
        if (!dir.has_filename() && dir.has_relative_path()) dir = dir.parent_path(); // "bin/." is "bin"
        if (std::find(list.begin(), list.end(), dir) == list.end()) list.push_back(dir);
    }
    return list;
}

std::vector<fs::path> HelpDataFolders(const fs::path& workFolder, const std::vector<fs::path>& candidates) {
    const TDataFolderSearch search = FindDataFolder(workFolder, candidates);
    if (search.Found) return {search.Folder};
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
        // The working folder is often one of them (a program started in its own folder).
        if (dir.lexically_normal() == workFolder.lexically_normal()) continue;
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
        text += Utf8FromPath(dir);
    }
    const std::string advice = VELMORA_MISSING_DATA_ADVICE;
    if (!advice.empty()) text += "\n" + advice;
    return text;
}

std::string MoveIntoDataFolder(fs::path& folder, int buildDepth) {
    std::error_code ec;
    fs::path work = fs::current_path(ec);
    const TDataFolderSearch search =
        FindDataFolder(work, DataFolderCandidates(ExecutableFolder(), buildDepth));
    if (!search.Found) return MissingDataText(search.Searched);
    if (search.Folder != work && (fs::current_path(search.Folder, ec), ec))
        return "Velmora cannot open its data folder " + Utf8FromPath(search.Folder) + ": " + ec.message();
    folder = search.Folder;
    return "";
}
