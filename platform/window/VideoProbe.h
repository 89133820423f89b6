// VideoProbe.h -- the probe for a display that can be seen, which starts SDL's video subsystem
// for the whole program.
#pragma once

#include <string>

// Starts SDL's video subsystem for the rest of the program, so that the windows and the
// screen size all use the driver found here (a display that drops a connection later cannot
// send the game to an invisible fallback). Returns why no window of the program could be
// seen, or empty when it can; the subsystem is stopped again then. Empty as well, with nothing
// started, when SDL_VIDEODRIVER names the driver to use (tests and benchmarks ask for
// "offscreen" on purpose). Otherwise SDL would fall back to a driver that shows nothing
// ("offscreen"), and the text says what is missing: "no display (DISPLAY and WAYLAND_DISPLAY
// are unset)". What the drivers print while SDL tries them is dropped when there is no
// display and passed on when there is one.
std::string StartVideo();
