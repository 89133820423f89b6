// SceneForm.cpp -- the drawing half of the main form: its making, and the freeing of the
// compiled models and the sky cache it holds.
#include "scene/SceneForm.h"

#include "engine/gl/DisplayList.h"
#include "engine/gl/GroupLists.h"
#include "engine/gl/LayerCache.h"

TSceneForm::TSceneForm(const std::string& caption, int clientWidth, int clientHeight, TWindowFlags extraFlags)
    : TForm(caption, clientWidth, clientHeight, extraFlags) {}

TSceneForm::~TSceneForm() = default;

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
