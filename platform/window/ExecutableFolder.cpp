// ExecutableFolder.cpp -- the executable's folder as SDL finds it.
#include "platform/window/ExecutableFolder.h"

#include <SDL.h>

std::string ExecutableFolderUtf8() {
    char* base = SDL_GetBasePath();
    std::string folder = base ? base : "";
    SDL_free(base);
    return folder;
}
