// Frame time of the real main form on the software renderer (SDL offscreen, Mesa): one tick
// plus one drawn frame, at the home view, on the galaxy map, and in a sector crowded with ships
// whose engine trails are in view, each against the floor of what it draws; the start-up time to
// the first frame; generating the asset folder and loading it. The window is the one of a
// 1024-pixel-high screen (1092 x 819), or a 64 x 48 one where almost nothing is filled, so
// that the CPU side of a frame shows. Runs from the build's asset folder.
//
// bench_frame --shots=DIR writes the benchmarked scenes of one fixed galaxy at one fixed clock
// as PNG files into DIR instead of timing anything, and --calls=DIR the GL calls of the same
// frames as text (one call a line, through the recording GL), so two builds can be compared
// picture by picture and call by call. bench_frame --frames=N [--scene=S] [--small] settles a
// scene and runs N frames of it, for instruction counts (scripts/callgrind-frame.sh): under
// callgrind only those N frames are measured.
#include "app/HeapTuning.h"
#include "app/MainForm.h"

#include "engine/extra/ParticleEngine.h"
#include "engine/gl/GLModel.h"
#include "engine/gl/GLRecorder.h"
#include "engine/gl/qxGL.h"
#include "game/GameUnit.h"
#include "tests/support/CountingNew.h"
#include "tools/pngwriter/PNGWriter.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Every operator new of the main thread is counted (tests/support/CountingNew), so a benchmark
// can report the allocations of its frames (the audio thread's, which mixes the music
// meanwhile, are not the frame's).
namespace {
fs::path AssetDir() {
    return fs::path(VELMORA_BUILD_DIR) / "assets";
}

// The screen the window is made for: the full window is 1092 x 819, the small one 64 x 48.
enum class TSize { Full, Small };

std::unique_ptr<TForm1> MakeForm(TSize size = TSize::Full) {
    if (size == TSize::Full)
        SetScreenSizeForTesting(1280, 1024);
    else
        SetScreenSizeForTesting(80, 60);
    SetMessageBoxHandler(
        [](const std::string& text) { std::fprintf(stderr, "message: %s\n", text.c_str()); });
    auto form = std::make_unique<TForm1>();
    form->Create();
    form->IntroTime = 2;
    return form;
}

void Frame(TForm1& form) {
    form.Timer1Timer();
    GL.glFinish();
}

// A form whose galaxy comes from a fixed seed, so that runs time the same scene.
std::unique_ptr<TForm1> MakeFixedForm(TSize size = TSize::Full) {
    ResetErrorForTesting();
    ResetGLModuleForTesting();
    for (bool& k : Keys)
        k = false;
    SectorZoom = false;
    MapSectorX = MapSectorY = -1;
    auto form = MakeForm(size);
    TParticleEngine* particles = Game->ParticleEngine;
    Game->ParticleEngine = nullptr;
    RandSeed(20240611);
    Game = TGame::Create();
    Game->ParticleEngine = particles;
    for (int i = 0; i < static_cast<int>(Game->PlanetTypes.size()); ++i)
        Game->PlanetTypes[i].TextureIndex = Textures->IndexOf("planet" + std::to_string(i));
    return form;
}

// --- Frames through the recording GL ----------------------------------------------------------

// While it lives, frames go to the recording GL with the form's viewport and projection, so
// they pick, cull and emit as drawn frames do at a fraction of the cost. The real GL's state is
// left as it was; the texture set binds again at its next use.
class TRecordedFrames {
  public:
    explicit TRecordedFrames(TForm1& form) {
        Engine->SetView(0, 0, form.ClientWidth(), form.ClientHeight());
        Engine->Perspective(false);
    }
    ~TRecordedFrames() {
        Recorder.reset();
        Textures->CurrentTexture = ctAfterCallList;
    }
    TRecordedFrames(const TRecordedFrames&) = delete;
    TRecordedFrames& operator=(const TRecordedFrames&) = delete;

