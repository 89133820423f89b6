// velmora-check -- loads every asset the game loads (textures, the ship skins the models name,
// models, star names, music) with the engine's own loaders, with no window, GL context or
// audio device. Prints the first error text and exits 1 when anything fails; 0 otherwise.
// With --list it loads nothing and prints the game's own asset list (scene/AssetFiles.h).
#include "engine/graph/TextureSet.h"
#include "engine/model/qxModel.h"
#include "game/GameUnit.h"
#include "platform/audio/AudioLib.h"
#include "scene/AssetFiles.h"

#include <cstdio>
#include <set>
#include <string>

namespace {

// An asset's path under dir, in the system's form.
std::string AssetPath(const std::string& dir, const std::string& file) {
    std::string path = dir + file;
    FixPath(path);
    return path;
}

// Prints every file of the asset list, one "/"-separated path a line relative to the asset
// folder, in loading order: textures, models, logo, star names, music. The ship skins are named
// inside the models and are not among them.
int ListAssets() {
    auto print = [](const char* file) {
        std::string path = file;
        FixPath(path);
        std::printf("%s\n", path.c_str());
    };
    for (const TTextureFile& t : SceneTextures)
        print(t.File);
    for (const TModelFile& m : SceneModels)
        print(m.File);
    print(LogoTexture.File);
    print(TGame::DefaultNamesFile);
    print(MusicFile);
    return 0;
}

int Fail(const std::string& fallback) {
    // Loaders record their own message; the fallback covers a failure that recorded none.
    if (LastErrorText().empty()) SetError(fallback);
    std::fprintf(stderr, "velmora-check: %s\n", LastErrorText().c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))) {
        std::fprintf(stderr, "usage: velmora-check [ASSETDIR]\n"
                             "       velmora-check --list\n"
                             "  loads every asset the game loads from ASSETDIR (default: .);\n"
                             "  --list prints the game's asset files, one path a line\n");
        return argc == 2 ? 0 : 2;
    }
    if (argc == 2 && std::string(argv[1]) == "--list") return ListAssets();
    std::string dir = argc == 2 ? argv[1] : ".";
    if (dir.empty() || dir.back() != '/') dir += '/';

    TTextureSet textures;
    int pictures = 0;
    // Loads a picture under its key as the texture set of the game would (a key loaded before,
    // such as a skin both ships name, is loaded once).
    auto loadPicture = [&](const std::string& key, const std::string& path, bool alpha) {
        const int32_t index = textures.AddTexture2(key, path, alpha);
        if (index < 0) return false;
        TTexture& tex = textures.Items[index];
        if (tex.Data) return true;
        tex.BytesPerPixel = alpha ? 4 : 3;
        return textures.LoadTextureData(tex, path);
    };
    auto loadTexture = [&](const TTextureFile& t) {
        const std::string path = AssetPath(dir, t.File);
        if (!loadPicture(t.Name, path, t.Alpha)) return false;
        ++pictures;
        return true;
    };

    for (const TTextureFile& t : SceneTextures)
        if (!loadTexture(t))
            return Fail("[CheckAssets] Texture \"" + AssetPath(dir, t.File) + "\" cannot be loaded.");

    std::set<std::string> skins;
    int models = 0;
    for (const TModelFile& m : SceneModels) {
        const std::string path = AssetPath(dir, m.File);
        TTriModel model;
        if (!model.LoadFromFile(path)) return Fail("[CheckAssets] Model \"" + path + "\" cannot be loaded.");
        if (model.FaceCount <= 0 || model.VertexCount <= 0)
            return Fail("[CheckAssets] Model \"" + path + "\" holds no faces.");
        ++models;
        if (!m.Skinned) continue;
        for (int i = 0; i < model.MaterialCount; ++i) {
            const TMaterial& material = model.Materials[i];
            if (material.TextureName.empty()) continue;
            const std::string skin = AssetPath(dir, std::string(SkinFolder) + "/" + material.TextureName);
            if (!loadPicture(material.TextureName, skin, material.TextureAlpha))
                return Fail("[CheckAssets] Skin \"" + material.TextureName + "\" of \"" + path +
                            "\" cannot be loaded.");
            skins.insert(material.TextureName);
        }
    }

    if (!loadTexture(LogoTexture))
        return Fail("[CheckAssets] Texture \"" + AssetPath(dir, LogoTexture.File) + "\" cannot be loaded.");

    RandSeed(1);
    auto game = TGame::Create(AssetPath(dir, TGame::DefaultNamesFile));
    if (!game) return Fail("[CheckAssets] The star names cannot be loaded.");
    game.reset();

    const std::string musicPath = AssetPath(dir, MusicFile);
    if (!AudInit(0, 0, 0, nullptr, nullptr)) return Fail("[CheckAssets] The audio library cannot start.");
    const TAudHandle music =
        AudMusicLoad(false, musicPath.c_str(), 0, 0, AUD_MUSIC_RAMP | AUD_MUSIC_PRESCAN, 0);
    if (music != 0) AudMusicFree(music);
    AudFree();
    if (music == 0) return Fail("[CheckAssets] Music \"" + musicPath + "\" cannot be loaded.");

    if (!LastErrorText().empty()) return Fail("");
    std::printf("velmora-check: %s: %d textures, %zu ship skins, %d models, star names and music loaded\n",
                dir.c_str(), pictures, skins.size(), models);
    return 0;
}
