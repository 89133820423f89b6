// frame_dump: the benchmarked frames of one fixed galaxy at one fixed clock, for comparing two
// builds picture by picture and call by call, and for instruction counts. Runs from the build's
// asset folder.
//   frame_dump --shots=DIR   the frames as PNG files
//   frame_dump --calls=DIR   the GL calls of the same frames as text (one call a line, through
//                            the recording GL)
//   frame_dump --frames=N [--scene=S] [--small]   settles a scene (crowd1000, crowd500, home or
//                            map) and runs N frames of it; under callgrind with
//                            --instr-atstart=no only those N are measured
//                            (scripts/callgrind-frame.sh)
//   frame_dump --trace-crowd=N   particles and ships in view at each of N crowded frames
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
#include <string>

namespace fs = std::filesystem;

// Every operator new of the main thread is counted (tests/support/CountingNew), for the
// per-frame count of a --frames run.
namespace {
// The crowded scene's frame that is kept: 259, the last timed frame of the benchmarks.
constexpr int CrowdShotFrame = SettleFrames + 59;

// The clock of every dumped frame.
constexpr uint32_t FixedClock = 123456;

// The back buffer's client area as a PNG file.
bool WriteShot(const fs::path& file, int w, int h) {
    GL.glReadBuffer(GL_BACK);
    return WritePNG(file.string(), w, h, ReadScreen(w, h));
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

// Runs the scenes of one fixed galaxy at one fixed clock. Each named frame is kept: as a
// picture (calls false) or as the log of its GL calls (calls true; that frame then goes
// through the recording GL instead of the driver, everything else is drawn).
int WriteScenes(const fs::path& dir, bool calls) {
    fs::create_directories(dir);
    const TStillClock clock(FixedClock);
    int failures = 0;
    // n frames, the last one kept under name.
    auto take = [&](TForm1& form, int n, const char* name) {
        for (int i = 0; i + 1 < n; ++i)
            Frame(form);
        if (calls) {
            TRecordedFrames recorded(form);
            recorded.Frame(form);
            if (!WriteCalls(dir / (std::string(name) + ".gl.txt"), recorded.Rec())) ++failures;
            return;
        }
        form.RenderFrame();
        GL.glFinish();
        if (!WriteShot(dir / (std::string(name) + ".png"), form.ClientWidth(), form.ClientHeight()))
            ++failures;
        Engine->Flip();
    };
    {
        auto form = MakeFixedForm();
        take(*form, 40, "home");
        form->MapMode = true;
        SectorZoom = false;
        form->LastMouseX = form->ClientWidth() / 2;
        form->LastMouseY = form->ClientHeight() / 3;
        take(*form, 3, "galaxy-map");
        SectorZoom = true;
        MapSectorX = Game->ViewSector.X;
        MapSectorY = Game->ViewSector.Y;
        take(*form, 3, "system-map");
        form->Close();
    }
    {
        // Up to the first frame with a beam, then on until the first explosion has spread.
        auto form = MakeFixedForm();
        AddFight();
        int n = 1;
        for (; n < 600 && Game->BeamCount == 0; ++n)
            Frame(*form);
        take(*form, 1, "fight");
        take(*form, 40, "fight-later");
        form->Close();
    }
    for (TWindowSize size : {TWindowSize::Full, TWindowSize::Small}) {
        if (calls) break;
        // The crowded scene: frame 259, after the recorded settling frames and a few drawn ones.
        auto form = MakeFixedForm(size);
        const TCrowd crowd(1000);
        Settle(*form, CrowdShotFrame - 4, crowd);
        for (int i = 0; i < 5; ++i) {
            crowd.Hold();
            take(*form, 1, size == TWindowSize::Full ? "crowd-1000" : "crowd-1000-64x48");
        }
        form->Close();
    }
    {
        auto form = MakeFixedForm();
        form->IntroTime = 0.4f;
        take(*form, 1, "logo");
        form->Close();
    }
    return failures;
}

// A scene settled and then n frames of it (the crowded scene's from frame 200 on), for
// instruction counts: with --instr-atstart=no, callgrind measures only those frames.
int RunFrames(int n, const std::string& scene, TWindowSize size) {
    auto form = MakeFixedForm(size);
    const bool crowded = scene == "crowd1000" || scene == "crowd500";
    const TCrowd crowd(crowded ? (scene == "crowd1000" ? 1000 : 500) : 0);
    if (crowded) {
        // Frames 190-199 drawn: the GL compiles the programs the scene's states need once, in
        // the first frames that use them, and that is no part of a steady frame.
        Settle(*form, SettleFrames - 10, crowd);
        for (int i = 0; i < 10; ++i) {
            crowd.Hold();
            Frame(*form);
        }
    } else if (scene == "map") {
        form->MapMode = true;
        for (int i = 0; i < 30; ++i)
            Frame(*form);
    } else if (scene == "home") {
        for (int i = 0; i < 30; ++i)
            Frame(*form);
    } else {
        std::fprintf(stderr, "unknown scene %s (crowd1000, crowd500, home, map)\n", scene.c_str());
        return 2;
    }
    const long news = NewCount().Calls, faults = MinorFaults();
    for (int i = 0; i < n; ++i) {
        crowd.Hold();
        CALLGRIND_START_INSTRUMENTATION;
        Frame(*form);
        CALLGRIND_STOP_INSTRUMENTATION;
    }
    std::printf("%s %s: %d frames, %.1f operator new and %.1f page faults per frame, %d particles, %zu "
                "ships in view\n",
                scene.c_str(), size == TWindowSize::Full ? "full" : "64x48", n,
                static_cast<double>(NewCount().Calls - news) / n,
                static_cast<double>(MinorFaults() - faults) / n, ParticleCount(), form->ShipsInView.size());
    form->Close();
    return 0;
}

// Particles and ships in view at every frame of the crowded scene (all recorded), to see
// where it settles.
int TraceCrowd(int frames) {
    auto form = MakeFixedForm(TWindowSize::Small);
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
} // namespace

int main(int argc, char** argv) {
    CountNew(true);
    StartFrameProgram(VELMORA_BUILD_DIR "/assets");
    int frames = 0;
    std::string scene = "crowd1000";
    TWindowSize size = TWindowSize::Full;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--shots=", 0) == 0) return WriteScenes(a.substr(8), false) == 0 ? 0 : 1;
        if (a.rfind("--calls=", 0) == 0) return WriteScenes(a.substr(8), true) == 0 ? 0 : 1;
        if (a.rfind("--trace-crowd=", 0) == 0) return TraceCrowd(NumberAfter(a, 14));
        if (a.rfind("--frames=", 0) == 0) frames = NumberAfter(a, 9);
        if (a.rfind("--scene=", 0) == 0) scene = a.substr(8);
        if (a == "--small") size = TWindowSize::Small;
    }
    if (frames > 0) return RunFrames(frames, scene, size);
    std::fprintf(stderr, "usage: frame_dump --shots=DIR | --calls=DIR | --frames=N [--scene=S] [--small] | "
                         "--trace-crowd=N\n");
    return 2;
}
