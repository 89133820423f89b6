// frame_dump: the scenes of the scene table (tests/support/Scenes.h), the ones the frame
// benchmarks and the scene tests draw, in one fixed galaxy at one fixed clock, for comparing two
// builds picture by picture and call by call, and for instruction counts. Runs from the build's
// asset folder.
//   frame_dump --shots=DIR   one frame of every scene as a PNG file (the crowds' also in the
//                            64 x 48 window)
//   frame_dump --calls=DIR   the GL calls of the same frames but the crowds' as text (one call a
//                            line, through the recording GL)
//   frame_dump --frames=N [--scene=S] [--small]   sets the scene up (default crowd1000) and runs
//                            N frames of it; under callgrind with --instr-atstart=no only those N
//                            are measured (scripts/callgrind-frame.sh)
//   frame_dump --trace-crowd=N   particles and ships in view at each of N crowded frames
//   frame_dump --help        the usage and the scenes
// --renderer=gl1 or --renderer=shaders before or after any of them draws on that path (without
// it, the game's own choice); a scene that cannot start on it is named on standard error and
// the status is 1.
#include "app/MainForm.h"
#include "bench/app/PageFaults.h"
#include "engine/gl/qxGL.h"
#include "game/GameUnit.h"
#include "tests/support/CountingNew.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/RecordedFrames.h"
#include "tests/support/Scenes.h"
#include "tests/support/StillClock.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;

// Every operator new of the main thread is counted (tests/support/CountingNew), for the
// per-frame count of a --frames run.
namespace {
// The clock of every dumped frame.
constexpr uint32_t FixedClock = 123456;

// Says that the scene could not be kept, with the engine's error text when there is one; 1.
int NoteFailure(const std::string& scene) {
    const std::string& error = LastErrorText();
    std::fprintf(stderr, "frame_dump: %s not written%s%s\n", scene.c_str(), error.empty() ? "" : ": ",
                 error.c_str());
    return 1;
}

// Every call on a line with its numbers at full precision; the vertices glDrawArrays took
// follow it, one a line.
bool WriteCalls(const fs::path& file, const TGLRecorder& rec) {
    FILE* out = std::fopen(file.c_str(), "w");
    if (!out) return false;
    size_t next = 0;
    for (const TGLCall& c : rec.Calls) {
        std::fprintf(out, "%s(", c.Name.c_str());
        for (size_t i = 0; i < c.Args.size(); ++i)
            std::fprintf(out, "%s%.9g", i ? ", " : "", c.Args[i]);
        std::fprintf(out, ")\n");
        if (c.Name != "glDrawArrays") continue;
        for (size_t k = 0; k < static_cast<size_t>(c.Args[2]) && next < rec.ArrayVertices.size();
             ++k, ++next) {
            const TGLArrayVertex& v = rec.ArrayVertices[next];
            std::fprintf(out, "  v %.9g %.9g %.9g  t %.9g %.9g  c %.9g %.9g %.9g %.9g\n", v.Position[0],
                         v.Position[1], v.Position[2], v.TexCoord[0], v.TexCoord[1], v.Color[0], v.Color[1],
                         v.Color[2], v.Color[3]);
        }
    }
    return std::fclose(out) == 0;
}

// Runs every scene of the table (tests/support/Scenes.h) at one fixed clock and keeps one frame
// of each (the frame its DumpAfter names): as a picture (calls false; the crowds also in the
// 64 x 48 window) or as the log of its GL calls (calls true; that frame then goes through the
// recording GL instead of the driver, everything else is drawn; the crowds are left out).
int WriteScenes(const fs::path& dir, bool calls) {
    fs::create_directories(dir);
    const TStillClock clock(FixedClock);
    int failures = 0;
    for (const TScene& scene : Scenes()) {
        const bool crowded = scene.DumpAfter > 0;
        if (calls && crowded) continue;
        for (TWindowSize size : {TWindowSize::Full, TWindowSize::Small}) {
            if (size == TWindowSize::Small && !crowded) break;
            const std::string name = std::string(scene.Name) + (size == TWindowSize::Small ? "-64x48" : "");
            if (!calls) {
                const TShot shot = SceneShot(scene, size);
                if (shot.Rgb.empty() ||
                    !WritePNG((dir / (name + ".png")).string(), shot.Width, shot.Height, shot.Rgb))
                    failures += NoteFailure(name);
                continue;
            }
            TSceneRun run(scene, size);
            if (!run.Started()) {
                failures += NoteFailure(name);
                continue;
            }
            TForm1& form = run.Form();
            run.Draw(scene.DumpAfter);
            run.Hold();
            TRecordedFrames recorded(form);
            recorded.Frame(form);
            if (!WriteCalls(dir / (name + ".gl.txt"), recorded.Rec())) failures += NoteFailure(name);
        }
    }
    return failures;
}

// A scene of the table set up and then n frames of it, for instruction counts: with
// --instr-atstart=no, callgrind measures only those frames, each dumped on its own
// (scripts/callgrind-frame.sh). The setup has drawn the scene's frames until they are steady, so
// the driver compiles nothing in the measured ones.
int RunFrames(int n, const TScene& scene, TWindowSize size) {
    TSceneRun run(scene, size);
    if (!run.Started()) return NoteFailure(scene.Name);
    TForm1& form = run.Form();
    const int first = run.FrameCount();
    const long news = NewCount().Calls, faults = MinorFaults();
    for (int i = 0; i < n; ++i) {
        run.Hold();
        CALLGRIND_START_INSTRUMENTATION;
        Frame(form);
        CALLGRIND_STOP_INSTRUMENTATION;
        CALLGRIND_DUMP_STATS;
    }
    std::printf("%s %s: frames %d-%d, %.1f operator new and %.1f page faults per frame, %d particles, %zu "
                "ships in view\n",
                scene.Name, size == TWindowSize::Full ? "full" : "64x48", first, first + n - 1,
                static_cast<double>(NewCount().Calls - news) / n,
                static_cast<double>(MinorFaults() - faults) / n, ParticleCount(), form.ShipsInView.size());
    return 0;
}

// Particles and ships in view at every frame of the crowded scene (all recorded), to see
// where it settles.
int TraceCrowd(int frames) {
    auto form = MakeFixedForm(TWindowSize::Small);
    if (!Game) return NoteFailure("the crowd");
    const TCrowd crowd(1000);
    TRecordedFrames recorded(*form);
    for (int i = 0; i < frames; ++i) {
        crowd.Hold();
        recorded.Frame(*form);
        std::printf("%d %d %zu\n", i, ParticleCount(), form->ShipsInView.size());
    }
    return 0;
}

// The whole decimal number that starts at a[from], or -1 when the rest is not one.
int NumberAfter(const std::string& a, size_t from) {
    int n = -1;
    const char* end = a.data() + a.size();
    const auto [stop, error] = std::from_chars(a.data() + from, end, n);
    return error == std::errc() && stop == end ? n : -1;
}

void Usage(FILE* out) {
    std::fprintf(out, "usage: frame_dump [--renderer=gl1|shaders] --shots=DIR | --calls=DIR | --frames=N "
                      "[--scene=S] [--small] | --trace-crowd=N\nscenes (tests/support/Scenes.cpp):\n");
    for (const TScene& s : Scenes())
        std::fprintf(out, "  %-12s %s\n", s.Name, s.About);
}
} // namespace

