// A steady crowded frame takes nothing from the heap: the particle pool, the ships in view and
// every drawing buffer keep their storage from frame to frame. Its own program, because it
// replaces the global operator new to count every allocation.
#include "engine/extra/ParticleEngine.h"
#include "engine/gl/qxGL.h"
#include "game/GameUnit.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/CountingNew.h"
#include "tests/support/Scenes.h"

TEST_F(SceneTest, SteadyCrowdedFramesDoNotAllocate) {
    // A thousand fleet ships held at their places around the flagship in a 64 x 48 window (the
    // frame's work without its fill): from the scene's first frame on, every frame emits, draws
    // and retires the same trails.
    TSceneRun run(*FindScene("crowd1000"), TWindowSize::Small);
    ASSERT_TRUE(run.Started()) << LastErrorText();
    ASSERT_EQ(run.Crowd().Size(), 1000u);
    const int particles = Game->ParticleEngine->ParticleCount;
    const long before = NewCount().Calls;
    CountNew(true);
    for (int i = 0; i < 100; ++i)
        run.Draw();
    CountNew(false);
    EXPECT_EQ(NewCount().Calls - before, 0) << CountedStacks();
    EXPECT_GT(particles, 50000) << "the trails are not in the frame";
    EXPECT_GT(run.Form().ShipsInView.size(), 100u);
}
