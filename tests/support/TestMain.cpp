// The main of every test program: tests never need a display or a sound card, so SDL gets its
// offscreen video and dummy audio drivers unless the caller chose others. Programs built
// HEADLESS (the simulation's) link nothing of the platform layer.
#ifndef VELMORA_TEST_HEADLESS
#include "platform/window/LeakCheck.h"
#endif

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
#ifndef VELMORA_TEST_HEADLESS
    KeepSystemLibrariesForLeakCheck();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
