// A steady crowded frame takes nothing from the heap: the particle pool, the ships in view and
// every drawing buffer keep their storage from frame to frame. Its own program, because it
// replaces the global operator new to count every allocation.
#include "AppTestSupport.h"

#include "engine/extra/ParticleEngine.h"
#include "engine/gl/qxGL.h"
#include "game/GameUnit.h"
#include "tests/support/CountingNew.h"

TEST_F(AppTest, SteadyCrowdedFramesDoNotAllocate) {
    SetScreenSizeForTesting(80, 60); // a 64 x 48 window: the frame's work without its fill
    CreateForm();
    SkipIntro();
    ASSERT_TRUE(PlayerShip);
    // A thousand fleet ships held at their places in a block around the flagship: each frame
    // they turn towards their places in the formation and fire their engines, so once they all
    // face that way every frame emits, draws and retires the same trails.
    struct TPlace {
        TShip* Ship;
        TVector2f At;
    };
    std::vector<TPlace> places;
    for (int k = 0; k < 1000; ++k) {
        const TVector2f at{PlayerShip->Position.x + (k % 25) * 1.5f - 18,
                           PlayerShip->Position.y + (k / 25) * 1.5f - 15};
        TShip* s = Game->AddShip(0, at, PlayerShip->Sector);
        ASSERT_NE(s, nullptr);
        s->FleetMember = true;
        places.push_back(TPlace{s, at});
    }
    auto frame = [&] {
        for (const TPlace& p : places) {
            p.Ship->Position = p.At;
            p.Ship->Velocity = TVector2f{};
        }
        Frames(1);
        Engine->Flip();
    };
    for (int i = 0; i < 150; ++i)
        frame();
    const int particles = Game->ParticleEngine->ParticleCount;
    const long before = NewCount().Calls;
    CountNew(true);
    for (int i = 0; i < 100; ++i)
        frame();
    CountNew(false);
    EXPECT_EQ(NewCount().Calls - before, 0);
    EXPECT_GT(particles, 50000) << "the trails are not in the frame";
    EXPECT_GT(Form->ShipsInView.size(), 100u);
}