    // One frame without the swap; its calls stay in Rec() until the next one.
    void Frame(TForm1& form) {
        Recorder->Clear();
        form.RenderFrame();
    }
    TGLRecorder& Rec() { return *Recorder; }

  private:
    std::unique_ptr<TGLRecorder> Recorder = std::make_unique<TGLRecorder>();
};

// --- The scenes -----------------------------------------------------------------------------

// The crowded scene: n fleet ships of the human player in a block around the resting flagship,
// held at their places: before every frame each ship goes back to where it was placed, at rest.
// The tick then turns it a little towards its place in the fleet's formation and fires its
// engine once it faces that way, so after about 100 frames every ship faces its place with its
// engine on and every frame is the same (ships in view, trail particles) from then on. Frames
// 0-199 settle the scene; the benchmarks time the frames from 200 on.
constexpr int SettleFrames = 200;
constexpr int CrowdTimedFrames = 60; // frames 200-259

class TCrowd {
  public:
    explicit TCrowd(int n) {
        if (!PlayerShip) return;
        for (int k = 0; k < n; ++k) {
            const TVector2f at{PlayerShip->Position.x + (k % 25) * 1.5f - 18,
                               PlayerShip->Position.y + (k / 25) * 1.5f - 15};
            if (TShip* s = Game->AddShip(0, at, PlayerShip->Sector)) {
                s->FleetMember = true;
                Places.push_back(TPlace{s, at});
            }
        }
    }
    void Hold() const {
        for (const TPlace& p : Places) {
            p.Ship->Position = p.At;
            p.Ship->Velocity = TVector2f{};
        }
    }

  private:
    struct TPlace {
        TShip* Ship;
        TVector2f At;
    };
    std::vector<TPlace> Places;
};

// The fight: two enemy escorts right in front of the flagship, the human player in combat.
void AddFight() {
    if (!PlayerShip) return;
    const TVector2f at = PlayerShip->Position;
    for (int k = 0; k < 2; ++k)
        if (TShip* enemy = Game->AddShip(1, TVector2f{at.x + 30 + 5 * k, at.y + 10}, PlayerShip->Sector))
            enemy->Hull = 4;
    Game->Players[0].InCombat = true;
}

// Frames 0..frames-1 of the scene through the recording GL (the game advances exactly as in
// drawn frames).
void Settle(TForm1& form, int frames, const TCrowd& crowd) {
    TRecordedFrames recorded(form);
    for (int i = 0; i < frames; ++i) {
        crowd.Hold();
        recorded.Frame(form);
    }
}

int ParticleCount() {
    return Game && Game->ParticleEngine ? Game->ParticleEngine->ParticleCount : 0;
}

// --- The floor ------------------------------------------------------------------------------

// What a crowded frame draws of ships and particles, submitted with the least work a GL needs:
// the ships in view pre-transformed into the sector's coordinates, one indexed draw per model
// group (one texture each) for all ships together; the particle quads that reach into the view
// in one vertex array per texture. The GL state is the frame's: lit, depth-tested ships tinted
// by the star; additive particles without depth writes.
class TFloor {
  public:
    // Records the next frame of form (a frame of the scene like any other) and keeps what it
    // drew.
    void Capture(TForm1& form, const TCrowd& crowd);
    // Clears, draws the kept geometry under the frame's camera, presents.
    void Draw() const;
    size_t Ships = 0, Quads = 0, ShipVertices = 0;

