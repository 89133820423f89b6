// Utf8Path.h -- paths between the program's strings, which hold UTF-8, and std::filesystem,
// whose narrow strings are UTF-8 on Linux but not on Windows (there they are widened byte by
// byte). Every path that crosses from a string to std::filesystem or back goes through these.
// A text that is not UTF-8 (a name from a damaged file) never throws: on Windows it becomes a
// path no file has.
#pragma once

#include <filesystem>
#include <string>

std::filesystem::path PathFromUtf8(const std::string& text);
std::string Utf8FromPath(const std::filesystem::path& path);
