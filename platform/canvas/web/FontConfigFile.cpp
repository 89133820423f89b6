// FontConfigFile.cpp (web) -- the game's own configuration in the fonts folder of the page's
// data (dist/web/fonts.conf), which the game's working folder holds.
#include "platform/canvas/FontConfigFile.h"

#include <filesystem>
#include <system_error>

std::string DefaultFontConfigFile() {
    std::error_code ec;
    const std::filesystem::path own = std::filesystem::absolute("fonts/fonts.conf", ec);
    if (ec || !std::filesystem::is_regular_file(own, ec)) return {};
    return own.generic_string();
}
