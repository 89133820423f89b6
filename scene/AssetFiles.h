// AssetFiles.h -- the files the game loads at start-up, in its loading order: the one list that
// asset loading, the data-folder search, the asset checker (tools/check), the contact sheet
// (tools/assetgen) and the asset tests read. Plain data: no GL, nothing to link.
#pragma once

#include "game/Game.h"
#include "game/PlanetKind.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Paths are relative to the working folder and "\" separated; the loaders' FixPath turns them
// into the system's form.
struct TTextureFile {
    const char* Name; // the key in the texture set
    const char* File;
    bool Alpha;
    int8_t PlanetType; // the planet type drawn with this picture, -1 none
};

// The textures loaded before the planet maps and those loaded after them.
inline constexpr TTextureFile TexturesBeforePlanets[] = {
    {"glow", "textures\\glow0.png", false, -1},     {"star", "textures\\star.png", false, -1},
    {"sun", "textures\\sun.png", true, -1},         {"button", "textures\\button.png", false, -1},
    {"button0", "textures\\button0.png", true, -1}, {"button1", "textures\\button1.png", true, -1},
    {"button2", "textures\\button2.png", true, -1}, {"button3", "textures\\button3.png", true, -1},
    {"button4", "textures\\button4.png", true, -1}, {"back0", "textures\\back0.png", false, -1},
    {"back1", "textures\\back1.png", false, -1},    {"back2", "textures\\back2.png", false, -1},
};
inline constexpr TTextureFile TexturesAfterPlanets[] = {
    {"focus", "textures\\focus.png", true, -1},
    {"focus2", "textures\\focus2.png", true, -1},
    {"warp", "textures\\warp.png", false, -1},
    {"warptarget", "textures\\warptarget.png", false, -1},
};

// Every texture but the logo, in loading order: the planet maps, opaque, are the rows of
// PlanetKinds (game/PlanetKind.h) in its order. SceneTextures names a plain array, which its
// readers loop over as over a list written out.
struct TSceneTextureRows {
    TTextureFile Rows[std::size(TexturesBeforePlanets) + PlanetTypeCount + std::size(TexturesAfterPlanets)];
};
inline constexpr TSceneTextureRows SceneTextureRows = [] {
    TSceneTextureRows textures{};
    size_t n = 0;
    for (const TTextureFile& t : TexturesBeforePlanets)
        textures.Rows[n++] = t;
    for (int type = 0; type < PlanetTypeCount; ++type)
        textures.Rows[n++] = {PlanetKinds[type].TextureKey, PlanetKinds[type].TextureFile, false,
                              static_cast<int8_t>(type)};
    for (const TTextureFile& t : TexturesAfterPlanets)
        textures.Rows[n++] = t;
    return textures;
}();
inline constexpr const auto& SceneTextures = SceneTextureRows.Rows;

// Loaded last, after the models.
inline constexpr TTextureFile LogoTexture = {"logo", "textures\\logo.png", false, -1};

enum class TModelRole : uint8_t { Flagship, Escort, Planet, Back, Warp, Arrow };

struct TModelFile {
    TModelRole Role;
    const char* File;
    // Drawn with its own materials and the skins they name (the ships); the others are drawn
    // with the texture and colour the scene binds.
    bool Skinned;
    float Scale; // applied once loaded; 1 leaves the model as it is
};

// The models, one display list each, in loading order.
inline constexpr TModelFile SceneModels[] = {
    {TModelRole::Flagship, "objects\\ship0.w3d", true, 1},
    {TModelRole::Escort, "objects\\ship1.w3d", true, 1},
    {TModelRole::Planet, "objects\\planet.w3d", false, 1},
    {TModelRole::Back, "objects\\back.w3d", false, 1},
    {TModelRole::Warp, "objects\\warp.w3d", false, 60},
    {TModelRole::Arrow, "objects\\arrow.w3d", false, 100},
};
// Where the skins named by the skinned models' materials are.
inline constexpr const char* SkinFolder = "textures";

// The music module, played from start-up on (the star names file is TGame::DefaultNamesFile).
inline constexpr const char* MusicFile = "sounds\\vorlune.s3m";

// Every file above and the star names file, in the order velmora-check --list prints them: the
// scene textures, the models, the logo, the star names and the music. The ship skins are named
// inside the skinned models and are not among them.
inline constexpr auto AssetFilePaths = [] {
    std::array<const char*, std::size(SceneTextures) + std::size(SceneModels) + 3> paths{};
    size_t n = 0;
    for (const TTextureFile& t : SceneTextures)
        paths[n++] = t.File;
    for (const TModelFile& m : SceneModels)
        paths[n++] = m.File;
    paths[n++] = LogoTexture.File;
    paths[n++] = TGame::DefaultNamesFile;
    paths[n++] = MusicFile;
    return paths;
}();

// The key of the texture drawn on planets of the given type; "" for a type that is none.
constexpr const char* PlanetTextureName(int planetType) {
    return planetType >= 0 && planetType < PlanetTypeCount ? PlanetKinds[planetType].TextureKey : "";
}
