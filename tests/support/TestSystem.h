// TestSystem.h -- what the tests need of the operating system, the same on Linux and Windows:
// the environment, the process id, scratch folders, and other programs run and waited for.
// One implementation per system (posix/TestSystem.cpp, windows/TestSystem.cpp); every test
// program links it (velmora_test_main).
#pragma once

#include <string>
#include <vector>

// The drivers the tests run on, unless the environment names others: SDL's dummy audio driver
// and, on Linux, its offscreen video driver (a real Mesa context without a display). On Windows,
// where that driver makes no GL context, the system's own video driver (the tests run under
// Wine with an X server), and the game's fonts as the Windows package carries them
// (buildDir/assets/fonts). The test main calls it first.
void UseTestDrivers(const std::string& buildDir);

// Sets an environment variable, replacing its value, or only when it is unset.
void SetEnv(const std::string& name, const std::string& value);
void SetEnvDefault(const std::string& name, const std::string& value);
void UnsetEnv(const std::string& name);

// This process's id, for names no other test program running at the same time uses.
int ProcessId();

// Makes a new, empty folder named prefix followed by six characters of its own in the build
// folder's test-scratch/ (VELMORA_TEST_SCRATCH, made when missing): the one place the tests
// write their files, never the system's folder for temporary files. The name is unique among
// test programs running at once. Returns its absolute path (UTF-8), or "" when none could be
// made; removing it is the caller's (TScratchFolder does).
std::string MakeScratchFolder(const std::string& prefix);

// Runs the program args[0] with the arguments after it, started directly (no shell), and
// waits for it. Status is its exit status (-1 when it could not be started or did not exit
// normally); Output what it wrote to standard output and standard error, when captured.
struct TProgramRun {
    int Status = -1;
    std::string Output;
};
TProgramRun RunProgram(const std::vector<std::string>& args, bool captureOutput);