  private:
    struct TVertex {
        float Position[3];
        float Normal[3];
        float TexCoord[2];
    };
    struct TBatch {
        int32_t Texture = -1;
        bool Additive = false;
        float Specular = 0, Shininess = 0;
        std::vector<TVertex> Vertices;
        std::vector<uint32_t> Indices;
    };
    struct TQuadVertex {
        float Position[3];
        float TexCoord[2];
        float Color[4];
    };
    struct TQuadRun {
        GLuint Texture = 0;
        std::vector<TQuadVertex> Vertices;
    };
    std::vector<TBatch> Batches;
    std::vector<TQuadRun> Runs;
    float CamDist = 0, CamPitch = 0, CamYaw = 0;
    TVector2f CamPos;
    int32_t StarColor = -1;
};

// A matrix of the recording GL as the engine's matrix type.
TMatrix4f ToMatrix(const TGLRecorder::TMatrix& m) {
    TMatrix4f out;
    for (size_t i = 0; i < m.size(); ++i)
        out.m[i / 4][i % 4] = static_cast<float>(m[i]);
    return out;
}

void TFloor::Capture(TForm1& form, const TCrowd& crowd) {
    std::vector<TGLCall> calls;
    std::vector<TGLArrayVertex> vertices;
    TMatrix4f projection, modelView;
    {
        TRecordedFrames recorded(form);
        crowd.Hold();
        recorded.Frame(form);
        calls.swap(recorded.Rec().Calls);
        vertices.swap(recorded.Rec().ArrayVertices);
        projection = ToMatrix(recorded.Rec().Top(GL_PROJECTION));
    }
    CamDist = Game->CamDist;
    CamPitch = Game->CamPitch;
    CamYaw = Game->CamYaw;
    CamPos = Game->CamPos;
    const TSector& sector = Game->CurrentSector();
    StarColor = sector.Color ? (sector.Color->R | (sector.Color->G << 8) | (sector.Color->B << 16)) : -1;

    // The particle quads, with the texture bound at each draw.
    Runs.clear();
    GLuint bound = 0;
    size_t next = 0;
    for (const TGLCall& c : calls) {
        if (c.Name == "glBindTexture") bound = static_cast<GLuint>(c.Args[1]);
        if (c.Name != "glDrawArrays") continue;
        const auto count = static_cast<size_t>(c.Args[2]);
        if (c.Args[0] == GL_QUADS) {
            if (Runs.empty() || Runs.back().Texture != bound) Runs.push_back(TQuadRun{bound, {}});
            for (size_t k = next; k < next + count && k < vertices.size(); ++k) {
                const TGLArrayVertex& v = vertices[k];
                TQuadVertex q{};
                std::copy(v.Position, v.Position + 3, q.Position);
                std::copy(v.TexCoord, v.TexCoord + 2, q.TexCoord);
                std::copy(v.Color, v.Color + 4, q.Color);
                Runs.back().Vertices.push_back(q);
            }
        }
        next += count;
    }
    // Those wholly outside the view are left out: the sector's camera as the frame sets it.
    {
        TGLRecorder scratch;
        GL.glTranslatef(0, 0, -CamDist);
        GL.glRotatef(CamPitch, 1, 0, 0);
        GL.glRotatef(CamYaw, 0, 1, 0);
        GL.glTranslatef(-CamPos.x, 0, -CamPos.y);
        modelView = ToMatrix(scratch.Top(GL_MODELVIEW));
    }
    const TFrustum view = TFrustum::FromMatrices(projection, modelView);
    Quads = 0;
    for (TQuadRun& run : Runs) {
        std::vector<TQuadVertex> kept;
        for (size_t k = 0; k + 3 < run.Vertices.size(); k += 4) {
            float cx = 0, cy = 0, cz = 0;
            for (size_t j = 0; j < 4; ++j) {
                cx += run.Vertices[k + j].Position[0] / 4;
                cy += run.Vertices[k + j].Position[1] / 4;
                cz += run.Vertices[k + j].Position[2] / 4;
            }
            float r = 0;
            for (size_t j = 0; j < 4; ++j) {
                const float dx = run.Vertices[k + j].Position[0] - cx,
                            dy = run.Vertices[k + j].Position[1] - cy,
                            dz = run.Vertices[k + j].Position[2] - cz;
                r = std::max(r, std::sqrt(dx * dx + dy * dy + dz * dz));
            }
            float depth = 0;
            if (view.Holds(cx, cy, cz, r, depth))
                kept.insert(kept.end(), &run.Vertices[k], &run.Vertices[k] + 4);
        }
        run.Vertices.swap(kept);
        Quads += run.Vertices.size() / 4;
    }

    // The ships in view, each model's groups batched over all of them.
    Batches.clear();
    Ships = form.ShipsInView.size();
    ShipVertices = 0;
    for (int model = 0; model < 2; ++model) {
        TGLModel m;
        m.LoadFromFile("objects\\ship" + std::to_string(model) + ".w3d");
        const size_t first = Batches.size();
        for (int g = 0; g < m.GroupCount; ++g) {
            TBatch b;
            const TFaceGroup& group = m.Groups[static_cast<size_t>(g)];
            if (group.Material >= 0 && group.Material < m.MaterialCount) {
                const TMaterial& mat = m.Materials[static_cast<size_t>(group.Material)];
                b.Texture = Textures->IndexOf(mat.TextureName);
                b.Additive = mat.Additive;
                b.Specular = mat.Specular;
                b.Shininess = mat.Shininess;
            }
            Batches.push_back(std::move(b));
        }
        for (const TSceneForm::TShipInView& v : form.ShipsInView) {
            const TShip& s = *v.Ship;
            if ((s.ShipClass == 0 ? 0 : 1) != model) continue;
            // The ship's transform, as the frame makes it.
            TGLRecorder scratch;
            GL.glTranslatef(s.Position.x, 0, s.Position.y);
            GL.glRotatef(s.Roll, 0, 0, 1);
            GL.glRotatef(270 - s.Heading, 0, 1, 0);
            const TGLRecorder::TMatrix t = scratch.Top(GL_MODELVIEW);
            for (int g = 0; g < m.GroupCount; ++g) {
                const TFaceGroup& group = m.Groups[static_cast<size_t>(g)];
                TBatch& b = Batches[first + static_cast<size_t>(g)];
                const auto base = static_cast<uint32_t>(b.Vertices.size());
                for (int i = 0; i < m.VertexCount; ++i) {
                    const TVector3f& p = m.Vertices[static_cast<size_t>(i)];
                    const TVector3f& n = m.Normals[static_cast<size_t>(i)];
                    TVertex out{};
                    for (int r = 0; r < 3; ++r) {
                        out.Position[r] =
                            static_cast<float>(t[r] * p.x + t[4 + r] * p.y + t[8 + r] * p.z + t[12 + r]);
                        out.Normal[r] = static_cast<float>(t[r] * n.x + t[4 + r] * n.y + t[8 + r] * n.z);
                    }
                    out.TexCoord[0] = m.TexCoords[static_cast<size_t>(i)].x;
                    out.TexCoord[1] = m.TexCoords[static_cast<size_t>(i)].y;
                    b.Vertices.push_back(out);
                }
                for (int f = group.First; f < group.First + group.Count; ++f)
                    for (uint16_t idx : m.Faces[static_cast<size_t>(f)])
                        b.Indices.push_back(base + idx);
                ShipVertices += static_cast<size_t>(m.VertexCount);
            }
        }
    }
    // Only the vertices a group's faces use are shaded: compact each batch to them.
    for (TBatch& b : Batches) {
        std::vector<int64_t> remap(b.Vertices.size(), -1);
        std::vector<TVertex> used;
        for (uint32_t& idx : b.Indices) {
            if (remap[idx] < 0) {
                remap[idx] = static_cast<int64_t>(used.size());
                used.push_back(b.Vertices[idx]);
            }
            idx = static_cast<uint32_t>(remap[idx]);
        }
        b.Vertices.swap(used);
    }
}

void TFloor::Draw() const {
    TRenderSettings& rs = *Engine->RenderSettings;
    Engine->Clear(true, true);
    GL.glLoadIdentity();
    GL.glTranslatef(0, 0, -CamDist);
    GL.glRotatef(CamPitch, 1, 0, 0);
    GL.glRotatef(CamYaw, 0, 1, 0);
    GL.glTranslatef(-CamPos.x, 0, -CamPos.y);
    Engine->SetLight(0, GL_POSITION, 50000, 500, 50000, 1);
    Engine->SetLight(1, GL_AMBIENT, 0.4f, 0.4f, 0.4f, 1);
    if (StarColor >= 0)
        Engine->SetColor(StarColor);
    else
        Engine->SetColor(0.7f, 0.7f, 0.7f);
    GL.glEnableClientState(GL_VERTEX_ARRAY);
    GL.glEnableClientState(GL_NORMAL_ARRAY);
    GL.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    rs.Push();
    for (const TBatch& b : Batches) {
        if (b.Indices.empty()) continue;
        Textures->SetTex(b.Texture, false);
        Engine->SetSpecular(b.Specular > 0.01f, b.Specular, b.Specular, b.Specular, b.Shininess);
        rs.SetAddBlend(b.Additive);
        GL.glVertexPointer(3, GL_FLOAT, sizeof(TVertex), b.Vertices[0].Position);
        GL.glNormalPointer(GL_FLOAT, sizeof(TVertex), b.Vertices[0].Normal);
        GL.glTexCoordPointer(2, GL_FLOAT, sizeof(TVertex), b.Vertices[0].TexCoord);
        GL.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.Indices.size()), GL_UNSIGNED_INT,
                          b.Indices.data());
    }
    rs.Pop();
    GL.glDisableClientState(GL_NORMAL_ARRAY);

    rs.Push();
    rs.SetLighting(false);
    rs.SetAddBlend(true);
    GL.glDepthMask(GL_FALSE);
    GL.glEnableClientState(GL_COLOR_ARRAY);
    for (const TQuadRun& run : Runs) {
        if (run.Vertices.empty()) continue;
        GL.glBindTexture(GL_TEXTURE_2D, run.Texture);
        GL.glVertexPointer(3, GL_FLOAT, sizeof(TQuadVertex), run.Vertices[0].Position);
        GL.glTexCoordPointer(2, GL_FLOAT, sizeof(TQuadVertex), run.Vertices[0].TexCoord);
        GL.glColorPointer(4, GL_FLOAT, sizeof(TQuadVertex), run.Vertices[0].Color);
        GL.glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(run.Vertices.size()));
    }
    GL.glDisableClientState(GL_COLOR_ARRAY);
    GL.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    GL.glDisableClientState(GL_VERTEX_ARRAY);
    GL.glDepthMask(GL_TRUE);
    rs.Pop();
    Textures->CurrentTexture = ctAfterCallList;
    Engine->Flip();
    GL.glFinish();
}

