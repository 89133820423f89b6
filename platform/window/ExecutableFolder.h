// ExecutableFolder.h -- the folder of the running executable.
#pragma once

#include <string>

// The folder of the running executable as UTF-8, ending in a slash; empty when SDL cannot tell.
std::string ExecutableFolderUtf8();
