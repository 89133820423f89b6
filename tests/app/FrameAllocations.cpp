// A steady crowded frame takes nothing from the heap: the particle pool, the ships in view and
// every drawing buffer keep their storage from frame to frame. Its own program, because it
// replaces the global operator new to count every allocation.
#include "AppTestSupport.h"

#include "engine/extra/ParticleEngine.h"
#include "engine/gl/qxGL.h"
#include "game/GameUnit.h"

#include <cstdlib>
#include <new>

namespace {
bool Counting = false;
long Allocations = 0;
} // namespace

// Not inlined: the compiler would otherwise see malloc's memory given to free through new and
// delete and warn of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (Counting) ++Allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    return ::operator new(size);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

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
    Allocations = 0;
    Counting = true;
    for (int i = 0; i < 100; ++i)
        frame();
    Counting = false;
    EXPECT_EQ(Allocations, 0);
    EXPECT_GT(particles, 50000) << "the trails are not in the frame";
    EXPECT_GT(Form->ShipsInView.size(), 100u);
}
