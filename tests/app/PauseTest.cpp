// The pause (P and Pause) and the minimised window: what stands still, what goes on.
#include "tests/support/AppTestSupport.h"

#include "engine/extra/ParticleEngine.h"
#include "engine/gl/qxGL.h"
#include "game/GameUnit.h"
#include "tests/support/RecordedFrames.h"

#include <SDL.h>

#include <vector>

namespace {
// What a tick changes: every ship's place, heading, velocity and warp, every planet's population.
std::vector<float> GameState(const TGame& g) {
    std::vector<float> state;
    for (const TPlayer& player : g.Players)
        for (const auto& s : player.Ships)
            state.insert(state.end(), {s->Position.x, s->Position.y, s->Heading, s->Velocity.x, s->Velocity.y,
                                       static_cast<float>(s->WarpState), s->WarpProgress});
    for (const auto& column : g.Sectors)
        for (const TSector& sector : column)
            for (const TPlanet& planet : sector.Planets)
                state.push_back(planet.Population);
    return state;
}

class PauseTest : public AppTest {
  protected:
    void Press(uint16_t key) {
        KeyDown(key);
        KeyUp(key);
    }
    // A second of frames by the game's clock: 66 frames of 15 ms, the last one left unswapped.
    void Second() {
        for (int i = 0; i < 66; ++i) {
            Clock->Advance(15);
            Frames(1);
        }
    }
    // Mean brightness of the middle of the last frame, where "PAUSED" goes.
    double Middle() {
        const int W = Form->ClientWidth(), H = Form->ClientHeight();
        return Brightness(Screen(), W / 2 - W / 8, H / 2 - H / 40, W / 2 + W / 8, H / 2 + H / 40);
    }
    void Minimise(bool minimised) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = Form->WindowID();
        e.window.event = minimised ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED;
        Form->HandleEvent(e);
    }
};
} // namespace

TEST_F(PauseTest, PauseFreezesGameAndPictureUntilResumed) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    SkipIntro();
    ASSERT_TRUE(PlayerShip);
    // The camera far back: the flagship small in the middle, the sky around it.
    Game->CamDist = Game->CamDistTarget = 25;
    Frames(1);
    const double unpaused = Middle();
    Press(KeyP);
    ASSERT_TRUE(Form->Paused());
    Frames(1);
    EXPECT_GT(Middle(), unpaused + 20) << "PAUSED is drawn in the middle";
    Press(KeyP);
    Frames(1);
    EXPECT_LT(Middle(), unpaused + 5) << "PAUSED is gone";

    // The flagship under thrust, the mouse on the map button: trails stream behind the ship and
    // the button's ring pulses by the clock, so every frame differs from the last.
    MoveMouse(ButtonCentreX(MapButton), ButtonCentreY(MapButton));
    KeyDown(KeyW);
    Second();
    Press(KeyP);
    Frames(1);
    const std::vector<uint8_t> paused = Screen();
    const std::vector<float> state = GameState(*Game);
    const int particles = Game->ParticleEngine->ParticleCount;
    SaveShot("paused");
    Second();
    EXPECT_TRUE(Screen() == paused) << "the picture changed while paused";
    EXPECT_EQ(GameState(*Game), state) << "the game ticked while paused";
    EXPECT_EQ(Game->ParticleEngine->ParticleCount, particles);

    Press(KeyPause);
    ASSERT_FALSE(Form->Paused());
    Second();
    EXPECT_FALSE(Screen() == paused);
    EXPECT_NE(GameState(*Game), state);
}

TEST_F(PauseTest, PauseHoldsTheLogo) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Frames(100);
    Press(KeyP);
    const float t = Form->IntroTime;
    Frames(1);
    const std::vector<uint8_t> paused = Screen();
    for (int i = 0; i < 5; ++i)
        Second(); // past where the game would start ticking and the logo would be gone
    EXPECT_EQ(Form->IntroTime, t);
    EXPECT_TRUE(Screen() == paused);
    Press(KeyP);
    Frames(1);
    EXPECT_GT(Form->IntroTime, t);
}

TEST_F(PauseTest, AHeldKeyTogglesOnce) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    for (const uint16_t key : {KeyP, KeyPause}) {
        // The first down is a press; the key's repeats arrive as further downs.
        for (int i = 0; i < 10; ++i)
            KeyDown(key);
        EXPECT_TRUE(Form->Paused()) << key;
        KeyUp(key);
        EXPECT_TRUE(Form->Paused()) << key;
        for (int i = 0; i < 10; ++i)
            KeyDown(key);
        KeyUp(key);
        EXPECT_FALSE(Form->Paused()) << key;
    }
}

