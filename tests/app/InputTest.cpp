// The main form's input handlers: camera, wheel, keys, buttons and fleet orders.
#include "tests/support/AppTestSupport.h"
#include "tests/support/SystemFacts.h"

#include "tests/support/GLTestSupport.h"
#include "game/GameUnit.h"

TEST_F(AppTest, WindowIsFourThirdsOfEightyPercentOfTheScreen) {
    // Integer division truncates at both steps: 1024 * 4 / 5 gives 819, then 819 * 4 / 3 gives
    // 1092. Only the screen height varies here, as the width follows from the window's height.
    const struct { int screenH, w, h; } cases[] = {{1080, 1152, 864}, {1024, 1092, 819}};
    for (const auto& c : cases) {
        SetScreenSizeForTesting(1920, c.screenH);
        TForm1 form;
        // Starts from a size no case expects, so the sizes checked below must come from
        // FormCreate.
        form.SetClientSize(1, 1);
        form.FormCreate();
        EXPECT_EQ(form.ClientWidth(), c.w);
        EXPECT_EQ(form.ClientHeight(), c.h);
        form.Close();
    }
    // The test screen size outlives each form, so it is put back for the tests that follow.
    SetScreenSizeForTesting(0, 0);
}

// The page reports the screen on which the window comes out its canvas's size in device pixels.
TEST_F(AppTest, AScreenSpanShowingAWindowGivesTheWindowThatSize) {
    for (const int h : {1, 758, 1515, 1516, 2161}) {
        SetScreenSizeForTesting(ScreenSpanShowing((h * 4) / 3), ScreenSpanShowing(h));
        TForm1 form;
        form.SetClientSize(1, 1);
        form.FormCreate();
        EXPECT_EQ(form.ClientHeight(), h);
        EXPECT_EQ(form.ClientWidth(), (h * 4) / 3) << h;
        form.Close();
    }
    SetScreenSizeForTesting(0, 0);
}

TEST_F(AppTest, ButtonLayoutFor1024x768) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Form->SetClientSize(1024, 768);
    Form->SetupButtons();
    EXPECT_EQ(Form->ButtonSize, 76);
    const int xs[5] = {303, 387, 470, 554, 637};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Form->Buttons[i].X, xs[i]) << i;
        EXPECT_EQ(Form->Buttons[i].Y, 654) << i;
    }
}

TEST_F(AppTest, WheelDragAndKeys) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    bool handled = false;
    for (int i = 0; i < 50; ++i)
        Form->FormMouseWheel(0, 120, 0, 0, handled);
    EXPECT_EQ(Game->CamDistTarget, 2);
    for (int i = 0; i < 50; ++i)
        Form->FormMouseWheel(0, -120, 0, 0, handled);
    EXPECT_EQ(Game->CamDistTarget, 25);
    Form->FormMouseWheel(0, 0, 0, 0, handled);
    EXPECT_EQ(Game->CamDistTarget, 25);

    // Drag 100 px right and 200 px down from (10, 10) in the 3D view.
    Game->CamYawTarget = 0;
    Game->CamPitchTarget = 0;
    MoveMouse(10, 10);
    Form->FormMouseDown(TMouseButton::mbRight, 0, 10, 10);
    EXPECT_EQ(Form->DragMode, DragOther);
    MoveMouse(110, 210);
    EXPECT_FLOAT_EQ(Game->CamYawTarget, 60);
    EXPECT_FLOAT_EQ(Game->CamPitchTarget, 90);
    MoveMouse(10, 210); // 60 - 60 = 0
    MoveMouse(0, 210);  // -6 wraps to 354
    EXPECT_FLOAT_EQ(Game->CamYawTarget, 354);
    Form->FormMouseUp(TMouseButton::mbRight, 0, 0, 210);
    EXPECT_EQ(Form->DragMode, DragNone);

    // A drag in map mode leaves the camera alone.
    Form->MapMode = true;
    Form->FormMouseDown(TMouseButton::mbLeft, 0, 0, 0);
    Form->DragMode = DragLeft;
    MoveMouse(300, 300);
    EXPECT_FLOAT_EQ(Game->CamYawTarget, 354);
    Form->MapMode = false;

    uint16_t w = KeyW, big = 300;
    Form->FormKeyDown(w, 0);
    EXPECT_TRUE(Keys[KeyW]);
    Form->FormKeyUp(w, 0);
    EXPECT_FALSE(Keys[KeyW]);
    Form->FormKeyDown(big, 0); // ignored, no crash
}

