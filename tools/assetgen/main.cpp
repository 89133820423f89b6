// velmora-assetgen <outdir> [--windows-icon <file.ico>]: writes every file the game reads (star
// names, textures, models, music) and the application icon into outdir, the same bytes on every
// run; with --windows-icon also the icon as the Windows program's .ico file. Exits non-zero on
// failure.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/types/Utf8Path.h"
#include "tools/assetgen/AssetGen.h"

int main(int argc, char** argv) {
    const bool windowsIcon = argc == 4 && std::string(argv[2]) == "--windows-icon";
    if (argc != 2 && !windowsIcon) {
        std::fprintf(stderr, "usage: velmora-assetgen <outdir> [--windows-icon <file.ico>]\n");
        return 2;
    }
    const std::string root = argv[1];
    for (const char* sub : {"data", "textures", "objects", "sounds"}) {
        std::error_code ec;
        std::filesystem::create_directories(PathFromUtf8(root) / sub, ec);
        if (ec) {
            std::fprintf(stderr, "velmora-assetgen: cannot create %s/%s: %s\n", root.c_str(), sub,
                         ec.message().c_str());
            return 1;
        }
    }
    using namespace assetgen;
    bool ok = WriteStarNames(root);
    ok = WritePlanets(root) && ok;
    ok = WriteSkies(root) && ok;
    ok = WriteSprites(root) && ok;
    ok = WriteButtons(root) && ok;
    ok = WriteLogo(root) && ok;
    ok = WriteShipSkins(root) && ok;
    ok = WriteModels(root) && ok;
    ok = WriteMusic(root) && ok;
    ok = WriteIcons(root) && ok;
    if (windowsIcon) ok = ok && WriteWindowsIcon(root, argv[3]);
    return ok ? 0 : 1;
}
