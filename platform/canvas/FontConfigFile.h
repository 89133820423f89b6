// FontConfigFile.h -- between Bitmap.cpp and the system's place for fontconfig's configuration.
#pragma once

#include <string>

// The configuration file the canvas gives fontconfig when none was chosen
// (CanvasUseFontConfigFile); empty for fontconfig's own default. On Linux that default is the
// system's configuration. On Windows the game carries its fonts and their configuration in the
// fonts folder of its data (dist/windows/fonts.conf): that of the working folder, where the game
// runs from its data folder, unless FONTCONFIG_FILE names another; fontconfig's own default
// then looks in the fonts folder beside the program.
std::string DefaultFontConfigFile();
