// A crowded frame through the recording GL: its matrices are those of a drawn frame, so it
// leaves out and draws the same ships.
#include "AppTestSupport.h"

#include "engine/gl/DisplayList.h"
#include "engine/gl/GLRecorder.h"
#include "engine/gl/GroupLists.h"
#include "engine/gl/qxGL.h"
#include "game/GameUnit.h"

#include <algorithm>

TEST_F(AppTest, RecordedCrowdedFrameDrawsTheShipsInView) {
    CreateFormOnStillClock();
    SkipIntro();
    ASSERT_TRUE(PlayerShip);
    // A thousand ships in a block around the flagship, many of them outside the view.
    for (int k = 0; k < 1000; ++k)
        Game->AddShip(0,
                      TVector2f{PlayerShip->Position.x + (k % 25) * 1.5f - 18,
                                PlayerShip->Position.y + (k / 25) * 1.5f - 15},
                      PlayerShip->Sector);
    Form->DrawScene();
    const size_t drawn = Form->ShipsInView.size();
    // Every ship is drawn as one display list per face group of its model.
    size_t groupDraws = 0;
    for (const TSceneForm::TShipInView& v : Form->ShipsInView)
        groupDraws += static_cast<size_t>(Form->ShipGroups[v.Ship->ShipClass == 0 ? 0 : 1]->GroupCount());

    int recorded = 0;
    {
        TGLRecorder rec;
        Engine->SetView(0, 0, Form->ClientWidth(), Form->ClientHeight());
        Engine->Perspective(false);
        Form->DrawScene();
        const std::vector<double> scenery = {double(Form->BackList->ListId), double(Form->PlanetList->ListId),
                                             double(Form->WarpList->ListId), double(Form->ArrowList->ListId)};
        for (const TGLCall& c : rec.Only("glCallList"))
            recorded += std::find(scenery.begin(), scenery.end(), c.Args[0]) == scenery.end();
    }
    Textures->CurrentTexture = ctAfterCallList;
    EXPECT_GT(drawn, 100u);
    EXPECT_LT(drawn, 900u);
    // The recorder multiplies its matrices in its own order: a ship on the edge of the view
    // may fall the other way in a galaxy far from the origin.
    EXPECT_NEAR(recorded, static_cast<double>(groupDraws), 0.01 * groupDraws);
    EXPECT_EQ(Engine->RenderSettings->Level, 0);
}
