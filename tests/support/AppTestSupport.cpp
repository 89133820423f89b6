// AppTestSupport.cpp -- the headless main-form harness.
#include "tests/support/AppTestSupport.h"

#include "engine/gl/qxGL.h"
#include "game/GameUnit.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/Scenes.h"

namespace fs = std::filesystem;

void AppTest::SetUp() {
    Clock.emplace(5000);
    ChooseRendererFromEnvironment();
    ResetForRun();
    Messages.clear();
    SetMessageBoxHandler([this](const std::string& text) { Messages.push_back(text); });
    ASSERT_FALSE(Scratch.Path().empty());
    // A folder that does not exist yet: MinGW's std::filesystem takes any two folders of one
    // drive for the same one, and refuses to copy a folder onto an existing one it so matches.
    AssetDir = Scratch.Path() / "assets";
    fs::copy(fs::path(VELMORA_BUILD_DIR) / "assets", AssetDir, fs::copy_options::recursive);
    OldDir = fs::current_path();
    fs::current_path(AssetDir);
}

void AppTest::TearDown() {
    if (Form) Form->Close();
    Form.reset();
    ExpectEveryCallServed();
    SetMessageBoxHandler(nullptr);
    Clock.reset();
    fs::current_path(OldDir);
}

void AppTest::CreateForm() {
    Form = std::make_unique<TForm1>();
    Form->Create();
}

void AppTest::StartGame() {
    CreateForm();
    ASSERT_TRUE(Game && Form->Timer1.Enabled()) << (Messages.empty() ? LastErrorText() : Messages.front());
}

void AppTest::Frames(int n) {
    // The last frame stays in the back buffer, unswapped, for Screen to read.
    for (int i = 0; i < n; ++i) {
        // Frames(3) renders, flips, renders, flips, renders. No flip happens between two separate
        // calls.
        if (i > 0) Engine->Flip();
        Form->RenderFrame();
    }
}

void AppTest::SkipIntro() {
    Form->IntroTime = LogoEnd;
    Frames(1);
}

std::vector<uint8_t> AppTest::Screen() {
    GL.glReadBuffer(GL_BACK);
    return ReadScreen(Form->ClientWidth(), Form->ClientHeight());
}

double AppTest::Brightness(const std::vector<uint8_t>& rgb, int x0, int y0, int x1, int y1) const {
    const int w = Form->ClientWidth();
    double sum = 0;
    long count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Three bytes a pixel, rows unpadded: at width 100 the pixel (2, 1) starts at byte (1
            // * 100 + 2) * 3 = 306. The right and bottom edges are exclusive.
            const uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            sum += (p[0] + p[1] + p[2]) / 3.0;
            ++count;
        }
    // An empty rectangle gives 0 instead of dividing by zero.
    return count ? sum / count : 0;
}

std::string AppTest::SaveShot(const std::string& name) {
    const fs::path dir = PathPictureFolder((fs::path(VELMORA_BUILD_DIR) / "screenshots").string());
    fs::create_directories(dir);
    std::string file = (dir / (name + ".png")).string();
    WritePNG(file, Form->ClientWidth(), Form->ClientHeight(), Screen());
    return file;
}

void AppTest::KeyDown(uint16_t key) {
    Form->FormKeyDown(key, 0);
}
void AppTest::KeyUp(uint16_t key) {
    Form->FormKeyUp(key, 0);
}

void AppTest::MoveMouse(int x, int y) {
    Form->FormMouseMove(0, x, y);
}

void AppTest::Click(int x, int y, TMouseButton button) {
    MoveMouse(x, y);
    // A frame between the move and the press, as in the running game: the map picking of the
    // scene needs one to see the cursor.
    Frames(1);
    Form->FormMouseDown(button, 0, x, y);
    Form->FormMouseUp(button, 0, x, y);
}

int AppTest::ButtonCentreX(int i) const {
    return Form->Buttons[i].X + Form->ButtonSize / 2;
}
int AppTest::ButtonCentreY(int i) const {
    return Form->Buttons[i].Y + Form->ButtonSize / 2;
}
