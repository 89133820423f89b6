// "Vorlune", the background music (sounds/vorlune.s3m): an ambient piece in D minor at
// 78 quarter notes a minute, 16 patterns (about 3 min 17 s) whose last row jumps back to
// the first order, so it loops seamlessly. Each pattern holds two chords of two bars.
//
// Form, in four cycles of the eight-chord progression:
//   1  pads, bass and a high glass layer;
//   2  soft percussion enters, bell arpeggios;
//   3  the lead melody with its echo over the percussion;
//   4  the melody an octave lower, then the percussion thins out, bells and glass return
//      and the last chord leads back to the first.
// Pads alternate between two sets of four channels: each new chord starts on one set
// while the other fades out, so chords cross-fade instead of cutting.
#include <cstdio>
#include <vector>

#include "tools/assetgen/AssetGen.h"
#include "tools/assetgen/S3MWriter.h"
#include "tools/assetgen/Synth.h"

namespace assetgen {

namespace {

enum EInstrument : uint8_t { IPad = 1, IGlass, IBass, IKick, IShaker, IRim, ILead, IBell };
enum EChannel {
    CPadA = 0,
    CPadB = 4,
    CBass = 8,
    CKick,
    CShaker,
    CRim,
    CLead,
    CEcho,
    CBell,
    CGlass,
    ChannelCount
};

constexpr uint8_t CmdJump = 2;        // B: jump to order
constexpr uint8_t CmdVolumeSlide = 4; // D

struct TChord {
    int Pad[4];
    int Bass;
};

// MIDI note numbers.
const TChord Chords[8] = {
    {{62, 65, 69, 76}, 38}, // Dm9
    {{58, 62, 65, 69}, 34}, // Bbmaj7
    {{60, 64, 65, 69}, 41}, // Fmaj7
    {{60, 62, 64, 67}, 36}, // Cadd9
    {{62, 65, 69, 70}, 43}, // Gm9
    {{60, 64, 67, 69}, 45}, // Am7
    {{62, 64, 65, 69}, 34}, // Bbmaj7#11
    {{62, 64, 69, 74}, 33}, // Asus4
};

struct TNote {
    int Row, Midi, Length;
};

// The melody, per chord: rows from the chord's start, 32 rows per chord.
const std::vector<TNote> Melody[8] = {
    {{0, 76, 12}, {12, 74, 4}, {16, 69, 12}, {28, 72, 4}}, {{0, 74, 16}, {16, 77, 8}, {24, 76, 8}},
    {{0, 72, 12}, {12, 69, 4}, {16, 72, 8}, {24, 76, 8}},  {{0, 74, 24}, {24, 67, 8}},
    {{0, 70, 12}, {12, 74, 4}, {16, 77, 12}, {28, 76, 4}}, {{0, 76, 16}, {16, 72, 8}, {24, 74, 8}},
    {{0, 77, 8}, {8, 76, 8}, {16, 74, 8}, {24, 69, 8}},    {{0, 69, 16}, {16, 71, 8}, {24, 74, 8}},
};

// Tracker note of a MIDI note for a sample whose C-5 sounds at MIDI base.
uint8_t Note(int midi, int base) {
    return S3MNote(60 + midi - base);
}

void Play(TS3MPattern& p, int row, int ch, uint8_t note, uint8_t ins, int vol) {
    if (row < 0 || row >= S3MRows) return;
    TS3MCell& c = p.At(row, ch);
    c.Note = note;
    c.Instrument = ins;
    c.Volume = static_cast<uint8_t>(vol);
}

// Fades a channel out over rows [row, row + 6) and cuts it after.
void FadeOut(TS3MPattern& p, int row, int ch) {
    for (int r = row; r < row + 6 && r < S3MRows; ++r) {
        p.At(r, ch).Command = CmdVolumeSlide;
        p.At(r, ch).Info = 0x03;
    }
    if (row + 6 < S3MRows && p.At(row + 6, ch).Note == S3MNoNote) p.At(row + 6, ch).Note = S3MNoteCut;
}

// A lead note that fades over its last two rows and is cut when it ends.
void LeadNote(TS3MPattern& p, int ch, const TNote& n, int row0, int shift, int vol) {
    int s = row0 + n.Row, e = s + n.Length;
    if (s >= S3MRows) return;
    Play(p, s, ch, Note(n.Midi + shift, 72), ILead, vol);
    for (int r = e - 2; r < e; ++r)
        if (r > s && r < S3MRows) {
            p.At(r, ch).Command = CmdVolumeSlide;
            p.At(r, ch).Info = 0x04;
        }
    if (e < S3MRows && p.At(e, ch).Note == S3MNoNote) p.At(e, ch).Note = S3MNoteCut;
}

// Which parts play in a pattern.
struct TArrangement {
    int Index;       // the pattern
    int Cycle;       // Index / 4
    bool Drums;      // kick, rim, shaker and the walking bass
    bool ShakerOnly; // the shaker alone
};

TArrangement ArrangementOf(int index) {
    const int cycle = index / 4;
    return {index, cycle, cycle == 1 || cycle == 2 || index == 12 || index == 13, index == 14};
}

// The pitched parts of one half (one chord, 32 rows) of a pattern.
void PlayChord(TS3MPattern& p, const TArrangement& a, int half) {
    const int index = a.Index, cycle = a.Cycle;
    const int r0 = half * 32;
    const int k = index * 2 + half; // chord counter over the whole song
    const TChord& chord = Chords[k % 8];
    const int set = (k % 2 == 0) ? CPadA : CPadB;
    const int other = (set == CPadA) ? CPadB : CPadA;
    for (int v = 0; v < 4; ++v) {
        Play(p, r0, set + v, Note(chord.Pad[v], 60), IPad, v == 3 ? 26 : 32);
        FadeOut(p, r0, other + v);
    }
    // Bass: one long note in the quiet cycles, a walking figure when the drums play.
    Play(p, r0, CBass, Note(chord.Bass, 36), IBass, 44);
    if (a.Drums) {
        Play(p, r0 + 16, CBass, Note(chord.Bass, 36), IBass, 34);
        Play(p, r0 + 28, CBass, Note(chord.Bass + 7, 36), IBass, 26);
    }
    // High glass layer in the first cycle and at the end.
    if (cycle == 0 || index >= 14)
        Play(p, r0, CGlass, Note(chord.Pad[3] + 12, 72), IGlass, 20);
    else if (index == 4 && half == 0)
        FadeOut(p, 0, CGlass);
    // Bells: arpeggios in cycle 2 and at the end, single chimes under the melody.
    if (cycle == 1 || index >= 14) {
        const int rows[5] = {0, 6, 12, 20, 26};
        const int order[5] = {0, 1, 2, 3, 2};
        for (int i = 0; i < 5; ++i)
            Play(p, r0 + rows[i], CBell, Note(chord.Pad[order[i]] + 12, 72), IBell, i == 0 ? 28 : 22);
    } else if (cycle == 2) {
        Play(p, r0 + 8, CBell, Note(chord.Pad[3] + 12, 72), IBell, 16);
    }
    // Melody with a dotted-eighth echo on its own channel.
    if (cycle == 2 || index == 12 || index == 13) {
        const int shift = cycle == 2 ? 0 : -12;
        for (const TNote& n : Melody[k % 8]) {
            LeadNote(p, CLead, n, r0, shift, 40);
            LeadNote(p, CEcho, TNote{n.Row + 3, n.Midi, n.Length}, r0, shift, 16);
        }
    }
}

// Percussion, bar by bar.
void PlayPercussion(TS3MPattern& p, const TArrangement& a) {
    for (int bar = 0; bar < 4; ++bar) {
        const int b = bar * 16;
        if (a.Drums) {
            Play(p, b, CKick, Note(60, 60), IKick, 40);
            Play(p, b + 10, CKick, Note(60, 60), IKick, 22);
            if (a.Cycle == 2 || (a.Cycle == 1 && a.Index % 2 == 1))
                Play(p, b + 8, CRim, Note(60, 60), IRim, 20);
        }
        if (a.Drums || a.ShakerOnly)
            for (int r = 0; r < 16; r += 2)
                Play(p, b + r, CShaker, Note(60, 60), IShaker, (r % 4 == 2) ? 18 : 11);
    }
}

TS3MPattern MakePattern(int index) {
    TS3MPattern p(ChannelCount);
    const TArrangement arrangement = ArrangementOf(index);
    for (int half = 0; half < 2; ++half)
        PlayChord(p, arrangement, half);
    PlayPercussion(p, arrangement);
    if (index == 15) {
        p.At(63, CRim).Command = CmdJump;
        p.At(63, CRim).Info = 0;
    }
    return p;
}

} // namespace

bool WriteMusic(const std::string& root) {
    TS3MSong song;
    song.Title = "Vorlune";
    song.Speed = 6;
    song.Tempo = 78;
    song.GlobalVolume = 64;
    song.MasterVolume = 60;
    song.Pans = {4, 6, 9, 11, 5, 7, 8, 10, 7, 7, 10, 5, 8, 11, 5, 9};
    song.Samples = {SynthPad(),    SynthGlass(), SynthBass(), SynthKick(),
                    SynthShaker(), SynthRim(),   SynthLead(), SynthBell()};
    for (int i = 0; i < 16; ++i) {
        song.Patterns.push_back(MakePattern(i));
        song.Orders.push_back(static_cast<uint8_t>(i));
    }
    std::vector<uint8_t> bytes = BuildS3M(song);
    std::string path = root + "/sounds/vorlune.s3m";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "velmora-assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

} // namespace assetgen