// --- Benchmarks -----------------------------------------------------------------------------

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Of the main thread only.
long MinorFaults() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_minflt;
}

// Per timed frame: operator new calls and bytes, page faults.
class TFrameCounters {
  public:
    TFrameCounters() : News(NewCount().Calls), Bytes(NewCount().Bytes), Faults(MinorFaults()) {}
    void Report(benchmark::State& state, int frames) const {
        const double n = frames > 0 ? frames : 1;
        state.counters["new/frame"] = static_cast<double>(NewCount().Calls - News) / n;
        state.counters["newKB/frame"] = static_cast<double>(NewCount().Bytes - Bytes) / 1024 / n;
        state.counters["faults/frame"] = static_cast<double>(MinorFaults() - Faults) / n;
    }

  private:
    long News, Bytes, Faults;
};

void FrameHome(benchmark::State& state, TSize size) {
    auto form = MakeFixedForm(size);
    for (int i = 0; i < 30; ++i)
        Frame(*form);
    TFrameCounters counters;
    int frames = 0;
    for (auto _ : state) {
        Frame(*form);
        ++frames;
    }
    counters.Report(state, frames);
    form->Close();
}
BENCHMARK_CAPTURE(FrameHome, full, TSize::Full)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(FrameHome, 64x48, TSize::Small)->Unit(benchmark::kMillisecond)->UseRealTime();

