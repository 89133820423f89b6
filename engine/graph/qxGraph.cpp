// The graphics-data module's shared references and its start-up.
#include "engine/graph/qxGraph.h"

#include <clocale>

TTextureSet* GraphTextures = nullptr;
bool SaveFontBitmap = false;

namespace {

// Numbers in the engine's files use "." whatever the user's locale: keep the C library's
// number formatting on the "C" conventions from start-up on.
const bool g_numericLocaleFixed = [] {
    (void)std::setlocale(LC_NUMERIC, "C"); // the "C" locale always exists
    return true;
}();

} // namespace
