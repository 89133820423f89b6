// DriverHelp.cpp (Windows) -- the Windows video driver and sound interfaces.
#include "platform/window/DriverHelp.h"

const char* DriverHelpText() {
    return "  SDL_VIDEODRIVER   the video driver (windows; chosen by SDL when unset)\n"
           "  SDL_AUDIODRIVER   the audio driver (wasapi, directsound, winmm; dummy for silence;\n"
           "                    when unset, the first that opens, else silence)\n";
}
