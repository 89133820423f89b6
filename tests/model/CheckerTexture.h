// The checker texture the drawing-model tests put on their models, written into the scratch
// folder beside their model files.
#pragma once

#include "tests/support/GLTestSupport.h"
#include "tests/model/ModelFixtures.h"

#include <cstdint>
#include <string>
#include <vector>

// A 64 x 64 PNG checker of 8-pixel cells, orange and dark blue, named name in the scratch
// folder; returns its path.
inline std::string WriteChecker(const std::string& name) {
    std::vector<uint8_t> rgb(64 * 64 * 3);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool on = ((x / 8) + (y / 8)) % 2 == 0;
            uint8_t* p = &rgb[(y * 64 + x) * 3];
            p[0] = on ? 255 : 20;
            p[1] = on ? 160 : 40;
            p[2] = on ? 0 : 140;
        }
    std::string file = FixtureDir() + "/" + name;
    EXPECT_TRUE(WritePNG(file, 64, 64, rgb));
    return file;
}
