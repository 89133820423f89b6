// Assets.cpp -- loading the game's textures and models into the engine and the form's lists.
#include "scene/SceneForm.h"

#include "engine/extra/ParticleEngine.h"
#include "engine/gl/GLModel.h"
#include "engine/gl/GroupLists.h"
#include "engine/gl/LayerCache.h"
#include "engine/gl/qxGL.h"
#include "game/GameUnit.h"
#include "scene/AssetFiles.h"
#include "scene/AssetOrder.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>

namespace {

// The ship models are the skinned ones; their roles index the form's ShipRadius and ShipGroups.
constexpr int ShipModelOf(TModelRole role) {
    return role == TModelRole::Flagship ? FlagshipModel : role == TModelRole::Escort ? EscortModel : -1;
}
static_assert(std::all_of(std::begin(SceneModels), std::end(SceneModels),
                          [](const TModelFile& m) { return m.Skinned == (ShipModelOf(m.Role) >= 0); }),
              "exactly the ship models are skinned");

// The list a model of the given role compiles into.
std::unique_ptr<TDisplayList>& ListOf(TSceneForm& form, TModelRole role) {
    switch (role) {
    case TModelRole::Flagship:
        return form.ShipLists[FlagshipModel];
    case TModelRole::Escort:
        return form.ShipLists[EscortModel];
    case TModelRole::Planet:
        return form.PlanetList;
    case TModelRole::Back:
        return form.BackList;
    case TModelRole::Warp:
        return form.WarpList;
    case TModelRole::Arrow:
        return form.ArrowList;
    }
    return form.ArrowList; // not reached: the switch names every role
}

// How far the model reaches from its origin.
float Reach(const TGLModel& model) {
    float reach = 0;
    for (int32_t v = 0; v < model.VertexCount && v < static_cast<int32_t>(model.Vertices.size()); ++v) {
        const TVector3f& q = model.Vertices[static_cast<size_t>(v)];
        reach = std::max(reach, std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z));
    }
    return reach;
}

} // namespace

void TSceneForm::LoadAssets() {
    // Textures loaded again may show other pixels under the same names.
    if (SkyCache) SkyCache->Invalidate();
    Textures->Options = 0;
    const auto loadTextures = [](std::span<const TTextureFile> files) {
        for (const TTextureFile& t : files) {
            const int32_t index = Textures->AddTexture(t.Name, t.File, t.Alpha);
            if (t.PlanetType >= 0 && Game) Game->PlanetTypes[t.PlanetType].TextureIndex = index;
        }
        return true;
    };
    // One model object serves all six files; a file that fails to load leaves the previous
    // model in place, so its list is compiled from that. The object goes before the logo loads.
    const auto loadModels = [this](std::span<const TModelFile> files) {
        auto model = std::make_unique<TGLModel>();
        for (const TModelFile& m : files) {
            model->LoadFromFile(m.File);
            const int ship = ShipModelOf(m.Role);
            if (m.Skinned) {
                ShipRadius[static_cast<size_t>(ship)] = Reach(*model);
                model->UseColors = false;
                model->LoadTextures(SkinFolder);
            } else {
                model->UseMaterials = false;
                if (m.Scale != 1) model->Scale(m.Scale, m.Scale, m.Scale);
            }
            model->MakeDisplayList(ListOf(*this, m.Role));
            if (m.Skinned) {
                std::unique_ptr<TGroupLists>& groups = ShipGroups[static_cast<size_t>(ship)];
                if (!groups) groups = std::make_unique<TGroupLists>();
                groups->Make(*model, ShipRadius[static_cast<size_t>(ship)] / 1.5f);
            }
        }
        return true;
    };
    LoadInAssetOrder(loadTextures, loadModels); // never stops early: both steps go on past a failure
    // The trail particles' type, with its glow texture loaded above.
    if (Game && Game->ParticleEngine)
        Game->ParticleEngine->AddParticleType(Textures->IndexOf("glow"), 0.5f, -0.03f, -0.001f);
}
