// One star name of ten million characters: kept whole as read, drawn in the overlay and on the
// galaxy map only as far as the window shows it.
#include "tests/support/AppTestSupport.h"

#include "engine/gl/recorder/GLRecorder.h"
#include "engine/gl/qxGL.h"
#include "game/GameUnit.h"

#include <fstream>
#include <utility>

TEST_F(SceneTest, HugeStarNameIsKeptAndDrawnToTheWindowEdge) {
    // NOLINTNEXTLINE(bugprone-string-constructor): a name far past any window is the point
    const std::string huge(10'000'000, 'W');
    {
        // 21 names: a galaxy has at least 21 systems, so every name is used.
        std::ofstream names("data/StarNames.txt", std::ios::trunc);
        for (int i = 0; i < 20; ++i)
            names << "Star " << i << "\n";
        names << huge << "\n";
    }
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(Messages.empty()) << Messages.front();
    ASSERT_TRUE(PlayerShip);
    TSector* longNamed = nullptr;
    for (auto& column : Game->Sectors)
        for (TSector& s : column)
            if (s.Name.size() > 1000) longNamed = &s;
    ASSERT_TRUE(longNamed) << "the long name did not make it into the galaxy";
    EXPECT_EQ(longNamed->Name, huge);
    // The flagship's sector takes the long name, so the overlay and the map label show it.
    TSector& home = Game->Sectors[PlayerShip->Sector.X][PlayerShip->Sector.Y];
    std::swap(home.Name, longNamed->Name);

    SkipIntro();
    Frames(2);
    const int W = Form->ClientWidth();
    std::vector<uint8_t> rgb = Screen();
    SaveShot("long-name");
    // The name runs from W - 200 to the right edge.
    EXPECT_GT(Brightness(rgb, W - 200, 20, W - 100, 50), 20.0);
    EXPECT_GT(Brightness(rgb, W - 20, 20, W, 50), 20.0);

    // The map overview centres the label on its star; one far wider than the window is drawn
    // as if it were one window wide.
    KeyDown(KeyM);
    KeyUp(KeyM);
    Click(10, 10, TMouseButton::mbRight);
    Frames(2);
    SaveShot("long-name-map");
    EXPECT_EQ(Engine->RenderSettings->Level, 0);
}
