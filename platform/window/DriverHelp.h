// DriverHelp.h -- the lines of the game's --help on the environment variables that choose its
// drivers: the video and audio drivers this system's SDL has, and the display variable.
#pragma once

// "  NAME   what it does\n" lines, the same layout as the rest of the help.
const char* DriverHelpText();
