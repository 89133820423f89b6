// A crowded frame through the recording GL: its matrices are those of a drawn frame, so it
// leaves out and draws the same ships.
#include "engine/gl/DisplayList.h"
#include "engine/gl/GroupLists.h"
#include "engine/gl/qxGL.h"
#include "game/GameUnit.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/RecordedFrames.h"
#include "tests/support/Scenes.h"

#include <algorithm>

TEST_F(SceneTest, RecordedCrowdedFrameDrawsTheShipsInView) {
    // A thousand ships in a block around the flagship, many of them outside the view.
    TSceneRun run(*FindScene("crowd1000"));
    ASSERT_TRUE(run.Started()) << LastErrorText();
    ASSERT_EQ(run.Crowd().Size(), 1000u);
    TForm1& form = run.Form();
    run.Hold();
    form.DrawScene();
    const size_t drawn = form.ShipsInView.size();
    // Every ship is drawn as one display list per face group of its model.
    size_t groupDraws = 0;
    for (const TSceneForm::TShipInView& v : form.ShipsInView)
        groupDraws += static_cast<size_t>(form.ShipGroups[ShipModel(v.Ship->ShipClass)]->GroupCount());

    int recorded = 0;
    {
        TRecordedFrames frames(form);
        form.DrawScene();
        const std::vector<double> scenery = {double(form.BackList->ListId), double(form.PlanetList->ListId),
                                             double(form.WarpList->ListId), double(form.ArrowList->ListId)};
        for (const TGLCall& c : frames.Rec().Only("glCallList"))
            recorded += std::find(scenery.begin(), scenery.end(), c.Args[0]) == scenery.end();
    }
    EXPECT_GT(drawn, 100u);
    EXPECT_LT(drawn, 900u);
    // The recorder multiplies its matrices with MatrixProduct, in the order of sums a GL's own
    // matrix code keeps, and here matches the drawn frame exactly; a driver whose matrix code
    // rounds otherwise may put a ship on the edge of the view the other way in a galaxy far
    // from the origin.
    EXPECT_NEAR(recorded, static_cast<double>(groupDraws), 0.01 * groupDraws);
    EXPECT_EQ(Engine->RenderSettings->Level, 0);
}
