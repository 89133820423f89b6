// Particle engine drawing: the GL calls it issues (through the recording GL table) and a real
// offscreen render of an explosion, written to a PNG for a person to look at.
#include "engine/extra/ParticleEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/gl/recorder/GLRecorder.h"
#include "engine/gl/qxGL.h"
#include "platform/window/HostWindow.h"
#include "tests/support/GLTestSupport.h"
#include "tools/pngwriter/PNGWriter.h"

namespace {

// A slot with a GL name (from the live GL table) and no pixels.
int32_t AddNamedSlot(const std::string& name) {
    const int32_t i = Textures->AddTexture2(name, "", true);
    TTexture& t = Textures->Items[static_cast<size_t>(i)];
    t.InUse = true;
    GL.glGenTextures(1, &t.GLTexture);
    return i;
}

class RecordedDraw : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetErrorForTesting();
        ResetGLModuleForTesting();
        Rec = std::make_unique<TGLRecorder>();
        TexA = AddNamedSlot("a");
        TexB = AddNamedSlot("b");
        NameA = Textures->Items[static_cast<size_t>(TexA)].GLTexture;
        NameB = Textures->Items[static_cast<size_t>(TexB)].GLTexture;
        KindA = uint16_t(E.AddParticleType(TexA, 1, -0.1f, 0));
        KindB = uint16_t(E.AddParticleType(TexB, 1, -0.1f, 0));
        Rec->Clear();
    }
    void TearDown() override {
        ResetGLModuleForTesting();
        Rec.reset();
        ResetErrorForTesting();
    }
    std::vector<double> Binds() const {
        std::vector<double> names;
        for (const TGLCall& c : Rec->Only("glBindTexture"))
            names.push_back(c.Args[1]);
        return names;
    }
    std::vector<TVector3f> Vertices() const {
        std::vector<TVector3f> v;
        for (const TGLCall& c : Rec->Only("glVertex3f"))
            v.push_back(TVector3f{float(c.Args[0]), float(c.Args[1]), float(c.Args[2])});
        return v;
    }
    // Particle quads arrive as vertex arrays.
    std::vector<TVector3f> QuadCorners() const {
        std::vector<TVector3f> v;
        for (const TGLArrayVertex& a : Rec->ArrayVertices)
            v.push_back(TVector3f{a.Position[0], a.Position[1], a.Position[2]});
        return v;
    }
    std::vector<std::pair<double, double>> QuadTexCoords() const {
        std::vector<std::pair<double, double>> v;
        for (const TGLArrayVertex& a : Rec->ArrayVertices)
            v.emplace_back(a.TexCoord[0], a.TexCoord[1]);
        return v;
    }
    std::vector<std::pair<double, double>> TexCoords() const {
        std::vector<std::pair<double, double>> v;
        for (const TGLCall& c : Rec->Only("glTexCoord2f"))
            v.emplace_back(c.Args[0], c.Args[1]);
        return v;
    }

    std::unique_ptr<TGLRecorder> Rec;
    TParticleEngine E;
    int32_t TexA = 0, TexB = 0;
    double NameA = 0, NameB = 0;
    uint16_t KindA = 0, KindB = 0;
};

TEST_F(RecordedDraw, EmptyEngineDrawsAndBindsNothing) {
    E.UpdateBillboard();
    Rec->Clear();
    E.DrawParticles(-1);
    E.DrawTrails(0, 5);
    EXPECT_TRUE(Rec->Calls.empty()) << Rec->Trace();
}

