// velmora-check -- loads every asset the game loads (textures, the ship skins the models name,
// models, star names, music) with the engine's own loaders, with no window, GL context or
// audio device. Prints the first error text and exits 1 when anything fails; 0 otherwise.
// With --list it loads nothing and prints the game's own asset list (scene/AssetFiles.h).
#include "engine/graph/TextureSet.h"
#include "engine/model/qxModel.h"
#include "game/GameUnit.h"
#include "platform/audio/AudioLib.h"
#include "scene/AssetFiles.h"
#include "scene/AssetOrder.h"

#include <cstdio>
#include <set>
#include <span>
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
    for (const char* file : AssetFilePaths) {
        std::string path = file;
        FixPath(path);
        std::printf("%s\n", path.c_str());
    }
    return 0;
}

// Prints the error text: the loaders record their own message; the fallback covers a failure
// that recorded none. Returns false, for the loading steps below to hand on.
bool Failed(const std::string& fallback) {
    if (LastErrorText().empty()) SetError(fallback);
    std::fprintf(stderr, "velmora-check: %s\n", LastErrorText().c_str());
    return false;
}

// One run over an asset folder: the texture set the pictures go into and what was loaded.
struct TCheckRun {
    std::string Dir; // ends in "/"
    TTextureSet Textures;
    int Pictures = 0;
    int Models = 0;
    std::set<std::string> Skins;
};

// Loads a picture under its key as the texture set of the game would (a key loaded before,
// such as a skin both ships name, is loaded once).
bool LoadPicture(TCheckRun& run, const std::string& key, const std::string& path, bool alpha) {
    const int32_t index = run.Textures.AddTexture2(key, path, alpha);
    if (index < 0) return false;
    TTexture& tex = run.Textures.Items[index];
    if (tex.Data) return true;
    tex.BytesPerPixel = alpha ? 4 : 3;
    return run.Textures.LoadTextureData(tex, path);
}

bool LoadTexture(TCheckRun& run, const TTextureFile& t) {
    const std::string path = AssetPath(run.Dir, t.File);
    if (!LoadPicture(run, t.Name, path, t.Alpha))
        return Failed("[CheckAssets] Texture \"" + path + "\" cannot be loaded.");
    ++run.Pictures;
    return true;
}

bool LoadTextures(TCheckRun& run, std::span<const TTextureFile> files) {
    for (const TTextureFile& t : files)
        if (!LoadTexture(run, t)) return false;
    return true;
}

// The skins a skinned model's materials name, from the skin folder.
bool LoadSkins(TCheckRun& run, const TTriModel& model, const std::string& modelPath) {
    for (int i = 0; i < model.MaterialCount; ++i) {
        const TMaterial& material = model.Materials[i];
        if (material.TextureName.empty()) continue;
        const std::string skin = material.TextureFile(run.Dir + SkinFolder);
        if (!LoadPicture(run, material.TextureName, skin, material.TextureAlpha))
            return Failed("[CheckAssets] Skin \"" + material.TextureName + "\" of \"" + modelPath +
                          "\" cannot be loaded.");
        run.Skins.insert(material.TextureName);
    }
    return true;
}

bool LoadModels(TCheckRun& run, std::span<const TModelFile> files) {
    for (const TModelFile& m : files) {
        const std::string path = AssetPath(run.Dir, m.File);
        TTriModel model;
        if (!model.LoadFromFile(path))
            return Failed("[CheckAssets] Model \"" + path + "\" cannot be loaded.");
        if (model.FaceCount <= 0 || model.VertexCount <= 0)
            return Failed("[CheckAssets] Model \"" + path + "\" holds no faces.");
        ++run.Models;
        if (m.Skinned && !LoadSkins(run, model, path)) return false;
    }
    return true;
}

bool LoadStarNames(const TCheckRun& run) {
    RandSeed(1);
    auto game = TGame::Create(AssetPath(run.Dir, TGame::DefaultNamesFile));
    if (!game) return Failed("[CheckAssets] The star names cannot be loaded.");
    return true;
}

bool LoadMusic(const TCheckRun& run) {
    const std::string musicPath = AssetPath(run.Dir, MusicFile);
    if (!AudInit(0, 0, 0, nullptr, nullptr)) return Failed("[CheckAssets] The audio library cannot start.");
    const TAudHandle music =
        AudMusicLoad(false, musicPath.c_str(), 0, 0, AUD_MUSIC_RAMP | AUD_MUSIC_PRESCAN, 0);
    if (music != 0) AudMusicFree(music);
    AudFree();
    if (music == 0) return Failed("[CheckAssets] Music \"" + musicPath + "\" cannot be loaded.");
    return true;
}

// Loads the scene's files in the game's order (scene/AssetOrder.h), then the star names and the
// music, and prints the summary; 1 at the first failure.
int CheckAssets(const std::string& dir) {
    TCheckRun run;
    run.Dir = dir;
    const bool scene =
        LoadInAssetOrder([&run](std::span<const TTextureFile> files) { return LoadTextures(run, files); },
                         [&run](std::span<const TModelFile> files) { return LoadModels(run, files); });
    if (!scene || !LoadStarNames(run) || !LoadMusic(run)) return 1;
    if (!LastErrorText().empty()) {
        Failed("");
        return 1;
    }
    std::printf("velmora-check: %s: %d textures, %zu ship skins, %d models, star names and music loaded\n",
                run.Dir.c_str(), run.Pictures, run.Skins.size(), run.Models);
    return 0;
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
    return CheckAssets(dir);
}