void FrameGalaxyMap(benchmark::State& state, TSize size) {
    auto form = MakeFixedForm(size);
    form->MapMode = true;
    SectorZoom = false;
    for (int i = 0; i < 30; ++i)
        Frame(*form);
    TFrameCounters counters;
    int frames = 0;
    for (auto _ : state) {
        Frame(*form);
        ++frames;
    }
    counters.Report(state, frames);
    form->Close();
}
BENCHMARK_CAPTURE(FrameGalaxyMap, full, TSize::Full)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(FrameGalaxyMap, 64x48, TSize::Small)->Unit(benchmark::kMillisecond)->UseRealTime();

// The crowded scene, frames 200-259 (one benchmark iteration each), each timed frame followed by
// an untimed replay of the floor captured from frame 189: frame_ms, floor_ms and frame/floor
// are means over the 60 frames, measured side by side so the machine's load weighs on both.
void FrameCrowd(benchmark::State& state, int ships, TSize size) {
    auto form = MakeFixedForm(size);
    const TCrowd crowd(ships);
    Settle(*form, SettleFrames - 11, crowd);
    TFloor floor;
    floor.Capture(*form, crowd); // frame 189
    // Frames 190-199 drawn: the GL compiles the programs the scene's states need in the first
    // frames that use them (and the first fills the sky cache), which is no part of a steady
    // frame; so does the floor's first replay.
    for (int i = 0; i < 10; ++i) {
        crowd.Hold();
        Frame(*form);
    }
    floor.Draw();
    double frameSeconds = 0, floorSeconds = 0;
    int frames = 0;
    TFrameCounters counters;
    for (auto _ : state) {
        crowd.Hold();
        const auto t0 = std::chrono::steady_clock::now();
        Frame(*form);
        const auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        const auto f0 = std::chrono::steady_clock::now();
        floor.Draw();
        const auto f1 = std::chrono::steady_clock::now();
        state.ResumeTiming();
        frameSeconds += Seconds(t0, t1);
        floorSeconds += Seconds(f0, f1);
        ++frames;
    }
    counters.Report(state, frames);
    state.counters["frame_ms"] = frameSeconds * 1000 / frames;
    state.counters["floor_ms"] = floorSeconds * 1000 / frames;
    state.counters["frame/floor"] = floorSeconds > 0 ? frameSeconds / floorSeconds : 0;
    state.counters["particles"] = ParticleCount();
    state.counters["ships_in_view"] = static_cast<double>(form->ShipsInView.size());
    state.counters["floor_quads"] = static_cast<double>(floor.Quads);
    state.SetLabel("frames 200-259");
    form->Close();
}
BENCHMARK_CAPTURE(FrameCrowd, 500, 500, TSize::Full)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(CrowdTimedFrames);
BENCHMARK_CAPTURE(FrameCrowd, 1000, 1000, TSize::Full)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(CrowdTimedFrames);
BENCHMARK_CAPTURE(FrameCrowd, 1000_64x48, 1000, TSize::Small)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(CrowdTimedFrames);

