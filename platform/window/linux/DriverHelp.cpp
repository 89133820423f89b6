// DriverHelp.cpp (Linux) -- X11 and Wayland, the Linux sound servers.
#include "platform/window/DriverHelp.h"

const char* DriverHelpText() {
    return "  SDL_VIDEODRIVER   the video driver (x11 or wayland; chosen by SDL when unset)\n"
           "  SDL_AUDIODRIVER   the audio driver (pulseaudio, pipewire, alsa; dummy for silence;\n"
           "                    when unset, the first that opens, else silence)\n"
           "  DISPLAY           the X display the window opens on\n";
}
