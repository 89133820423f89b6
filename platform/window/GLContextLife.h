// GLContextLife.h -- the life of the program's GL contexts as the GL control reports it: how
// many live now and how many have ended, so that code holding GL names (and the recording GL
// of the tests) can tell a call made after its context went.
#pragma once

#include <cstdint>

// Called by the GL control right after SDL made its context, and right after it deleted it.
void NoteGLContextMade();
void NoteGLContextEnded();

// GL contexts alive now.
int LiveGLContexts();
// GL contexts ended since the program started.
uint64_t EndedGLContexts();
