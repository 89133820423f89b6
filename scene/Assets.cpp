// Assets.cpp -- loading the game's textures and models, and laying out the buttons.
#include "scene/SceneForm.h"

#include "engine/extra/ParticleEngine.h"
#include "engine/gl/GLModel.h"
#include "engine/gl/GroupLists.h"
#include "engine/gl/LayerCache.h"
#include "engine/gl/qxGL.h"
#include "game/GameUnit.h"
#include "scene/AssetFiles.h"

#include <algorithm>
#include <cmath>
#include <string>

TSceneForm::TSceneForm(const std::string& caption, int clientWidth, int clientHeight, TWindowFlags extraFlags)
    : TForm(caption, clientWidth, clientHeight, extraFlags) {}

TSceneForm::~TSceneForm() = default;

void TSceneForm::LoadAssets() {
    // Textures loaded again may show other pixels under the same names.
    if (SkyCache) SkyCache->Invalidate();
    Textures->Options = 0;
    for (const TTextureFile& t : SceneTextures) {
        const int32_t index = Textures->AddTexture(t.Name, t.File, t.Alpha);
        if (t.PlanetType >= 0 && Game) Game->PlanetTypes[t.PlanetType].TextureIndex = index;
    }

    if (Game && Game->ParticleEngine)
        Game->ParticleEngine->AddParticleType(Textures->IndexOf("glow"), 0.5f, -0.03f, -0.001f);

    // One model object serves all six files; a file that fails to load leaves the previous
    // model in place, so its list is compiled from that. The lists in TModelRole order:
    std::unique_ptr<TDisplayList>* const lists[] = {&ShipLists[0], &ShipLists[1], &PlanetList,
                                                    &BackList,     &WarpList,     &ArrowList};
    auto model = std::make_unique<TGLModel>();
    for (const TModelFile& m : SceneModels) {
        model->LoadFromFile(m.File);
        if (m.Skinned) {
            float reach = 0;
            for (int32_t v = 0; v < model->VertexCount && v < static_cast<int32_t>(model->Vertices.size());
                 ++v) {
                const TVector3f& q = model->Vertices[static_cast<size_t>(v)];
                reach = std::max(reach, std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z));
            }
            ShipRadius[static_cast<size_t>(m.Role)] = reach;
            model->UseColors = false;
            model->LoadTextures(SkinFolder);
        } else {
            model->UseMaterials = false;
            if (m.Scale != 1) model->Scale(m.Scale, m.Scale, m.Scale);
        }
        model->MakeDisplayList(*lists[static_cast<size_t>(m.Role)]);
        if (m.Skinned) {
            std::unique_ptr<TGroupLists>& groups = ShipGroups[static_cast<size_t>(m.Role)];
            if (!groups) groups = std::make_unique<TGroupLists>();
            groups->Make(*model, ShipRadius[static_cast<size_t>(m.Role)] / 1.5f);
        }
    }
    model.reset();

    Textures->AddTexture(LogoTexture.Name, LogoTexture.File, LogoTexture.Alpha);
}

void TSceneForm::SetupButtons() {
    const int W = ClientWidth(), H = ClientHeight();
    const int middle = W / 2; // whole pixels
    HoverButton = -1;
    ButtonSize = H / 10;
    for (int i = 0; i <= 4; ++i) {
        THudButton& b = Buttons[i];
        b.Texture = Textures->IndexOf("button" + std::to_string(i));
        b.Enabled = true;
        b.Visible = true;
        b.Highlight = 0;
        // nearbyint rounds half to even under the default rounding mode.
        b.X = static_cast<int32_t>(std::nearbyint(middle + (i - 2.5) * ButtonSize * 1.1));
        b.Y = H - (ButtonSize * 3) / 2;
    }
    Buttons[AttackButton].Enabled = false;
    Buttons[1].Visible = false;
    Buttons[SendFleetButton].Enabled = false;
    Buttons[3].Visible = false;
}

void TSceneForm::FreeDisplayLists() {
    ShipLists[0].reset();
    ShipLists[1].reset();
    ShipGroups[0].reset();
    ShipGroups[1].reset();
    BackList.reset();
    PlanetList.reset();
    WarpList.reset();
    ArrowList.reset();
    SkyCache.reset();
}