// The tick alone in the crowded scene, to tell the game's share of a frame from the drawing's.
void TickCrowd(benchmark::State& state) {
    auto form = MakeFixedForm(TSize::Small);
    const TCrowd crowd(static_cast<int>(state.range(0)));
    Settle(*form, SettleFrames, crowd);
    for (auto _ : state) {
        crowd.Hold();
        Game->Tick();
    }
    form->Close();
}
BENCHMARK(TickCrowd)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        ResetErrorForTesting();
        ResetGLModuleForTesting();
        auto form = MakeForm();
        Frame(*form);
        form->Close();
    }
}
BENCHMARK(StartupToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The build's asset generator writing a whole asset folder into a fresh temporary folder.
void AssetGeneration(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        char tmpl[] = "/tmp/velmora-assetgen-XXXXXX";
        if (!mkdtemp(tmpl)) {
            state.SkipWithError("no temporary folder");
            return;
        }
        const std::string command = std::string("'") + VELMORA_ASSETGEN + "' '" + tmpl + "'";
        state.ResumeTiming();
        const int status = std::system(command.c_str());
        state.PauseTiming();
        std::error_code ec;
        fs::remove_all(tmpl, ec);
        state.ResumeTiming();
        if (status != 0) {
            state.SkipWithError("velmora-assetgen failed");
            return;
        }
    }
}
BENCHMARK(AssetGeneration)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// LoadAssets on a live form: every texture is decoded and uploaded again (the set finds the
// existing entries by name) and every model list recorded again.
void AssetLoading(benchmark::State& state) {
    ResetErrorForTesting();
    ResetGLModuleForTesting();
    auto form = MakeForm();
    Frame(*form);
    for (auto _ : state) {
        form->LoadAssets();
        GL.glFinish();
    }
    form->Close();
}
BENCHMARK(AssetLoading)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// --- Pictures and call logs for comparing builds ----------------------------------------------

