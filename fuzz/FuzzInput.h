// FuzzInput.h -- shared by the fuzz targets: the engine's readers open files by name, so each
// input is written to a scratch file of this process (in memory under /dev/shm when it exists).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

// Writes data to the process's scratch file with extension ext (".w3d", ".png"...) and returns
// its path; an empty path when the file cannot be written, which the targets treat as "skip".
inline std::string WriteFuzzInput(const uint8_t* data, size_t size, const std::string& ext) {
    static const std::string dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    const std::string path = dir + "/velmora-fuzz-" + std::to_string(getpid()) + ext;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return {};
    const bool ok = std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !ok) return {};
    return path;
}
