// ServerLoss.h -- one line of the game's own when the display server goes away mid-game.
#pragma once

// Call once the window exists. When the window is on an X server, a connection to it that
// breaks ends the program (Xlib's way: its line "X connection to ... broken", then exit status
// 1); from this call on, the game's own line comes first on standard error: "Velmora: the
// connection to the X server was lost; the game ends." Elsewhere nothing is done. The handler
// is Xlib's, reached through the X11 library SDL has loaded: the game links no X library.
void SayWhenTheDisplayGoes();
