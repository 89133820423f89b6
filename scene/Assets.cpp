// Assets.cpp -- loading the game's textures and models, and laying out the buttons.
#include "scene/SceneForm.h"

#include "engine/extra/ParticleEngine.h"
#include "engine/gl/GLModel.h"
#include "engine/gl/GroupLists.h"
#include "engine/gl/LayerCache.h"
#include "engine/gl/qxGL.h"
#include "game/GameUnit.h"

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
    Textures->AddTexture("glow", "textures\\glow0.png", false);
    Textures->AddTexture("star", "textures\\star.png", false);
    Textures->AddTexture("sun", "textures\\sun.png", true);
    Textures->AddTexture("button", "textures\\button.png", false);
    for (int i = 0; i <= 4; ++i)
        Textures->AddTexture("button" + std::to_string(i), "textures\\button" + std::to_string(i) + ".png",
                             true);
    for (int i = 0; i <= 2; ++i)
        Textures->AddTexture("back" + std::to_string(i), "textures\\back" + std::to_string(i) + ".png",
                             false);
    for (int i = 0; i <= 9; ++i) {
        int32_t index = Textures->AddTexture("planet" + std::to_string(i),
                                             "textures\\pt" + std::to_string(i) + ".jpg", false);
        if (Game) Game->PlanetTypes[i].TextureIndex = index;
    }
    Textures->AddTexture("focus", "textures\\focus.png", true);
    Textures->AddTexture("focus2", "textures\\focus2.png", true);
    Textures->AddTexture("warp", "textures\\warp.png", false);
    Textures->AddTexture("warptarget", "textures\\warptarget.png", false);

    if (Game && Game->ParticleEngine)
        Game->ParticleEngine->AddParticleType(Textures->IndexOf("glow"), 0.5f, -0.03f, -0.001f);

    // One model object serves all six files; a file that fails to load leaves the previous
    // model in place, so its list is compiled from that.
    auto model = std::make_unique<TGLModel>();
    for (int i = 0; i <= 1; ++i) {
        model->LoadFromFile("objects\\ship" + std::to_string(i) + ".w3d");
        float reach = 0;
        for (int32_t v = 0; v < model->VertexCount && v < static_cast<int32_t>(model->Vertices.size()); ++v) {
            const TVector3f& q = model->Vertices[static_cast<size_t>(v)];
            reach = std::max(reach, std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z));
        }
        ShipRadius[i] = reach;
        model->UseColors = false;
        model->LoadTextures("textures");
        model->MakeDisplayList(ShipLists[i]);
        if (!ShipGroups[i]) ShipGroups[i] = std::make_unique<TGroupLists>();
        ShipGroups[i]->Make(*model, reach / 1.5f);
    }
    model->LoadFromFile("objects\\planet.w3d");
    model->UseMaterials = false;
    model->MakeDisplayList(PlanetList);
    model->LoadFromFile("objects\\back.w3d");
    model->UseMaterials = false;
    model->MakeDisplayList(BackList);
    model->LoadFromFile("objects\\warp.w3d");
    model->UseMaterials = false;
    model->Scale(60, 60, 60);
    model->MakeDisplayList(WarpList);
    model->LoadFromFile("objects\\arrow.w3d");
    model->UseMaterials = false;
    model->Scale(100, 100, 100);
    model->MakeDisplayList(ArrowList);
    model.reset();

    Textures->AddTexture("logo", "textures\\logo.png", false);
}

void TSceneForm::SetupButtons() {
    const int W = ClientWidth(), H = ClientHeight();
    HoverButton = -1;
    ButtonSize = H / 10;
    for (int i = 0; i <= 4; ++i) {
        THudButton& b = Buttons[i];
        b.Texture = Textures->IndexOf("button" + std::to_string(i));
        b.Enabled = true;
        b.Visible = true;
        b.Highlight = 0;
        // nearbyint rounds half to even under the default rounding mode.
        b.X = static_cast<int32_t>(std::nearbyint(W / 2 + (i - 2.5) * ButtonSize * 1.1));
        b.Y = H - (ButtonSize * 3) / 2;
    }
    Buttons[0].Enabled = false;
    Buttons[1].Visible = false;
    Buttons[2].Enabled = false;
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
