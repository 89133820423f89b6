// TestHooks.h -- the environment variables a check sets to make a run of the game repeatable
// and visible from outside: a fixed galaxy, and the message log on standard output.
#pragma once

#include <cstdint>

// The name of the variable that fixes the galaxy's seed (a decimal number below 2^32).
inline constexpr const char* GalaxySeedVariable = "VELMORA_GALAXY_SEED";
// The name of the variable that, set and not empty, copies each line the message log gains to
// standard output.
inline constexpr const char* EchoMessagesVariable = "VELMORA_ECHO_MESSAGES";

// The seed of the program's random generator at start-up: VELMORA_GALAXY_SEED when it holds a
// number (digits alone, below 2^32), else the engine's millisecond clock as always.
uint32_t StartSeed();

// Makes the message log copy its lines to standard output (each flushed) when
// VELMORA_ECHO_MESSAGES asks for it; otherwise leaves the log as it is.
void EchoMessagesIfAsked();
