// SharedGlobals.h -- the program-wide state a run starts from, for tests, benchmarks and tools
// that run several games in one process.
#pragma once

// Puts back what the game has at start-up: no game and no flagship, no key held, the map
// closed on no system with its cursor at the origin, an empty message log, no error text.
// A test that needs another value sets it after this.
void ResetSharedGlobals();
