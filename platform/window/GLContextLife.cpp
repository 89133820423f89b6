// GLContextLife.cpp -- the count of live and ended GL contexts (the main thread's only).
#include "platform/window/GLContextLife.h"

namespace {
int Live = 0;
uint64_t Ended = 0;
} // namespace

void NoteGLContextMade() {
    ++Live;
}

void NoteGLContextEnded() {
    if (Live > 0) --Live;
    ++Ended;
}

int LiveGLContexts() {
    return Live;
}

uint64_t EndedGLContexts() {
    return Ended;
}
