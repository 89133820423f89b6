// The main of every test program: tests never need a display or a sound card, so SDL gets its
// test drivers (UseTestDrivers: offscreen video and dummy audio on Linux) unless the caller
// chose others. Programs built HEADLESS (the simulation's) link nothing of the platform layer.
#ifndef VELMORA_TEST_HEADLESS
#include "platform/window/LeakCheck.h"
#endif
#include "tests/support/TestSystem.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    UseTestDrivers(VELMORA_BUILD_DIR);
#ifndef VELMORA_TEST_HEADLESS
    KeepSystemLibrariesForLeakCheck();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
