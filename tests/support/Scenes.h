// Scenes.h -- the main form made for a run and the scenes the frame tests, benchmarks and the
// frame dump share: one fixed galaxy, a sector crowded with held fleet ships, a fight.
#pragma once

#include "app/MainForm.h"
#include "engine/types/qxTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class TRecordedFrames;
class TShip;

// What a program that draws the game's frames outside the game (a benchmark, the frame dump)
// does first: the heap kept between frames as the game keeps it (KeepHeapForFrames), SDL's
// offscreen video and dummy audio unless the environment names drivers, and assetDir as the
// working folder.
void StartFrameProgram(const char* assetDir);

// The seed of the fixed galaxy.
constexpr uint32_t FixedGalaxySeed = 20240611;

// The screen a window is made for: the full window is 1092 x 819 (a 1024-pixel-high screen),
// the small one 64 x 48, where almost nothing is filled, so that the CPU side of a frame shows.
enum class TWindowSize { Full, Small };
void SetScreenFor(TWindowSize size);

// The shared globals as at start-up (ResetSharedGlobals) and a fresh engine module: error text,
// engine and texture set.
void ResetForRun();

// A main form created in the working folder, for a screen of that size, its logo over; message
// boxes go to standard error.
std::unique_ptr<TForm1> MakeForm(TWindowSize size = TWindowSize::Full);
// The same after ResetForRun, with its galaxy made again from FixedGalaxySeed: the same galaxy
// whatever the clock, with the particle engine and planet textures of the form.
std::unique_ptr<TForm1> MakeFixedForm(TWindowSize size = TWindowSize::Full);

// One drawn frame and its buffer swap, finished.
void Frame(TForm1& form);

// The crowded scene: n fleet ships of the human player in a block of 25 columns around the
// resting flagship, held at their places: Hold puts each ship back where it was placed, at rest,
// and is called before every frame. The tick then turns each a little towards its place in the
// fleet's formation and fires its engine once it faces that way, so after about 100 frames every
// ship faces its place with its engine on and every frame is the same (ships in view, trail
// particles) from then on. Without a flagship there is no crowd.
class TCrowd {
  public:
    explicit TCrowd(int n);
    void Hold() const;
    size_t Size() const { return Places.size(); }

  private:
    struct TPlace {
        TShip* Ship;
        TVector2f At;
    };
    std::vector<TPlace> Places;
};

// Frames of a crowded scene before it is steady.
constexpr int SettleFrames = 200;
// Frames 0..frames-1 of the scene through the recording GL, the crowd held before each (the
// game advances exactly as in drawn frames).
void Settle(TForm1& form, int frames, const TCrowd& crowd);

// The fight: two enemy escorts right in front of the flagship, the human player in combat.
void AddFight();

// Particles alive in the game's particle engine.
int ParticleCount();
