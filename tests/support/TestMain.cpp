// The main of every test program: tests never need a display or a sound card, so SDL gets its
// offscreen video and dummy audio drivers unless the caller chose others.
#include "platform/window/LeakCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    KeepSystemLibrariesForLeakCheck();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
