// A Scream Tracker 3 module writer: header, order list, parapointers, channel pans,
// 16-bit sample headers and data, packed 64-row patterns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

constexpr uint8_t S3MNoNote = 255;
constexpr uint8_t S3MNoteCut = 254;
constexpr uint8_t S3MNoVolume = 255;
constexpr int S3MRows = 64;

struct TS3MSample {
    std::string Name;
    std::vector<int16_t> Data;
    bool Loop = false;
    uint32_t LoopStart = 0, LoopEnd = 0; // frames; LoopEnd is one past the last looped frame
    uint8_t Volume = 64;
    uint32_t C2Speed = 22050; // playback rate of the note C-5
};

struct TS3MCell {
    uint8_t Note = S3MNoNote;     // octave * 16 + semitone, or S3MNoteCut
    uint8_t Instrument = 0;       // 1-based, 0 = none
    uint8_t Volume = S3MNoVolume; // 0..64
    uint8_t Command = 0;          // 1 = A, 2 = B, ... 0 = none
    uint8_t Info = 0;
};

struct TS3MPattern {
    int Channels = 0;
    std::vector<TS3MCell> Cells; // row-major, S3MRows x Channels
    explicit TS3MPattern(int channels) : Channels(channels), Cells(static_cast<size_t>(S3MRows) * channels) {}
    TS3MCell& At(int row, int channel) { return Cells[static_cast<size_t>(row) * Channels + channel]; }
};

struct TS3MSong {
    std::string Title;
    uint8_t Speed = 6, Tempo = 125, GlobalVolume = 64, MasterVolume = 48;
    std::vector<uint8_t> Pans; // one per channel, 0 (left) .. 15 (right)
    std::vector<uint8_t> Orders;
    std::vector<TS3MSample> Samples;
    std::vector<TS3MPattern> Patterns;
};

// The module as file bytes.
std::vector<uint8_t> BuildS3M(const TS3MSong& song);

// Note byte for a tracker note number n = octave * 12 + semitone (C-5 is 60).
uint8_t S3MNote(int n);

} // namespace assetgen
