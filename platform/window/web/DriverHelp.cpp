// DriverHelp.cpp (web) -- the browser chooses the video and audio output: no variables.
#include "platform/window/DriverHelp.h"

const char* DriverHelpText() {
    return "";
}
