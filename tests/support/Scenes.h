// Scenes.h -- the main form made for a run and the one table of scenes the frame tests,
// benchmarks and the frame dump share, all in one fixed galaxy: the home view, the galaxy and
// system maps, a fight, sectors crowded with held fleet ships, the logo.
#pragma once

#include "app/MainForm.h"
#include "engine/types/qxTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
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
// whatever the clock, with the particle engine and planet textures of the form. A form whose
// start stopped at an error (no game) is returned as it is.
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

// Particles alive in the game's particle engine.
int ParticleCount();

// The scenes that the frame benchmarks, frame_dump and the scene tests draw: one table, each
// scene with one setup. A scene starts from a fresh main form of the fixed galaxy
// (MakeFixedForm), and its setup brings it to the first of the frames that are measured or kept.
class TSceneRun;
struct TScene {
    const char* Name;
    const char* About; // one line for usage texts
    void (*SetUp)(TSceneRun& run);
    // frame_dump keeps the frame this many frames after the setup (the crowds': the last timed
    // frame of the benchmark, 259).
    int DumpAfter = 0;
};

// The table, in the order frame_dump writes the scenes.
const std::vector<TScene>& Scenes();
// The scene of that name, or null.
const TScene* FindScene(std::string_view name);
// The scenes' names joined by sep.
std::string SceneNames(const char* sep = ", ");

// The picture of a scene's kept frame, as frame_dump writes it: a fresh run of the scene, the
// frames its DumpAfter names, then one more drawn and read from the back buffer (RGB rows of the
// client area, top row first) before its swap. Empty (0 x 0) when the form did not start.
struct TShot {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Rgb;
};
TShot SceneShot(const TScene& scene, TWindowSize size = TWindowSize::Full);

// Frames of a crowded scene before it is steady: the last ten drawn (the GL compiles the programs
// of the scene's states in the first frames that use them, and the first fills the sky cache),
// the others through the recording GL.
constexpr int SettleFrames = 200;

// A scene of the table set up on a fresh main form of the fixed galaxy; the form closes with it.
// A form whose start stopped at an error (the error text says which) is not set up: Started()
// is false and nothing but the form itself may be used.
class TSceneRun {
  public:
    // lastRecorded, if given, sees the last frame that the setup runs through the recording GL
    // while its calls are still in the recorder (the benchmark's floor is taken from it).
    explicit TSceneRun(const TScene& scene, TWindowSize size = TWindowSize::Full,
                       std::function<void(TForm1&, TRecordedFrames&)> lastRecorded = {});
    ~TSceneRun();
    TSceneRun(const TSceneRun&) = delete;
    TSceneRun& operator=(const TSceneRun&) = delete;

    // The form started the game: its frames run.
    bool Started() const;
    TForm1& Form() { return *Form_; }
    const TCrowd& Crowd() const { return Crowd_; }
    // Frames run since the form was made: the number of the next frame, counted from 0.
    int FrameCount() const { return Frames_; }

    // What every frame of the scene starts with: the crowd put back at its places.
    void Hold() const { Crowd_.Hold(); }
    // n drawn frames (Frame), each after Hold.
    void Draw(int n = 1);
    // n frames through the recording GL, each after Hold: the game advances exactly as in drawn
    // frames, at a fraction of the cost.
    void Record(int n);
    // The crowd: n fleet ships held around the flagship (TCrowd).
    void AddCrowd(int n) { Crowd_ = TCrowd(n); }

  private:
    std::unique_ptr<TForm1> Form_;
    TCrowd Crowd_{0};
    int Frames_ = 0;
    std::function<void(TForm1&, TRecordedFrames&)> LastRecorded;
};
