// CommandLine.h -- the game's few options: --help and --version, answered before any window
// opens, and --renderer, which chooses how the window draws. With no arguments the game starts.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// The program's name and version as --version prints them ("Velmora 0.1").
std::string VersionText();

// The usage: what the game is, its options, the controls, where it reads its data (the
// working folder, else the folder given, or the first of the folders given that holds the
// data) and the environment variables that matter.
std::string UsageText(const std::vector<std::filesystem::path>& dataFolders);

// Answers the command line. Returns -1 when the game should start (no arguments, only "--", or
// --renderer=gl1 or --renderer=shaders, the last one given then set with SetRenderer);
// otherwise prints to out (--help, --version: exit status 0) or a one-line error and
// the usage to err (exit status 2) and returns that status. --help wins over --version. When
// out cannot take the text (checked after a flush), err gets "velmora: write error" with the
// system's reason (": " and errno's text, when the stream left one), and the status is 1.
int HandleCommandLine(int argc, const char* const* argv,
                      const std::vector<std::filesystem::path>& dataFolders, std::ostream& out,
                      std::ostream& err);