TEST_F(RecordedDraw, OneQuadRunPerTextureInArrayOrder) {
    const uint16_t kinds[] = {KindA, KindA, KindB, KindB, KindA};
    float red = 0.1f;
    for (uint16_t k : kinds)
        E.AddParticle(k, red += 0.1f, 0.5f, 0.25f, 1, 0, 0, 0);
    E.UpdateBillboard();
    Rec->Clear();
    E.DrawParticles(-1);
    // One draw of quads per run, binding between runs; no immediate-mode vertices.
    EXPECT_EQ(Binds(), (std::vector<double>{NameA, NameB, NameA}));
    const std::vector<TGLCall> draws = Rec->Only("glDrawArrays");
    ASSERT_EQ(draws.size(), 3u) << Rec->Trace();
    EXPECT_EQ(draws[0].Args, (std::vector<double>{GL_QUADS, 0, 8}));
    EXPECT_EQ(draws[1].Args, (std::vector<double>{GL_QUADS, 8, 8}));
    EXPECT_EQ(draws[2].Args, (std::vector<double>{GL_QUADS, 16, 4}));
    EXPECT_EQ(Rec->Count("glBegin"), 0);
    EXPECT_EQ(Rec->Count("glVertex3f"), 0);
    ASSERT_EQ(Rec->ArrayVertices.size(), 20u);
    // Every corner carries its particle's colour, in array order.
    for (size_t v = 0; v < 20; ++v) {
        const float* c = Rec->ArrayVertices[v].Color;
        const size_t quad = v / 4;
        EXPECT_FLOAT_EQ(c[0], 0.2f + 0.1f * float(quad)) << v;
        EXPECT_FLOAT_EQ(c[1], 0.5f);
        EXPECT_FLOAT_EQ(c[2], 0.25f);
        EXPECT_FLOAT_EQ(c[3], 1);
    }
    // The arrays are switched off again and the current colour is the last particle's, as
    // after the immediate form.
    EXPECT_EQ(Rec->Count("glEnableClientState"), 3);
    EXPECT_EQ(Rec->Count("glDisableClientState"), 3);
    ASSERT_EQ(Rec->Names().back(), "glColor4fv");
    EXPECT_NEAR(Rec->Calls.back().Args[0], 0.6, 1e-6);

    // Only kind B: particle 0's texture is still bound first, then B's run.
    Textures->SetTex(-1, false);
    Rec->Clear();
    E.DrawParticles(KindB);
    EXPECT_EQ(Binds(), (std::vector<double>{NameA, NameB}));
    EXPECT_EQ(Rec->ArrayVertices.size(), 8u);

    // A filter no particle passes binds particle 0's texture and draws nothing.
    Textures->SetTex(-1, false);
    Rec->Clear();
    E.DrawParticles(KindB + 1);
    EXPECT_EQ(Binds(), (std::vector<double>{NameA}));
    EXPECT_EQ(Rec->Count("glDrawArrays"), 0);
}

TEST_F(RecordedDraw, QuadsFaceTheCamera) {
    TParticle& p = E.AddParticle(KindA, 1, 1, 1, 0.5f, 1, 2, 3);
    (void)p;
    // A camera turned 30 degrees about y and 50 about x, moved away: a rotation plus translation.
    const double ay = 30 * M_PI / 180, ax = 50 * M_PI / 180;
    const double cy = std::cos(ay), sy = std::sin(ay), cx = std::cos(ax), sx = std::sin(ax);
    // R = Rx * Ry, column-major with the translation in the last column.
    const double R[3][3] = {{cy, 0, sy}, {sx * sy, cx, -sx * cy}, {-cx * sy, sx, cx * cy}};
    std::vector<double> m(16, 0);
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            m[static_cast<size_t>(col) * 4 + static_cast<size_t>(row)] = R[row][col];
    m[12] = 4, m[13] = -5, m[14] = -20, m[15] = 1;
    GL.glMatrixMode(GL_PROJECTION);
    GL.gluPerspective(60, 1, 1, 100);
    GL.glMatrixMode(GL_MODELVIEW);
    GL.glLoadMatrixd(m.data());
    E.Draw();
    const std::vector<TVector3f> v = QuadCorners();
    ASSERT_EQ(v.size(), 4u);
    // In eye space each corner is the centre plus (-s,-s), (s,-s), (s,s), (-s,s).
    const double expected[4][2] = {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}};
    for (int k = 0; k < 4; ++k) {
        const double d[3] = {v[size_t(k)].x - 1.0, v[size_t(k)].y - 2.0, v[size_t(k)].z - 3.0};
        double eye[3];
        for (int row = 0; row < 3; ++row)
            eye[row] = R[row][0] * d[0] + R[row][1] * d[1] + R[row][2] * d[2];
        EXPECT_NEAR(eye[0], expected[k][0], 1e-5) << k;
        EXPECT_NEAR(eye[1], expected[k][1], 1e-5) << k;
        EXPECT_NEAR(eye[2], 0, 1e-5) << k;
    }
    EXPECT_EQ(QuadTexCoords(), (std::vector<std::pair<double, double>>{{0, 1}, {1, 1}, {1, 0}, {0, 0}}));
}

