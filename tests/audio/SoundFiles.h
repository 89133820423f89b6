// SoundFiles.h -- writes small sound files for the audio tests and benchmarks: a PCM WAV of a
// sine tone and a four-channel ProTracker module with two synthesized instruments.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace soundfiles {

inline void PutLE(std::vector<char>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline void PutBE16(std::vector<char>& out, uint16_t v) {
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v & 0xFF));
}

inline bool WriteBytes(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

// 16-bit PCM WAV: a sine of hz at half scale, the same on every channel.
inline std::vector<char> WavBytes(int rate, int channels, int frames, double hz = 440.0) {
    std::vector<char> out;
    const uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    PutLE(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLE(out, 16, 4);
    PutLE(out, 1, 2); // PCM
    PutLE(out, static_cast<uint32_t>(channels), 2);
    PutLE(out, static_cast<uint32_t>(rate), 4);
    PutLE(out, static_cast<uint32_t>(rate * channels * 2), 4);
    PutLE(out, static_cast<uint32_t>(channels * 2), 2);
    PutLE(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLE(out, dataBytes, 4);
    for (int i = 0; i < frames; ++i) {
        const auto s = static_cast<int16_t>(16000 * std::sin(2 * std::numbers::pi * hz * i / rate));
        for (int c = 0; c < channels; ++c)
            PutLE(out, static_cast<uint16_t>(s), 2);
    }
    return out;
}

// A valid "M.K." module of one 64-row pattern (about 7.7 s at the default speed): a looped
// sine lead on channel 0 every two rows and a looped saw bass on channel 1 every four.
// jumpBackAtEnd puts a jump to order 0 (B00) on the last row, the way a looping piece ends.
inline std::vector<char> ModBytes(bool jumpBackAtEnd = false) {
    constexpr int kCycle = 32; // bytes per instrument waveform cycle, also its loop
    std::vector<char> out(20, 0);
    const char title[] = "velmora test";
    std::copy(title, title + sizeof(title) - 1, out.begin());
    for (int s = 0; s < 31; ++s) {
        std::vector<char> name(22, 0);
        out.insert(out.end(), name.begin(), name.end());
        const uint16_t words = s < 2 ? kCycle / 2 : 0;
        PutBE16(out, words);             // length in words
        out.push_back(0);                // finetune
        out.push_back(s < 2 ? 64 : 0);   // volume
        PutBE16(out, 0);                 // loop start
        PutBE16(out, s < 2 ? words : 1); // loop length
    }
    out.push_back(1);   // one order
    out.push_back(127); // restart byte
    std::vector<char> orders(128, 0);
    out.insert(out.end(), orders.begin(), orders.end());
    out.insert(out.end(), {'M', '.', 'K', '.'});
    const uint16_t lead[] = {428, 381, 339, 320, 285, 254, 226, 214};
    const uint16_t bass[] = {856, 678, 570, 640};
    for (int row = 0; row < 64; ++row) {
        for (int ch = 0; ch < 4; ++ch) {
            int sample = 0;
            uint16_t period = 0;
            if (ch == 0 && row % 2 == 0) {
                sample = 1;
                period = lead[(row / 2) % 8];
            } else if (ch == 1 && row % 4 == 0) {
                sample = 2;
                period = bass[(row / 4) % 4];
            }
            out.push_back(static_cast<char>((sample & 0xF0) | ((period >> 8) & 0x0F)));
            out.push_back(static_cast<char>(period & 0xFF));
            const bool jump = jumpBackAtEnd && row == 63 && ch == 3;
            out.push_back(static_cast<char>(((sample & 0x0F) << 4) | (jump ? 0x0B : 0)));
            out.push_back(0);
        }
    }
    for (int i = 0; i < kCycle; ++i)
        out.push_back(
            static_cast<char>(static_cast<int8_t>(100 * std::sin(2 * std::numbers::pi * i / kCycle))));
    for (int i = 0; i < kCycle; ++i)
        out.push_back(static_cast<char>(static_cast<int8_t>(-100 + 200 * i / kCycle)));
    return out;
}

} // namespace soundfiles
