// DataFolder.cpp -- entering the data folder at start-up, and the line that names it.
#include "app/DataFolder.h"

#include "engine/types/Utf8Path.h"
#include "platform/window/Forms.h"

namespace {
std::filesystem::path& Entered() {
    static std::filesystem::path folder;
    return folder;
}
} // namespace

bool EnterDataFolder() {
    const std::string problem = MoveIntoDataFolder(Entered());
    if (problem.empty()) return true;
    // The message box needs SDL's video subsystem (without a display it goes to stderr).
    const TVideoScope video;
    ShowMessage(problem);
    return false;
}

const std::filesystem::path& EnteredDataFolder() {
    return Entered();
}

std::string DataFolderLine(const std::filesystem::path& folder) {
    return "Velmora read its data from " + Utf8FromPath(folder) + ".";
}
