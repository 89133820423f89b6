// FontConfigFile.cpp (Windows) -- the game's own configuration in its data folder.
#include "platform/canvas/FontConfigFile.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

std::string DefaultFontConfigFile() {
    const char* chosen = std::getenv("FONTCONFIG_FILE");
    if (chosen != nullptr && *chosen != '\0') return {};
    std::error_code ec;
    const std::filesystem::path own = std::filesystem::absolute("fonts/fonts.conf", ec);
    if (ec || !std::filesystem::is_regular_file(own, ec)) return {};
    // As a full path (fontconfig looks for a relative one in its own folder), in UTF-8.
    const std::u8string text = own.generic_u8string();
    return std::string(text.begin(), text.end());
}
