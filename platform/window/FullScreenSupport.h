// FullScreenSupport.h -- between Form.cpp and the system's answer on whether SDL's desktop
// fullscreen takes effect.
#pragma once

#include <SDL.h>

// False where asking for desktop fullscreen would change nothing but SDL's own idea of the
// window's size: an X server with no window manager that keeps fullscreen windows. The form
// then covers the screen with the window itself.
bool DesktopFullScreenWorks(SDL_Window* window);
