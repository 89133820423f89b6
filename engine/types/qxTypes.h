// qxTypes.h -- the engine's helper module: shared records, the error text, paths, the font
// character code, memory and colour helpers, and the program-wide random generator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct TVector2f {
    float x = 0, y = 0;
};

struct TVector3f {
    float x = 0, y = 0, z = 0;
};

struct TColor3b {
    uint8_t R = 0, G = 0, B = 0;
};

struct TColor4b {
    uint8_t R = 0, G = 0, B = 0, A = 0;
};

// Handed to the GL as a colour array: keep it four packed floats.
struct TColor4f {
    float r = 0, g = 0, b = 0, a = 0;
};
static_assert(sizeof(TColor4f) == 16);

// The engine-wide error text. The first recorded message wins and is never cleared while the
// program runs; recording never throws.
void SetError(const std::string& msg);
const std::string& LastErrorText();
// Only for tests and tools that run several independent scenarios in one process.
void ResetErrorForTesting();

// Turns every '\' in path into '/' in place, so paths written with either separator open.
void FixPath(std::string& path);

// The one-byte character code of the engine's bitmap fonts (32..255 are glyph cells).
// p may be null (result 0); it must point at one whole UTF-8 character otherwise.
uint8_t UTF8ToFontChar(const char* p);
std::string FontCharToUTF8(uint8_t code);
// Length in bytes of the UTF-8 character that starts with lead byte c (1 for a stray byte).
int UTF8CharLength(uint8_t c);

// Exchanges two non-overlapping blocks of size bytes.
void SwapMem(void* a, void* b, size_t size);

TColor4f Color4f(float r, float g, float b, float a);

// Every random draw of the program goes through these, in a fixed order, so a seed
// reproduces a whole game.
void RandSeed(uint64_t seed);
// Uniform integer in [0, n); 0 when n <= 0.
int Random(int n);
// Uniform real in [0, 1).
double RandomReal();
