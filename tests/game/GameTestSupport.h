// GameTestSupport.h -- a test fixture that builds games from names files it writes, resets the
// program-wide state (the shared globals, random seed) and helps hand-build scenes.
#pragma once

#include "engine/math/GameMath.h"
#include "game/GameUnit.h"
#include "tests/game/StarNameFixture.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SharedGlobals.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// A player at the keys: thrust, turns and brake held or let go at random, and the camera turned.
inline void PressRandomKeys(TGame& g) {
    Keys[KeyW] = Random(2) == 0;
    Keys[KeyA] = Random(4) == 0;
    Keys[KeyD] = Random(4) == 0;
    Keys[KeyS] = Random(3) == 0;
    g.CamYawTarget = static_cast<float>(Random(360));
}

class GameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetSharedGlobals();
        RandSeed(1);
        ASSERT_FALSE(scratch.Path().empty());
    }

    void TearDown() override {
        game.reset();
        Game.reset();
    }

    // Writes a names file into this test's folder and returns its path.
    std::string WriteNames(const std::vector<std::string>& lines, const std::string& eol = "\n",
                           bool trailingBreak = true, const std::string& name = "StarNames.txt") {
        std::string path = (dir / name).generic_string();
        EXPECT_TRUE(WriteNamesFile(path, lines, eol, trailingBreak));
        return path;
    }

    std::string WriteRaw(const std::string& bytes, const std::string& name = "StarNames.txt") {
        std::string path = (dir / name).generic_string();
        std::FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        EXPECT_EQ(std::fclose(f), 0);
        return path;
    }

    // A game on the 100 invented names with the given seed.
    std::unique_ptr<TGame> Standard(uint64_t seed) {
        RandSeed(seed);
        return TGame::Create(WriteNames(InventedStarNames(100)));
    }

    // A game with no systems, no ships and no planets, to hand-build scenes in.
    TGame& Empty() {
        game = TGame::Create(WriteRaw(""));
        EXPECT_TRUE(game);
        return *game;
    }

    // Makes (X, Y) a star system with the given planets.
    static TSector& AddSystem(TGame& g, int X, int Y, std::vector<TPlanet> planets,
                              const std::string& name = "Sol") {
        TSector& s = g.Sectors[X][Y];
        s.Name = name;
        s.Color = std::make_unique<TColor3b>(TColor3b{220, 220, 220});
        s.Planets = std::move(planets);
        s.PlanetCount = static_cast<int8_t>(s.Planets.size());
        return s;
    }

    static TPlanet Planet(int type, float size, TVector2f pos, int owner = -1, float population = 0) {
        TPlanet p;
        p.PlanetType = static_cast<uint8_t>(type);
        p.Size = size;
        p.Position = pos;
        p.Owner = static_cast<int8_t>(owner);
        p.Population = population;
        return p;
    }

    TScratchFolder scratch{"game-"};
    std::filesystem::path dir = scratch.Path();
    std::unique_ptr<TGame> game;
};