TEST_F(RecordedDraw, QuadsOutsideTheViewAreNotSent) {
    // A 90-degree view along -z from the origin: at depth 10 it reaches 10 to each side.
    GL.glMatrixMode(GL_PROJECTION);
    GL.gluPerspective(90, 1, 1, 100);
    GL.glMatrixMode(GL_MODELVIEW);
    E.AddParticle(KindA, 0.1f, 0, 0, 0.5f, 0, 0, -10);     // in the middle
    E.AddParticle(KindA, 0.2f, 0, 0, 0.5f, 10.3f, 0, -10); // centre outside, a corner inside
    E.AddParticle(KindA, 0.3f, 0, 0, 0.5f, 12, 0, -10);    // wholly right of the view
    E.AddParticle(KindA, 0.4f, 0, 0, 0.5f, 0, 0, 5);       // behind the eye
    E.AddParticle(KindA, 0.5f, 0, 0, 0.5f, 0, 0, -200);    // beyond the far plane
    E.Draw();
    const std::vector<TVector3f> v = QuadCorners();
    ASSERT_EQ(v.size(), 8u);
    EXPECT_FLOAT_EQ(v[0].x + v[2].x, 0);
    EXPECT_FLOAT_EQ(v[4].x + v[6].x, 2 * 10.3f);
    // The current colour is the last particle's, as if all had been drawn.
    ASSERT_FALSE(Rec->Only("glColor4fv").empty());
    EXPECT_FLOAT_EQ(float(Rec->Only("glColor4fv").back().Args[0]), 0.5f);

    // None in view: nothing is sent, the colour is still put back.
    E.ClearParticles();
    E.AddParticle(KindA, 0.6f, 0, 0, 0.5f, 0, 0, 5);
    Rec->Clear();
    E.Draw();
    EXPECT_EQ(Rec->Count("glDrawArrays"), 0);
    ASSERT_FALSE(Rec->Only("glColor4fv").empty());
    EXPECT_FLOAT_EQ(float(Rec->Only("glColor4fv").back().Args[0]), 0.6f);
}

TEST_F(RecordedDraw, QuadsBetweenPixelCentresAreNotSent) {
    // 90 degrees over 480 pixels: at depth 100 a pixel is 100 / 240 units wide and high, and
    // the pixel right of and above the view's centre has its centre at (0.5, 0.5) pixels.
    const float pixel = 100.0f / 240;
    GL.glMatrixMode(GL_PROJECTION);
    GL.gluPerspective(90, 640.0 / 480, 1, 1000);
    GL.glMatrixMode(GL_MODELVIEW);
    GL.glViewport(0, 0, 640, 480);
    E.AddParticle(KindA, 1, 1, 1, 0.01f, pixel / 2, pixel / 2, -100);                // over a pixel centre
    E.AddParticle(KindA, 1, 1, 1, 0.01f, 0.05f * pixel, 0.05f * pixel, -100);        // between centres
    E.AddParticle(KindA, 1, 1, 1, 0.6f * pixel, 0.05f * pixel, 0.05f * pixel, -100); // reaching one
    E.Draw();
    const std::vector<TVector3f> v = QuadCorners();
    ASSERT_EQ(v.size(), 8u);
    EXPECT_FLOAT_EQ(v[0].x + v[2].x, pixel);
    EXPECT_FLOAT_EQ(v[4].x + v[6].x, 0.1f * pixel);
}

