// ScratchFolder.h -- a folder of a test's own for the files it writes: made fresh under the
// build folder by MakeScratchFolder, removed with everything in it when its owner goes.
#pragma once

#include "tests/support/TestSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

class TScratchFolder {
  public:
    // prefix begins the folder's name, for a person looking into the build's test-scratch/.
    // The running test fails when no folder can be made.
    explicit TScratchFolder(const std::string& prefix) {
        const std::string made = MakeScratchFolder(prefix);
        if (made.empty()) ADD_FAILURE() << "no scratch folder " << prefix << " could be made";
        Folder = std::filesystem::path(std::u8string(made.begin(), made.end()));
    }
    ~TScratchFolder() {
        std::error_code ec;
        if (!Folder.empty()) std::filesystem::remove_all(Folder, ec);
    }
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return Folder; }
    // The folder (name empty) or a file in it, UTF-8 with forward slashes, as the engine's
    // loaders take paths; the folder's ends in a slash.
    std::string File(const std::string& name) const {
        const std::u8string path = (Folder / std::u8string(name.begin(), name.end())).generic_u8string();
        return std::string(path.begin(), path.end());
    }

  private:
    std::filesystem::path Folder;
};