TEST_F(AppTest, HoverHighlightsAndFades) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    MoveMouse(ButtonCentreX(MapButton), ButtonCentreY(MapButton));
    EXPECT_EQ(Form->HoverButton, MapButton);
    EXPECT_EQ(Form->HoverKind, HoverOnButton);
    EXPECT_EQ(Form->Buttons[MapButton].Highlight, 255);
    // Disabled buttons are not hovered.
    MoveMouse(ButtonCentreX(SendFleetButton), ButtonCentreY(SendFleetButton));
    EXPECT_EQ(Form->HoverButton, -1);
    Form->FadeButtons();
    EXPECT_EQ(Form->Buttons[MapButton].Highlight, 245);
}

TEST_F(AppTest, FleetOrders) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    TPlayer& human = Game->Players[0];
    // No destination: nothing happens, nothing is logged.
    Form->HoverKind = HoverOnButton;
    Form->HoverButton = SendFleetButton;
    Form->FormMouseDown(TMouseButton::mbLeft, 0, 0, 0);
    EXPECT_TRUE(MessageLog.empty());

    // To the explored home system: named; only fleet members warp.
    ASSERT_TRUE(PlayerShip);
    const TSectorCoord home = PlayerShip->Sector;
    human.DestSector = home;
    human.DestPos = TVector2f{40000, 40000};
    human.InCombat = true;
    Form->HoverKind = HoverOnButton;
    Form->HoverButton = SendFleetButton;
    Form->FormMouseDown(TMouseButton::mbLeft, 0, 0, 0);
    EXPECT_FALSE(human.InCombat);
    ASSERT_EQ(MessageLog.size(), 5u);
    EXPECT_EQ(MessageLog.back(), "Sending fleet to " + Game->Sectors[home.X][home.Y].Name);
    for (int i = 0; i < human.ShipCount; ++i)
        EXPECT_EQ(human.Ships[i]->WarpState > 0, human.Ships[i]->FleetMember) << i;

    // To an unexplored system.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            if (Game->Sectors[x][y].Color && !Game->Sectors[x][y].Explored)
                human.DestSector = SectorCoord(x, y);
    ASSERT_FALSE(human.DestSector == home);
    Form->HoverKind = HoverOnButton;
    Form->HoverButton = SendFleetButton;
    Form->FormMouseDown(TMouseButton::mbLeft, 0, 0, 0);
    EXPECT_EQ(MessageLog.back(), "Sending fleet to unknown system");

    // The attack button turns combat mode on.
    Form->HoverKind = HoverOnButton;
    Form->HoverButton = AttackButton;
    Form->FormMouseDown(TMouseButton::mbLeft, 0, 0, 0);
    EXPECT_TRUE(human.InCombat);
}

namespace {
void SendKey(TForm1& form, uint32_t type, SDL_Scancode place, SDL_Keycode key, uint16_t mod = 0,
             bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = form.WindowID();
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = place;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    form.HandleEvent(e);
    // The window's own events (its size changes) follow, as the message loop would hand them on.
    while (SDL_PollEvent(&e))
        form.HandleEvent(e);
}
} // namespace

TEST_F(AppTest, AHeldKeyActsOnceAndStaysDown) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    // M held: the first down opens the map, SDL's repeats leave it open, the next press closes it.
    SendKey(*Form, SDL_KEYDOWN, SDL_SCANCODE_M, SDLK_m);
    for (int i = 0; i < 31; ++i) // an even number of downs in all
        SendKey(*Form, SDL_KEYDOWN, SDL_SCANCODE_M, SDLK_m, 0, true);
    EXPECT_TRUE(Form->MapMode);
    SendKey(*Form, SDL_KEYUP, SDL_SCANCODE_M, SDLK_m);
    SendKey(*Form, SDL_KEYDOWN, SDL_SCANCODE_M, SDLK_m);
    EXPECT_FALSE(Form->MapMode);
    SendKey(*Form, SDL_KEYUP, SDL_SCANCODE_M, SDLK_m);
    // A held flight key stays down through its repeats; on a French keyboard it is Z.
    SendKey(*Form, SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_z);
    SendKey(*Form, SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_z, 0, true);
    EXPECT_TRUE(Keys[KeyW]);
    SendKey(*Form, SDL_KEYUP, SDL_SCANCODE_W, SDLK_z);
    EXPECT_FALSE(Keys[KeyW]);
}