// While paused the map opens, a destination is chosen and the fleet sent; the ships warp once
// the ticks resume.
TEST_F(PauseTest, MapAndFleetOrdersWorkWhilePaused) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    SkipIntro();
    ASSERT_TRUE(PlayerShip);
    Press(KeyP);
    Press(KeyM);
    EXPECT_TRUE(Form->MapMode);
    ASSERT_TRUE(SectorZoom); // the home system's view
    const int W = Form->ClientWidth(), H = Form->ClientHeight();
    Click(W / 3, H / 3);
    EXPECT_GE(Game->Players[0].DestSector.X, 0);
    Frames(100); // the new destination's marker fades in, even while paused
    const std::vector<uint8_t> map = Screen();
    SaveShot("paused-map");
    Second();
    EXPECT_TRUE(Screen() == map) << "the map's picture changed while paused";

    const std::vector<float> state = GameState(*Game);
    MessageLog.clear();
    Click(ButtonCentreX(SendFleetButton), ButtonCentreY(SendFleetButton));
    ASSERT_FALSE(MessageLog.empty());
    EXPECT_EQ(MessageLog.back().rfind("Sending fleet to ", 0), 0u) << MessageLog.back();
    const std::vector<float> ordered = GameState(*Game);
    EXPECT_NE(ordered, state) << "the order is given at once";
    ASSERT_TRUE(PlayerShip);
    EXPECT_GT(PlayerShip->WarpState, 0);
    Second();
    EXPECT_EQ(GameState(*Game), ordered) << "no ship moved while paused";
    Press(KeyM);
    EXPECT_FALSE(Form->MapMode);
    Press(KeyM);
    Frames(1);
    const double paused = Middle();

    Press(KeyP);
    Frames(10);
    EXPECT_NE(GameState(*Game), ordered) << "the fleet warps once play resumes";
    EXPECT_GT(paused, Middle() + 20) << "PAUSED is drawn over the map";
}

// Minimised, a frame makes no GL call and swaps nothing, and the game goes on; restored, the
// frames are drawn again. Paused and minimised, nothing moves.
TEST_F(PauseTest, MinimisedFramesDrawNothingWhileTheGameGoesOn) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    SkipIntro();
    TRecordedFrames recorded(*Form);
    Minimise(true);
    ASSERT_TRUE(Form->Minimised());
    const std::vector<float> state = GameState(*Game);
    const int32_t swapped = Engine->FrameCount;
    recorded.Rec().Clear();
    for (int i = 0; i < 10; ++i)
        Form->Timer1Timer();
    EXPECT_TRUE(recorded.Rec().Calls.empty()) << recorded.Rec().Calls.front().ToString();
    EXPECT_EQ(Engine->FrameCount, swapped);
    EXPECT_NE(GameState(*Game), state);

    Press(KeyP);
    const std::vector<float> paused = GameState(*Game);
    Form->Timer1Timer();
    EXPECT_EQ(GameState(*Game), paused);
    Press(KeyP);

    Minimise(false);
    EXPECT_FALSE(Form->Minimised());
    Form->Timer1Timer();
    EXPECT_FALSE(recorded.Rec().Calls.empty());
    EXPECT_NE(Engine->FrameCount, swapped);
}

// The window's own events: minimised or hidden until restored, shown or exposed.
TEST_F(PauseTest, WindowEventsSayWhetherTheWindowCanBeSeen) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    EXPECT_FALSE(Form->Minimised()) << "a window made hidden counts as seen";
    const struct {
        SDL_WindowEventID Event;
        bool Minimised;
    } cases[] = {{SDL_WINDOWEVENT_MINIMIZED, true}, {SDL_WINDOWEVENT_RESTORED, false},
                 {SDL_WINDOWEVENT_HIDDEN, true},    {SDL_WINDOWEVENT_SHOWN, false},
                 {SDL_WINDOWEVENT_MINIMIZED, true}, {SDL_WINDOWEVENT_FOCUS_LOST, true},
                 {SDL_WINDOWEVENT_EXPOSED, false},  {SDL_WINDOWEVENT_HIDDEN, true},
                 {SDL_WINDOWEVENT_MAXIMIZED, false}};
    for (const auto& c : cases) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = Form->WindowID();
        e.window.event = static_cast<uint8_t>(c.Event);
        Form->HandleEvent(e);
        EXPECT_EQ(Form->Minimised(), c.Minimised) << int(c.Event);
    }
    // Losing the focus neither pauses nor hides.
    EXPECT_FALSE(Form->Paused());
}
