// AppTestSupport.h -- drives the real main form headless: an asset folder copied from the
// build, SDL's offscreen video and dummy audio, message boxes captured, frames run by hand, the
// engine clock standing still.
#pragma once

#include "app/MainForm.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/StillClock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AppTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the form (FormCreate runs) in the prepared asset folder. The engine clock stands
    // still from SetUp to TearDown: the galaxy, seeded from the clock, is the same in every run,
    // and so is anything drawn from the clock.
    void CreateForm();
    // CreateForm for a test of the running game: a fatal failure, with the first message shown,
    // unless the game started (call it in ASSERT_NO_FATAL_FAILURE).
    void StartGame();
    // Runs n frames; the last one is left unswapped for Screen. SkipIntro ends the logo.
    void Frames(int n);
    void SkipIntro();
    // The last frame's client area as RGB rows, top row first.
    std::vector<uint8_t> Screen();
    // Mean brightness (0..255) of a client rectangle of the last frame.
    double Brightness(const std::vector<uint8_t>& rgb, int x0, int y0, int x1, int y1) const;
    // Writes the last frame to build/screenshots/<name>.png (on the shader path, below its
    // shaders/ folder: PathPictureFolder) and returns the path.
    std::string SaveShot(const std::string& name);
    void KeyDown(uint16_t key);
    void KeyUp(uint16_t key);
    void MoveMouse(int x, int y);
    // Move, one frame, press and release.
    void Click(int x, int y, TMouseButton button = TMouseButton::mbLeft);
    // Window point of the centre of button i.
    int ButtonCentreX(int i) const;
    int ButtonCentreY(int i) const;

    TScratchFolder Scratch{"app-"};
    std::filesystem::path AssetDir; // a private copy of the generated assets, in Scratch
    std::filesystem::path OldDir;
    std::vector<std::string> Messages; // message boxes shown
    std::unique_ptr<TForm1> Form;
    std::optional<TStillClock> Clock;
};

// The scene's tests drive the same form.
using SceneTest = AppTest;
