// The sky box from its offscreen copy: after the camera turns the frame shows the turned sky,
// the same picture the scene draws without the copy.
#include "tests/support/AppTestSupport.h"

#include "engine/extra/ParticleEngine.h"
#include "engine/gl/LayerCache.h"
#include "engine/gl/qxGL.h"
#include "game/GameUnit.h"

#include <cstdlib>

namespace {
// Channels that differ by more than tolerance, and the largest difference.
int Differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance, int& largest) {
    int count = 0;
    largest = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const int d = std::abs(int(a[i]) - int(b[i]));
        largest = std::max(largest, d);
        count += d > tolerance;
    }
    return count;
}
} // namespace

TEST_F(SceneTest, CachedSkyFollowsTheCameraAndMatchesTheDrawnSky) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    if (!TLayerCache::Available()) GTEST_SKIP() << "no framebuffer objects on this GL";
    // The game stands still (no tick before the logo has gone), so frames repeat once the
    // trail particles have reached their steady state.
    Form->IntroTime = 1.05f;
    Frames(20);
    const std::vector<uint8_t> before = Screen();

    Game->CamYaw = Game->CamYawTarget = Game->CamYaw + 40;
    // The particles move on with every frame: both frames below start from the same ones, so
    // that the sky is all that differs.
    TParticleEngine& particles = *Game->ParticleEngine;
    const std::vector<TParticle> pool = particles.Particles;
    const int32_t count = particles.ParticleCount, capacity = particles.ParticleCapacity;
    Form->IntroTime = 1.05f; // the logo fades on with every frame
    Frames(1);
    const std::vector<uint8_t> turned = Screen();
    int largest = 0;
    EXPECT_GT(Differences(before, turned, 8, largest), int(before.size() / 20));

    // The same frame with the sky drawn straight into it.
    auto blit = GL.glBlitFramebuffer;
    GL.glBlitFramebuffer = nullptr;
    particles.Particles = pool;
    particles.ParticleCount = count;
    particles.ParticleCapacity = capacity;
    Form->IntroTime = 1.05f;
    Frames(1);
    const std::vector<uint8_t> drawn = Screen();
    GL.glBlitFramebuffer = blit;
    // Software rasterising into the offscreen copy may round a few bright texels differently.
    EXPECT_LT(Differences(turned, drawn, 1, largest), int(turned.size() / 1000));
    EXPECT_LE(largest, 8);
    EXPECT_EQ(Engine->RenderSettings->Level, 0);
}