uint32_t FixedClock() {
    return 123456;
}

bool WritePNG(const fs::path& file, int w, int h) {
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3), flipped(rgb.size());
    GL.glReadBuffer(GL_BACK);
    GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GL.glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    const size_t row = static_cast<size_t>(w) * 3;
    for (int y = 0; y < h; ++y)
        std::memcpy(&flipped[y * row], &rgb[(h - 1 - y) * row], row);
    return ::WritePNG(file.string(), w, h, flipped);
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
    SystemTick = FixedClock;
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
        if (!WritePNG(dir / (std::string(name) + ".png"), form.ClientWidth(), form.ClientHeight()))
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
    for (TSize size : {TSize::Full, TSize::Small}) {
        if (calls) break;
        // The crowded scene: frame 259, after the recorded settling frames and a few drawn ones.
        auto form = MakeFixedForm(size);
        const TCrowd crowd(1000);
        Settle(*form, SettleFrames + CrowdTimedFrames - 5, crowd);
        for (int i = 0; i < 5; ++i) {
            crowd.Hold();
            take(*form, 1, size == TSize::Full ? "crowd-1000" : "crowd-1000-64x48");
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
int RunFrames(int n, const std::string& scene, TSize size) {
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
                scene.c_str(), size == TSize::Full ? "full" : "64x48", n,
                static_cast<double>(NewCount().Calls - news) / n,
                static_cast<double>(MinorFaults() - faults) / n, ParticleCount(), form->ShipsInView.size());
    form->Close();
    return 0;
}

// Particles and ships in view at every frame of the crowded scene (all recorded), to see
// where it settles.
int TraceCrowd(int frames) {
    auto form = MakeFixedForm(TSize::Small);
    const TCrowd crowd(1000);
    TRecordedFrames recorded(*form);
    for (int i = 0; i < frames; ++i) {
        crowd.Hold();
        recorded.Frame(*form);
        std::printf("%d %d %zu\n", i, ParticleCount(), form->ShipsInView.size());
    }
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    CountNew(true);
    KeepHeapForFrames(); // as the game does
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::error_code ec;
    fs::current_path(AssetDir(), ec);
    int frames = 0;
    std::string scene = "crowd1000";
    TSize size = TSize::Full;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--shots=", 0) == 0) return WriteScenes(a.substr(8), false) == 0 ? 0 : 1;
        if (a.rfind("--calls=", 0) == 0) return WriteScenes(a.substr(8), true) == 0 ? 0 : 1;
        if (a.rfind("--trace-crowd=", 0) == 0) return TraceCrowd(std::atoi(a.c_str() + 14));
        if (a.rfind("--frames=", 0) == 0) frames = std::atoi(a.c_str() + 9);
        if (a.rfind("--scene=", 0) == 0) scene = a.substr(8);
        if (a == "--small") size = TSize::Small;
    }
    if (frames > 0) return RunFrames(frames, scene, size);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
