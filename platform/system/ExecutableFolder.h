// ExecutableFolder.h -- the folder of the running executable, asked of the system itself, so
// that the headless programs (velmora-sim) find it as the game does. One implementation per
// system (linux/ExecutableFolder.cpp, windows/ExecutableFolder.cpp).
#pragma once

#include <string>

// The folder of the running executable as UTF-8, ending in the system's separator ("/" or
// "\"); empty when the system cannot tell.
std::string ExecutableFolderUtf8();
