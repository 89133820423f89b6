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
// While one lives, SetError records nothing: it surrounds an attempt whose failure the caller
// answers itself (with a fallback), so that the failure does not become the error that stops
// the program. An error recorded before it stays. Holds nest.
class TErrorHold {
  public:
    TErrorHold();
    ~TErrorHold();
    TErrorHold(const TErrorHold&) = delete;
    TErrorHold& operator=(const TErrorHold&) = delete;
};

// How much of a file's bytes an error text quotes: a token (a number, an index, a corner) and a
// file name (which may come from inside a model file), in characters.
constexpr size_t ErrorTokenChars = 40;
constexpr size_t ErrorNameChars = 255;
// text in double quotes, as error texts show tokens and file names: bytes that are not
// printable text (control characters, DEL, C1 controls, bytes outside a well-formed UTF-8
// character) written as \xNN, and everything after the first maxChars characters replaced by
// "..." (a UTF-8 character or an escaped byte counts as one). Printable text of at most
// maxChars characters comes back unchanged between the quotes.
std::string QuoteForError(const std::string& text, size_t maxChars = ErrorTokenChars);
// The start of a loader's message about a file: [loader] File "fileName" (quoted as above, up
// to ErrorNameChars characters). The caller appends what went wrong, e.g. " not found.".
std::string LoaderFileError(const std::string& loader, const std::string& fileName);

// Turns every '\' in path into '/' in place, so paths written with either separator open.
void FixPath(std::string& path);
// The engine's two tests of a file name; both follow symbolic links, and "" passes neither.
// IsRegularFile: a regular file is there (a folder, device, pipe or socket is not). The texture
// set (AddTexture2), the image loaders (LoadTextureData) and the model loaders
// (TTriModel::LoadFromFile and the W3D and OBJ readers) take only such files.
bool IsRegularFile(const std::string& path);
// IsNonFolder: something other than a folder is there (devices and pipes count). The sound
// loader (TBassSound::Load) takes these: the audio library opens whatever it is handed.
bool IsNonFolder(const std::string& path);
// From the last '.' after the last path or drive separator ('/', '\', ':'), dot included,
// with A-Z lowered; "" when there is none. The model loader (TTriModel::LoadFromFile) and the
// sound loader choose their reader by it. (The image loaders have a rule of their own:
// ImageKindSuffix in engine/graph/ImageLoaders.cpp.)
std::string FileExtension(const std::string& fileName);

// The one-byte character code of the engine's bitmap fonts (32..255 are glyph cells).
// p may be null (result 0); it must point at one whole UTF-8 character otherwise.
uint8_t UTF8ToFontChar(const char* p);
std::string FontCharToUTF8(uint8_t code);
// Length in bytes of the UTF-8 character that starts with lead byte c (1 for a stray byte).
int UTF8CharLength(uint8_t c);

// Exchanges two non-overlapping blocks of size bytes.
void SwapMem(void* a, void* b, size_t size);

// The count-and-capacity rule of the engine's growable lists: count := n (a negative n counts
// as 0); when rule(n) differs from capacity, capacity takes that value and every list is
// resized to it, keeping its leading entries and value-initialising new ones. Returns whether
// the lists were resized.
template <class Rule, class... Lists>
bool SetCountAndCapacity(int32_t& count, int32_t& capacity, int32_t n, Rule rule, Lists&... lists) {
    if (n < 0) n = 0;
    count = n;
    const int32_t wanted = rule(n);
    if (wanted == capacity) return false;
    capacity = wanted;
    (lists.resize(static_cast<size_t>(wanted)), ...);
    return true;
}

TColor4f Color4f(float r, float g, float b, float a);

// Every random draw of the program goes through these, in a fixed order, so a seed
// reproduces a whole game.
void RandSeed(uint64_t seed);
// Uniform integer in [0, n); 0 when n <= 0.
int Random(int n);
// Uniform real in [0, 1).
double RandomReal();
