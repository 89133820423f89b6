// velmora-check -- loads every asset the game loads (textures, the ship skins the models name,
// models, star names, music) with the engine's own loaders, with no window, GL context or
// audio device. Prints the first error text and exits 1 when anything fails; 0 otherwise.
#include "engine/graph/TextureSet.h"
#include "engine/model/qxModel.h"
#include "game/GameUnit.h"
#include "platform/audio/AudioLib.h"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

struct TPictureFile {
    std::string Name;
    bool Alpha;
};

// The pictures the game's asset loading asks for, with their alpha flags, in its order.
std::vector<TPictureFile> GamePictures() {
    std::vector<TPictureFile> list = {
        {"glow0.png", false}, {"star.png", false}, {"sun.png", true}, {"button.png", false}};
    for (int i = 0; i <= 4; ++i)
        list.push_back({"button" + std::to_string(i) + ".png", true});
    for (int i = 0; i <= 2; ++i)
        list.push_back({"back" + std::to_string(i) + ".png", false});
    for (int i = 0; i <= 9; ++i)
        list.push_back({"pt" + std::to_string(i) + ".jpg", false});
    for (const char* name : {"focus.png", "focus2.png"})
        list.push_back({name, true});
    for (const char* name : {"warp.png", "warptarget.png", "logo.png"})
        list.push_back({name, false});
    return list;
}

const char* const GameModels[] = {"ship0.w3d", "ship1.w3d", "planet.w3d",
                                  "back.w3d",  "warp.w3d",  "arrow.w3d"};
constexpr int SkinnedModels = 2; // the ships draw with their materials' textures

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
                             "  loads every asset the game loads from ASSETDIR (default: .)\n");
        return argc == 2 ? 0 : 2;
    }
    std::string dir = argc == 2 ? argv[1] : ".";
    if (dir.empty() || dir.back() != '/') dir += '/';

    TTextureSet textures;
    auto loadPicture = [&](const std::string& name, bool alpha) {
        const std::string path = dir + "textures/" + name;
        const int32_t index = textures.AddTexture2(name, path, alpha);
        if (index < 0) return false;
        TTexture& tex = textures.Items[index];
        if (tex.Data) return true; // already loaded (a skin shared by both ships)
        tex.BytesPerPixel = alpha ? 4 : 3;
        return textures.LoadTextureData(tex, path);
    };

    int pictures = 0;
    for (const TPictureFile& p : GamePictures()) {
        if (!loadPicture(p.Name, p.Alpha))
            return Fail("[CheckAssets] Texture \"" + p.Name + "\" cannot be loaded.");
        ++pictures;
    }

    std::set<std::string> skins;
    int models = 0;
    for (int i = 0; i < static_cast<int>(std::size(GameModels)); ++i) {
        const std::string path = dir + "objects/" + GameModels[i];
        TTriModel model;
        if (!model.LoadFromFile(path)) return Fail("[CheckAssets] Model \"" + path + "\" cannot be loaded.");
        if (model.FaceCount <= 0 || model.VertexCount <= 0)
            return Fail("[CheckAssets] Model \"" + path + "\" holds no faces.");
        ++models;
        if (i >= SkinnedModels) continue;
        for (int m = 0; m < model.MaterialCount; ++m) {
            const TMaterial& material = model.Materials[m];
            if (material.TextureName.empty()) continue;
            if (!loadPicture(material.TextureName, material.TextureAlpha))
                return Fail("[CheckAssets] Skin \"" + material.TextureName + "\" of \"" + path +
                            "\" cannot be loaded.");
            skins.insert(material.TextureName);
        }
    }

    RandSeed(1);
    auto game = TGame::Create(dir + "data/StarNames.txt");
    if (!game) return Fail("[CheckAssets] The star names cannot be loaded.");
    game.reset();

    const std::string musicPath = dir + "sounds/vorlune.s3m";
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
