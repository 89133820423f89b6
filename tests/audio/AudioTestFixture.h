// AudioTestFixture.h -- a scratch folder of sound files per test, the engine's error text
// cleared, SDL's dummy audio driver, and the mix driven by the test alone (the device plays
// silence meanwhile).
#pragma once

#include "engine/types/qxTypes.h"
#include "platform/audio/AudioLib.h"
#include "tests/audio/SoundFiles.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

class AudioTest : public testing::Test {
  protected:
    void SetUp() override {
        // Never the real sound card, whatever the shell or test runner passed.
        SetEnv("SDL_AUDIODRIVER", "dummy");
        ResetErrorForTesting();
        AudSetManualMixForTesting(true);
        ASSERT_FALSE(Dir.empty());
    }
    // Before the scratch folder goes: Windows removes no file a sound still holds open.
    void TearDown() override {
        AudFree();
        AudSetManualMixForTesting(false);
    }

    std::string Write(const std::string& name, const std::vector<char>& bytes) {
        std::string path = (Dir / name).generic_string();
        EXPECT_TRUE(soundfiles::WriteBytes(path, bytes)) << path;
        return path;
    }
    std::string WriteText(const std::string& name, const std::string& text) {
        return Write(name, std::vector<char>(text.begin(), text.end()));
    }

    // The next frames of the mix, interleaved stereo.
    static std::vector<float> Render(int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        AudRenderMix(out.data(), frames);
        return out;
    }
    static float Peak(const std::vector<float>& buf, size_t from = 0, size_t to = SIZE_MAX) {
        float peak = 0;
        for (size_t i = from; i < std::min(to, buf.size()); ++i)
            peak = std::max(peak, std::fabs(buf[i]));
        return peak;
    }

    TScratchFolder Scratch{"audio-"};
    std::filesystem::path Dir = Scratch.Path();
};