TEST_F(RecordedDraw, DrawBracketsItsStateChanges) {
    TRenderSettings& rs = *Engine->RenderSettings;
    rs.SetLighting(true);
    rs.SetCullBack(true);
    E.AddParticle(KindA, 1, 1, 1, 1, 0, 0, 0);
    E.AddTrail(TVector3f{}, TColor4f{1, 1, 1, 1}, 1, 4, TexB, false);
    E.Trails[0].Position = TVector3f{0, 0, 5};
    E.Update(1);
    E.Update(1);
    Rec->Clear();
    E.Draw();
    const std::vector<std::string> names = Rec->Names();
    auto at = [&](const std::string& name, const std::vector<double>& args) {
        for (size_t i = 0; i < Rec->Calls.size(); ++i)
            if (Rec->Calls[i].Name == name && Rec->Calls[i].Args == args) return long(i);
        return -1L;
    };
    const long maskOff = at("glDepthMask", {0}), lightOff = at("glDisable", {GL_LIGHTING});
    const long firstQuad = at("glDrawArrays", {GL_QUADS, 0, 4}), cullOff = at("glDisable", {GL_CULL_FACE});
    const long firstStrip = at("glBegin", {GL_TRIANGLE_STRIP}), lightOn = at("glEnable", {GL_LIGHTING});
    const long maskOn = at("glDepthMask", {1});
    ASSERT_GE(maskOff, 0) << Rec->Trace();
    EXPECT_LT(maskOff, lightOff);
    EXPECT_LT(lightOff, firstQuad);
    EXPECT_LT(firstQuad, cullOff);
    EXPECT_LT(cullOff, firstStrip);
    EXPECT_LT(firstStrip, lightOn);
    EXPECT_LT(lightOn, maskOn);
    EXPECT_EQ(Rec->Count("glDrawArrays"), 1); // one run of quads
    EXPECT_EQ(Rec->Count("glBegin"), 3);      // three ribbons
    EXPECT_EQ(rs.Level, 0);
    EXPECT_TRUE(rs.Lighting());
    EXPECT_TRUE(rs.CullBack());

    // A full stack: the particles still draw and the caller's levels stay as they were.
    while (rs.Push()) {
    }
    const int8_t full = rs.Level;
    E.Draw();
    EXPECT_EQ(rs.Level, full);
}

TEST_F(RecordedDraw, TrailRibbonsRampAtBothEnds) {
    // A trail shorter than two widths: head ramp while d < Width, tail ramp after.
    E.AddTrail(TVector3f{}, TColor4f{0.2f, 0.4f, 0.6f, 1}, 1, 3, TexB, false);
    TTrail& t = E.Trails[0];
    t.Points = {{0, 0, 0}, {0.5f, 0, 0}, {1.5f, 0, 0}};
    t.Segments = {0.5f, 1.0f, 0.3f};
    t.PointCount = 3;
    t.Length = 1.8f;
    E.DrawTrails(0, 1);
    EXPECT_EQ(Binds(), (std::vector<double>{NameB}));
    EXPECT_EQ(Rec->Count("glColor4fv"), 1);
    EXPECT_EQ(Rec->Count("glBegin"), 3);
    const auto tc = TexCoords();
    ASSERT_EQ(tc.size(), 15u);
    const std::vector<std::pair<double, double>> strip = {
        {1, 0.5}, {0.75, 1}, {0.75, 0}, {0.15, 1}, {0.15, 0}};
    for (int r = 0; r < 3; ++r)
        for (size_t k = 0; k < strip.size(); ++k) {
            EXPECT_NEAR(tc[size_t(r) * 5 + k].first, strip[k].first, 1e-6);
            EXPECT_NEAR(tc[size_t(r) * 5 + k].second, strip[k].second, 1e-6);
        }
    const std::vector<TVector3f> v = Vertices();
    ASSERT_EQ(v.size(), 15u);
    EXPECT_FLOAT_EQ(v[1].x, -0.5f); // x ribbon: point 1 - (Width, 0, 0)
    EXPECT_FLOAT_EQ(v[2].x, 1.5f);
    EXPECT_FLOAT_EQ(v[6].y, -1); // y ribbon
    EXPECT_FLOAT_EQ(v[12].z, 1); // z ribbon

    // Fading: transparent head, then alpha 1 - d / Length at every point.
    t.FadeOut = true;
    Rec->Clear();
    E.DrawTrails(0, 1);
    EXPECT_EQ(Rec->Count("glColor4f"), 3);
    EXPECT_TRUE(Rec->Has("glColor4f", {0, 0, 0, 0}));
    const auto colours = Rec->Only("glColor4fv");
    ASSERT_EQ(colours.size(), 6u);
    EXPECT_NEAR(colours[0].Args[3], 1 - 0.5 / 1.8, 1e-6);
    EXPECT_NEAR(colours[1].Args[3], 1 - 1.5 / 1.8, 1e-6);
    EXPECT_NEAR(colours[0].Args[1], 0.4, 1e-6);
}

