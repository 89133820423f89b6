// The background music through libopenmpt: it loads without a single log message, lasts
// two to four minutes, loops back to its start, is never silent for long and never clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <libopenmpt/libopenmpt.h>

#include "tests/assets/AssetSupport.h"

using namespace assettest;

namespace {

void CollectLog(const char* message, void* user) {
    static_cast<std::vector<std::string>*>(user)->push_back(message);
}
int IgnoreError(int, void*) {
    return OPENMPT_ERROR_FUNC_RESULT_DEFAULT;
}

struct TModule {
    openmpt_module* Module = nullptr;
    std::vector<std::string> Log;
    std::vector<uint8_t> Bytes;
    TModule() {
        Bytes = ReadFileBytes(AssetDir() + "/sounds/vorlune.s3m");
        int error = 0;
        Module = openmpt_module_create_from_memory2(Bytes.data(), Bytes.size(), CollectLog, &Log, IgnoreError,
                                                    nullptr, &error, nullptr, nullptr);
    }
    ~TModule() {
        if (Module) openmpt_module_destroy(Module);
    }
    TModule(const TModule&) = delete;
    TModule& operator=(const TModule&) = delete;
};

constexpr int Rate = 44100;

} // namespace

TEST(AssetMusic, LoadsCleanlyAsAScreamTrackerModule) {
    TModule m;
    ASSERT_NE(m.Module, nullptr);
    EXPECT_TRUE(m.Log.empty()) << m.Log.front();
    // The metadata strings belong to the caller.
    const char* type = openmpt_module_get_metadata(m.Module, "type");
    const char* warnings = openmpt_module_get_metadata(m.Module, "warnings");
    EXPECT_STREQ(type, "s3m");
    EXPECT_STREQ(warnings, "");
    openmpt_free_string(type);
    openmpt_free_string(warnings);
    const double seconds = openmpt_module_get_duration_seconds(m.Module);
    EXPECT_GE(seconds, 120.0);
    EXPECT_LE(seconds, 240.0);
    EXPECT_EQ(openmpt_module_get_num_channels(m.Module), 16);
    EXPECT_EQ(openmpt_module_get_num_samples(m.Module), 8);
}

TEST(AssetMusic, NeverSilentNeverClippingAndLoopsWithoutAClick) {
    TModule m;
    ASSERT_NE(m.Module, nullptr);
    const double seconds = openmpt_module_get_duration_seconds(m.Module);
    // Play a little past the end: the last row jumps back to the start.
    openmpt_module_set_repeat_count(m.Module, -1);
    const size_t total = static_cast<size_t>((seconds + 3) * Rate);
    std::vector<float> audio(total * 2);
    size_t done = 0;
    while (done < total) {
        size_t got = openmpt_module_read_interleaved_float_stereo(
            m.Module, Rate, std::min<size_t>(4096, total - done), &audio[done * 2]);
        ASSERT_GT(got, 0u) << "playback stopped at " << done / double(Rate) << " s";
        done += got;
    }
    float peak = 0;
    for (float v : audio)
        peak = std::max(peak, std::fabs(v));
    EXPECT_LT(peak, 0.95f);
    EXPECT_GT(peak, 0.2f);
    // Quietest half second of the whole piece.
    double quietest = 1;
    const size_t window = Rate / 2;
    for (size_t start = 0; start + window <= total; start += window) {
        double sum = 0;
        for (size_t i = start * 2; i < (start + window) * 2; ++i)
            sum += audio[i] * audio[i];
        quietest = std::min(quietest, std::sqrt(sum / (window * 2)));
    }
    EXPECT_GT(quietest, 0.01) << "a silent stretch";
    // Around the loop point the signal moves no more abruptly than it does elsewhere.
    auto maxStep = [&](size_t from, size_t to) {
        float step = 0;
        for (size_t i = std::max<size_t>(from, 1); i < to; ++i)
            for (int c = 0; c < 2; ++c)
                step = std::max(step, std::fabs(audio[i * 2 + c] - audio[(i - 1) * 2 + c]));
        return step;
    };
    const size_t loop = static_cast<size_t>(seconds * Rate);
    EXPECT_LE(maxStep(loop - Rate / 20, loop + Rate / 20), maxStep(0, loop - Rate / 20));
}
