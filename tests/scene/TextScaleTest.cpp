// Text on large screens: above a client height of 864 the overlay text, its placements and the
// map's names grow with the height, sharp, from fonts made at their drawn size; at and below 864
// they are drawn as ever. Measured on the pixels of the overlay drawn alone, and pictured at
// 2304 x 1728 (the window on a 3840 x 2160 screen) for docs/dev.
#include "tests/support/AppTestSupport.h"

#include "engine/gl/qxGL.h"
#include "game/GameUnit.h"
#include "platform/window/Screen.h"
#include "scene/HudLayout.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/Scenes.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// A row band of lit pixels: rows [Top, Bottom).
struct TBand {
    int Top, Bottom;
    int Height() const { return Bottom - Top; }
};

class TextScaleTest : public SceneTest {
  protected:
    // The form for a screen of that size, the logo over, a nearest planet shown, a full log and
    // a sector name of capital letters only (its lit rows are its cap height).
    void MakeForm(int screenWidth, int screenHeight) {
        SetScreenSizeForTesting(screenWidth, screenHeight);
        CreateForm();
        ASSERT_TRUE(Messages.empty()) << Messages.front();
        ASSERT_TRUE(PlayerShip);
        SkipIntro();
        Game->Sectors[PlayerShip->Sector.X][PlayerShip->Sector.Y].Name = "HEXTOR";
        for (int i = 0; i < 5; ++i)
            Game->AddMessage("HULL BREACH " + std::to_string(i));
        Frames(1);
    }
    // The overlay text alone on black, as the frame draws it; the client area's pixels.
    std::vector<uint8_t> OverlayAlone(const TPlanet* nearest) {
        Engine->Clear(true, true);
        Engine->Enable2D(true);
        Engine->SetColor(1.0f, 1.0f, 1.0f);
        Engine->SetFont(0);
        Form->DrawOverlayText(nearest);
        Engine->Disable2D();
        GL.glFinish();
        return Screen();
    }
    // The runs of rows with a pixel brighter than threshold (0..255) in columns [x0, x1) and
    // rows [y0, y1).
    std::vector<TBand> Bands(const std::vector<uint8_t>& rgb, int x0, int x1, int y0, int y1,
                             int threshold = 128) const {
        const int w = Form->ClientWidth();
        std::vector<TBand> bands;
        bool inside = false;
        for (int y = y0; y <= y1; ++y) {
            bool lit = false;
            for (int x = x0; x < x1 && y < y1 && !lit; ++x) {
                const uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
                lit = p[0] + p[1] + p[2] > 3 * threshold;
            }
            if (lit && !inside) bands.push_back({y, y});
            if (!lit && inside) bands.back().Bottom = y;
            inside = lit;
        }
        return bands;
    }
};

struct TSizes {
    int ClientHeight;
    float Scale;
    int NameHeight;                // the sector name's cap height
    std::vector<TBand> Panel, Log; // the planet panel's five lines, the log's five lines
    int NewestHeight;              // the newest log line's cap height (the older ones fade)
};

// Twice, to within a tenth: hinting rounds the small face's heights to whole pixels (the
// capitals of the 12-pixel face are 9 high where its design says 8.6), and its magnified copies
// keep that; a face made at twice the size follows its design more closely.
void ExpectTwice(int large, int small, const char* what) {
    EXPECT_NEAR(large, 2 * small, 0.1 * 2 * small) << what;
}

} // namespace

TEST_F(TextScaleTest, OverlayTextGrowsWithTheClientHeightAbove864) {
    // Screens whose windows are 600, 864 and 1728 pixels high.
    const std::pair<int, int> screens[] = {{1000, 750}, {1920, 1080}, {3840, 2160}};
    std::vector<TSizes> sizes;
    for (auto [w, h] : screens) {
        MakeForm(w, h);
        ASSERT_FALSE(HasFatalFailure());
        const TPlanet* nearest = &Game->Sectors[PlayerShip->Sector.X][PlayerShip->Sector.Y].Planets[0];
        const int textures = Textures->Count;
        const std::vector<uint8_t> rgb = OverlayAlone(nearest);
        const float s = Form->TextScale();
        const int W = Form->ClientWidth(), H = Form->ClientHeight();
        if (H <= TextScaleFrom) {
            EXPECT_EQ(Textures->Count, textures) << H << ": no other font is made";
        }
        // The name from W - 200 s at 20 s, the panel below it to 140 s, the log from (40 s, 200 s).
        const auto px = [s](float v) { return static_cast<int>(v * s); };
        const std::vector<TBand> name = Bands(rgb, W - px(200), W, 0, px(50));
        const std::vector<TBand> panel = Bands(rgb, W - px(200), W, px(55), px(145));
        // The log's lines fade, the oldest to a fifth: any lit pixel counts.
        const std::vector<TBand> log = Bands(rgb, 0, px(400), px(190), H / 2, 20);
        const std::vector<TBand> newest = Bands(rgb, 0, px(400), px(190), H / 2);
        ASSERT_FALSE(newest.empty()) << H;
        ASSERT_EQ(name.size(), 1u) << H;
        // Five separate lines each: nothing overlaps.
        ASSERT_EQ(panel.size(), 5u) << H;
        ASSERT_EQ(log.size(), 5u) << H;
        sizes.push_back({H, s, name[0].Height(), panel, log, newest.back().Height()});
        Form->Close();
        Form.reset();
        ResetForRun();
    }
    const TSizes &small = sizes[0], &at864 = sizes[1], &at1728 = sizes[2];
    EXPECT_EQ(at864.Scale, 1.0f);
    EXPECT_EQ(at1728.Scale, 2.0f);
    // Up to 864 the text keeps its size (and its place from the top left) ...
    EXPECT_EQ(small.NameHeight, at864.NameHeight);
    EXPECT_EQ(small.NewestHeight, at864.NewestHeight);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(small.Log[i].Top, at864.Log[i].Top);
        EXPECT_EQ(small.Panel[i].Height(), at864.Panel[i].Height());
    }
    // ... and at 1728 it is twice as tall and twice as far down.
    ExpectTwice(at1728.NameHeight, at864.NameHeight, "name");
    ExpectTwice(at1728.NewestHeight, at864.NewestHeight, "newest log line");
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(at1728.Log[i].Top, 2 * at864.Log[i].Top, 3) << i;
        ExpectTwice(at1728.Panel[i].Height(), at864.Panel[i].Height(), "panel");
        EXPECT_NEAR(at1728.Panel[i].Top, 2 * at864.Panel[i].Top, 3) << i;
    }
}

TEST_F(TextScaleTest, HudAt2304x1728) {
    MakeForm(3840, 2160);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(Form->ClientHeight(), 1728);
    // A hostile escort in front of the flagship, locked on, so that the notice shows.
    TShip* enemy = Game->AddShip(1, TVector2f{PlayerShip->Position.x + 30, PlayerShip->Position.y + 10},
                                 PlayerShip->Sector);
    ASSERT_TRUE(enemy);
    PlayerShip->Target = enemy;
    Frames(1);
    const std::string dir = PathPictureFolder(VELMORA_TEST_PICTURES);
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(WritePNG(dir + "/hud-4k.png", Form->ClientWidth(), Form->ClientHeight(), Screen()));
    // The galaxy map's names, for a look (build/screenshots).
    KeyDown(KeyM);
    KeyUp(KeyM);
    Click(10, 10, TMouseButton::mbRight); // out to the galaxy overview
    Frames(2);
    SaveShot("map-4k");
    EXPECT_EQ(Engine->RenderSettings->Level, 0);
}