TEST_F(RecordedDraw, TrailsWithoutTwoPointsOrLengthAreSkipped) {
    E.AddTrail(TVector3f{}, TColor4f{1, 1, 1, 1}, 1, 4, TexA, false);
    E.Update(1); // one point
    E.AddTrail(TVector3f{}, TColor4f{1, 1, 1, 1}, 1, 4, TexA, false);
    E.Trails[1].PointCount = 3; // points, but no length
    E.AddTrail(TVector3f{}, TColor4f{1, 1, 1, 1}, 1, 4, TexA, false);
    Rec->Clear();
    E.DrawTrails(0, 3);
    EXPECT_TRUE(Rec->Calls.empty()) << Rec->Trace();
    E.Trails[2].Position = TVector3f{3, 0, 0};
    E.Update(1);
    E.Update(1);
    Rec->Clear();
    E.DrawTrails(1, 100); // a range past the end is cut to the trails in use
    EXPECT_EQ(Rec->Count("glBegin"), 3);
}

// --- A real offscreen context --------------------------------------------------------------

constexpr int W = 480, H = 360;

// A soft round glow, white with alpha falling off from the centre.
int32_t GlowTexture() {
    constexpr int N = 32;
    const int32_t i = AddNamedSlot("glow");
    TTexture& t = Textures->Items[static_cast<size_t>(i)];
    t.Width = t.ImageWidth = N;
    t.Height = t.ImageHeight = N;
    t.Depth = 1;
    t.BytesPerPixel = 4;
    t.Data.reset(new uint8_t[N * N * 4]);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const double dx = (x + 0.5) / N * 2 - 1, dy = (y + 0.5) / N * 2 - 1;
            const double a = std::max(0.0, 1 - std::sqrt(dx * dx + dy * dy));
            uint8_t* p = &t.Data[size_t(y * N + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(255 * a * a);
        }
    Textures->Upload2D(t);
    return i;
}

TEST(ParticleRender, ExplosionOnAnOffscreenContext) {
    ChooseRendererFromEnvironment();
    ResetErrorForTesting();
    ResetGLModuleForTesting();
    THostWindow window("particles", W, H);
    ASSERT_TRUE(Engine->CreateGLWindow(&window)) << LastErrorText();

    TParticleEngine e;
    const uint16_t kind = uint16_t(e.AddParticleType(GlowTexture(), 0.5f, -0.03f, -0.001f));
    // The game's explosion: 100 particles flung out in the plane, some up and down.
    RandSeed(2024);
    for (int i = 0; i < 100; ++i) {
        const double a = 2 * M_PI * RandomReal();
        const double v = RandomReal();
        const float red = float(0.5 + 0.5 * RandomReal());
        const float green = float(0.5 + 0.5 * RandomReal());
        TParticle& p = e.AddParticle(kind, red, green, 0.2f, 0.3f, 0, 0, 0);
        const double up = (RandomReal() - 0.5) * v;
        p.Velocity = TVector3f{float(v * std::cos(a)), float(up), float(v * std::sin(a))};
    }
    // And a short fading trail curling in towards it.
    e.AddTrail(TVector3f{-6, 0, 3}, TColor4f{0.3f, 0.6f, 1, 1}, 0.25f, 30, 0, true);
    for (int f = 0; f < 30; ++f) {
        const float t = float(f) / 29;
        e.Trails[0].Position = TVector3f{-6 + 5 * t, 0, 3 - 2 * t * t};
        e.Update(0);
    }
    for (int f = 0; f < 4; ++f)
        e.Update(1);
    ASSERT_EQ(e.ParticleCount, 100);

    Engine->Clear(true, true);
    GL.glMatrixMode(GL_MODELVIEW);
    GL.glLoadIdentity();
    GL.gluLookAt(0, 7, 9, 0, 0, 0, 0, 1, 0);
    TRenderSettings& rs = *Engine->RenderSettings;
    rs.Push();
    rs.SetAddBlend(true);
    Textures->EnableTextures();
    e.Draw();
    rs.Pop();
    const std::vector<uint8_t> rgb = ReadScreen(W, H);
    EXPECT_EQ(GL.glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(rs.Level, 0);

    const std::string dir = PathPictureFolder(VELMORA_TEST_PICTURES);
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(WritePNG(dir + "/explosion.png", W, H, rgb));

    // Bright warm centre (red and green above blue), black corners.
    const uint8_t* centre = &rgb[(size_t(H / 2) * W + W / 2) * 3];
    EXPECT_GT(centre[0], 100);
    EXPECT_GT(centre[0], centre[2]);
    EXPECT_GT(centre[1], centre[2]);
    for (int y : {2, H - 3})
        for (int x : {2, W - 3})
            EXPECT_EQ(rgb[(size_t(y) * W + x) * 3], 0) << x << "," << y;
}

} // namespace
