// AssetOrder.h -- the one order the scene's start-up files load in: the scene textures, then the
// models, then the logo. The game's LoadAssets and velmora-check both walk it, so the checker
// meets the files, and their first failure, as the game does.
#pragma once

#include "scene/AssetFiles.h"

#include <span>

// Calls textures(SceneTextures), models(SceneModels), then textures with the logo alone. A call
// that returns false ends the walk, which then returns false.
template <typename Textures, typename Models>
bool LoadInAssetOrder(const Textures& textures, const Models& models) {
    return textures(std::span<const TTextureFile>(SceneTextures)) &&
           models(std::span<const TModelFile>(SceneModels)) &&
           textures(std::span<const TTextureFile>(&LogoTexture, 1));
}
