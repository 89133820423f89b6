// FontConfigFile.cpp (POSIX) -- the system's fontconfig configuration.
#include "platform/canvas/FontConfigFile.h"

std::string DefaultFontConfigFile() {
    return {};
}
