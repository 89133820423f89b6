// Small model files written by the tests into a scratch folder.
#pragma once

#include "engine/types/qxTypes.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

// The scratch folder of this test program, removed at its end.
inline std::string FixtureDir() {
    static const TScratchFolder folder("model-");
    return folder.Path().generic_string();
}

// Writes contents to a file in the scratch folder and returns its path.
inline std::string WriteFixture(const std::string& name, const std::string& contents) {
    const std::filesystem::path path = std::filesystem::path(FixtureDir()) / name;
    std::ofstream(path, std::ios::binary) << contents;
    return path.generic_string();
}

inline bool Near(const TVector3f& v, float x, float y, float z) {
    return std::abs(v.x - x) < 1e-5f && std::abs(v.y - y) < 1e-5f && std::abs(v.z - z) < 1e-5f;
}