int main(int argc, char** argv) {
    CountNew(true);
    StartFrameProgram(VELMORA_BUILD_DIR "/assets");
    int frames = 0;
    std::string scene = "crowd1000";
    TWindowSize size = TWindowSize::Full;
    // The renderer first, wherever it stands: the other options act at once.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--renderer=", 0) != 0) continue;
        const std::optional<TRenderer> renderer = RendererNamed(a.substr(11));
        if (!renderer) {
            std::fprintf(stderr, "frame_dump: no renderer %s (gl1 or shaders)\n", a.substr(11).c_str());
            return 2;
        }
        SetRenderer(*renderer);
    }
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            Usage(stdout);
            return 0;
        }
        if (a.rfind("--shots=", 0) == 0) return WriteScenes(a.substr(8), false) == 0 ? 0 : 1;
        if (a.rfind("--calls=", 0) == 0) return WriteScenes(a.substr(8), true) == 0 ? 0 : 1;
        if (a.rfind("--trace-crowd=", 0) == 0) return TraceCrowd(NumberAfter(a, 14));
        if (a.rfind("--frames=", 0) == 0) frames = NumberAfter(a, 9);
        if (a.rfind("--scene=", 0) == 0) scene = a.substr(8);
        if (a == "--small") size = TWindowSize::Small;
    }
    if (frames > 0) {
        const TScene* found = FindScene(scene);
        if (found) return RunFrames(frames, *found, size);
        std::fprintf(stderr, "frame_dump: no scene %s (%s)\n", scene.c_str(), SceneNames().c_str());
        return 2;
    }
    Usage(stderr);
    return 2;
}