TEST_F(AppTest, F11AndAltEnterSwitchFullscreenWithButtonsAndViewForTheScreen) {
    TGLRecorder rec;
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Form->Show(); // SDL makes only a shown window fullscreen
    SDL_Rect screen;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0) << SDL_GetError();
    const int w = Form->ClientWidth(), h = Form->ClientHeight();
    const struct {
        const char* Name;
        SDL_Scancode Place;
        SDL_Keycode Key;
        uint16_t Mod;
    } keys[] = {{"F11", SDL_SCANCODE_F11, SDLK_F11, 0},
                {"Alt+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.Name);
        SendKey(*Form, SDL_KEYDOWN, k.Place, k.Key, k.Mod);
        SendKey(*Form, SDL_KEYDOWN, k.Place, k.Key, k.Mod, true); // held: no switch back
        SendKey(*Form, SDL_KEYUP, k.Place, k.Key, k.Mod);
        EXPECT_TRUE(Form->FullScreen());
        ASSERT_EQ(Form->ClientWidth(), screen.w);
        ASSERT_EQ(Form->ClientHeight(), screen.h);
        // The view, the projection and the buttons follow the screen.
        EXPECT_EQ(rec.Only("glViewport").back().Args,
                  (std::vector<double>{0, 0, double(screen.w), double(screen.h)}));
        EXPECT_NEAR(rec.Only("gluPerspective").back().Args[1], double(screen.w) / screen.h, 1e-6);
        EXPECT_EQ(Form->ButtonSize, screen.h / 10);
        // A click at the map button's place there opens the map, and another closes it.
        Click(ButtonCentreX(MapButton), ButtonCentreY(MapButton));
        EXPECT_TRUE(Form->MapMode);
        Click(ButtonCentreX(MapButton), ButtonCentreY(MapButton));
        EXPECT_FALSE(Form->MapMode);

        SendKey(*Form, SDL_KEYDOWN, k.Place, k.Key, k.Mod);
        SendKey(*Form, SDL_KEYUP, k.Place, k.Key, k.Mod);
        EXPECT_FALSE(Form->FullScreen());
        EXPECT_EQ(Form->ClientWidth(), w);
        EXPECT_EQ(Form->ClientHeight(), h);
        EXPECT_EQ(Form->ButtonSize, h / 10);
    }
    // Enter alone is no fullscreen key.
    SendKey(*Form, SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN);
    EXPECT_FALSE(Form->FullScreen());
    Form->Close();
    Form.reset();
}

// Back from fullscreen, a window manager that had not yet given its frame's size again puts the
// frame at the old place and moves the client area by the frame: the first move after the switch
// puts the window back where it was, once; a later move (the player's) stays.
TEST_F(AppTest, BackFromFullscreenAWindowPlacedByItsFrameIsPlacedAgainOnce) {
    if (!WindowPlaceIsTheLastAsked) GTEST_SKIP() << "the system reports a window's place a move later";
    TGLRecorder rec;
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Form->Show();
    SDL_Window* window = Form->Handle();
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    for (int i = 0; i < 2; ++i) {
        SendKey(*Form, SDL_KEYDOWN, SDL_SCANCODE_F11, SDLK_F11);
        SendKey(*Form, SDL_KEYUP, SDL_SCANCODE_F11, SDLK_F11);
    }
    ASSERT_FALSE(Form->FullScreen());
    auto moved = [&](int toX, int toY) {
        SDL_SetWindowPosition(window, toX, toY);
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(window);
        e.window.event = SDL_WINDOWEVENT_MOVED;
        e.window.data1 = toX;
        e.window.data2 = toY;
        Form->HandleEvent(e);
    };
    int nowX = 0, nowY = 0;
    moved(x + 1, y + 20);
    SDL_GetWindowPosition(window, &nowX, &nowY);
    EXPECT_EQ(nowX, x);
    EXPECT_EQ(nowY, y);
    moved(x + 50, y + 40);
    SDL_GetWindowPosition(window, &nowX, &nowY);
    EXPECT_EQ(nowX, x + 50);
    EXPECT_EQ(nowY, y + 40);
    Form->Close();
    Form.reset();
}
