// Lays out an S3M file: everything that parapointers address (instrument headers,
// patterns) comes first and stays below 1 MB; the sample data follows.
#include "tools/assetgen/S3MWriter.h"

#include <algorithm>
#include <cstring>

namespace assetgen {

namespace {

// Turns a TS3MSong into module bytes in one growing buffer. BuildS3M has WriteHeader lay down the
// fixed fields and zeroed pointer slots, then reserves blank instrument headers and appends packed
// patterns, filling each slot as its block's position becomes known. WriteSample runs last,
// appending data and completing the header reserved for it. Blocks are remembered as offsets,
// because growth can reallocate the buffer. The Put helpers overwrite bytes that must already
// exist.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

// Writes no terminator and cuts at max; shorter text relies on the zeros already in the buffer.
void PutText(std::vector<uint8_t>& b, size_t at, const std::string& s, size_t max) {
    std::memcpy(&b[at], s.data(), std::min(s.size(), max));
}

void Align16(std::vector<uint8_t>& b) {
    while (b.size() % 16 != 0)
        b.push_back(0);
}

std::vector<uint8_t> PackPattern(const TS3MPattern& p) {
    // Two bytes held for the packed length, which is known only at the end and counts these two as
    // well.
    std::vector<uint8_t> out = {0, 0};
    for (int row = 0; row < S3MRows; ++row) {
        for (int ch = 0; ch < p.Channels; ++ch) {
            const TS3MCell& c = p.Cells[static_cast<size_t>(row) * p.Channels + ch];
            // The channel sits in the low five bits, below the flags: channel 3 with note and
            // volume gives 3 + 32 + 64 = 99, followed by note, instrument and volume.
            uint8_t what = static_cast<uint8_t>(ch);
            // An instrument without a note still sends both bytes, the note as 255.
            bool note = c.Note != S3MNoNote || c.Instrument != 0;
            bool vol = c.Volume != S3MNoVolume;
            bool cmd = c.Command != 0;
            if (!note && !vol && !cmd) continue;
            if (note) what |= 32;
            if (vol) what |= 64;
            if (cmd) what |= 128;
            out.push_back(what);
            if (note) {
                out.push_back(c.Note);
                out.push_back(c.Instrument);
            }
            if (vol) out.push_back(c.Volume);
            if (cmd) {
                out.push_back(c.Command);
                out.push_back(c.Info);
            }
        }
        // A zero ends the row, so an empty row costs one byte.
        out.push_back(0);
    }
    Put16(out, 0, static_cast<uint32_t>(out.size()));
    return out;
}

// The song header, the order list, room for the instrument and pattern pointers and the
// channel pans. Returns where the instrument pointers go; the pattern pointers follow them.
size_t WriteHeader(std::vector<uint8_t>& b, const TS3MSong& song) {
    std::vector<uint8_t> orders = song.Orders;
    if (orders.size() % 2 != 0) orders.push_back(255); // the order count is kept even
    const size_t ins = song.Samples.size(), pats = song.Patterns.size();
    // Replaces whatever b held, so this has to run before anything else is appended.
    b.assign(0x60, 0);
    PutText(b, 0, song.Title, 27);
    b[0x1C] = 0x1A;
    b[0x1D] = 16;
    Put16(b, 0x20, static_cast<uint32_t>(orders.size()));
    Put16(b, 0x22, static_cast<uint32_t>(ins));
    Put16(b, 0x24, static_cast<uint32_t>(pats));
    Put16(b, 0x28, 0x1320);
    Put16(b, 0x2A, 2); // unsigned samples
    PutText(b, 0x2C, "SCRM", 4);
    b[0x30] = song.GlobalVolume;
    b[0x31] = song.Speed;
    b[0x32] = song.Tempo;
    b[0x33] = static_cast<uint8_t>(0x80 | (song.MasterVolume & 0x7F)); // stereo
    b[0x35] = 252;                                                     // channel pans follow the pointers
    const size_t channels = song.Pans.size();
    for (size_t c = 0; c < 32; ++c)
        b[0x40 + c] = c < channels ? static_cast<uint8_t>(c % 2 == 0 ? c / 2 : 8 + c / 2) : 255;
    b.insert(b.end(), orders.begin(), orders.end());
    const size_t insPtrAt = b.size();
    // Zeroed slots, filled in by BuildS3M once the blocks have positions.
    b.resize(b.size() + 2 * ins + 2 * pats, 0);
    for (size_t c = 0; c < 32; ++c)
        b.push_back(c < channels ? static_cast<uint8_t>(0x20 | (song.Pans[c] & 15)) : 0);
    return insPtrAt;
}

// The sample's data at the end of b, and its instrument header at h pointing to it.
void WriteSample(std::vector<uint8_t>& b, size_t h, const TS3MSample& s) {
    Align16(b);
    const size_t data = b.size();
    for (int16_t v : s.Data) {
        // Shifts signed to unsigned: -32768 becomes 0, 0 becomes 32768, 32767 becomes 65535.
        uint16_t u = static_cast<uint16_t>(static_cast<int32_t>(v) + 32768);
        b.push_back(static_cast<uint8_t>(u & 0xFF));
        b.push_back(static_cast<uint8_t>(u >> 8));
    }
    b[h] = 1;
    PutText(b, h + 1, s.Name.substr(0, 8) + ".SMP", 12);
    // The position in 16-byte units, high byte first and then the low word: data at 0x123450 gives
    // 0x12345, stored as 0x01 and 0x2345.
    const uint32_t seg = static_cast<uint32_t>(data / 16);
    b[h + 0x0D] = static_cast<uint8_t>(seg >> 16);
    Put16(b, h + 0x0E, seg & 0xFFFF);
    // Counted in 16-bit values, not bytes.
    Put32(b, h + 0x10, static_cast<uint32_t>(s.Data.size()));
    Put32(b, h + 0x14, s.Loop ? s.LoopStart : 0);
    Put32(b, h + 0x18, s.Loop ? s.LoopEnd : 0);
    b[h + 0x1C] = s.Volume;
    b[h + 0x1F] = static_cast<uint8_t>((s.Loop ? 1 : 0) | 4); // 16-bit
    Put32(b, h + 0x20, s.C2Speed);
    PutText(b, h + 0x30, s.Name, 27);
    PutText(b, h + 0x4C, "SCRS", 4);
}

} // namespace

uint8_t S3MNote(int n) {
    // Out-of-range notes are pinned to the nearest end; 60 gives 5 * 16 + 0 = 80, and 95 gives
    // 123.
    n = std::clamp(n, 0, 95);
    return static_cast<uint8_t>((n / 12) * 16 + n % 12);
}

std::vector<uint8_t> BuildS3M(const TS3MSong& song) {
    const size_t ins = song.Samples.size(), pats = song.Patterns.size();
    std::vector<uint8_t> b;
    const size_t insPtrAt = WriteHeader(b, song);
    const size_t patPtrAt = insPtrAt + 2 * ins;
    std::vector<size_t> headerAt(ins);
    for (size_t i = 0; i < ins; ++i) {
        Align16(b);
        headerAt[i] = b.size();
        Put16(b, insPtrAt + 2 * i, static_cast<uint32_t>(b.size() / 16));
        b.resize(b.size() + 0x50, 0);
    }
    for (size_t p = 0; p < pats; ++p) {
        // Padding must precede the pointer, since dividing by 16 drops any remainder.
        Align16(b);
        Put16(b, patPtrAt + 2 * p, static_cast<uint32_t>(b.size() / 16));
        std::vector<uint8_t> packed = PackPattern(song.Patterns[p]);
        b.insert(b.end(), packed.begin(), packed.end());
    }
    for (size_t i = 0; i < ins; ++i)
        WriteSample(b, headerAt[i], song.Samples[i]);
    return b;
}

} // namespace assetgen
