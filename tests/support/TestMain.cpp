// The main of every test program: tests never need a display or a sound card, so SDL gets its
// test drivers (UseTestDrivers: offscreen video and dummy audio on Linux) unless the caller
// chose others. Programs built HEADLESS (the simulation's) link nothing of the platform layer.
#ifndef VELMORA_TEST_HEADLESS
#include "platform/window/LeakCheck.h"
#endif
#include "tests/support/TestSystem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {
// When VELMORA_TEST_STARTED names a file, the program creates it empty as its first act and
// writes "finished" into it once its tests have run. From it the Windows build's runner
// (scripts/lib/wine-run.sh) tells a program that Wine never started from a test that ran, and
// a program that Wine ended on the way (its server gone: status 0, no word) from one that
// passed.
void Mark(const char* text) {
    const char* path = std::getenv("VELMORA_TEST_STARTED");
    if (path == nullptr) return;
    if (std::FILE* mark = std::fopen(path, "w")) {
        (void)std::fputs(text, mark);
        (void)std::fclose(mark);
    }
}
} // namespace

int main(int argc, char** argv) {
    Mark("");
    UseTestDrivers(VELMORA_BUILD_DIR);
#ifndef VELMORA_TEST_HEADLESS
    KeepSystemLibrariesForLeakCheck();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    Mark("finished");
    return status;
}
