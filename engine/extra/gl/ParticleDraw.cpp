// ParticleDraw.cpp -- drawing the particle engine: camera-facing quads batched by texture, and
// trails as three crossed ribbons. Everything goes through the GL table and the engine's
// render-state stack and texture set.
#include "engine/extra/ParticleEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/gl/qxGL.h"
#include "engine/math/qxMatrix.h"

namespace {

void Vertex(const TVector3f& p) {
    GL.glVertex3f(p.x, p.y, p.z);
}

// p + (a + b) * s
TVector3f Corner(const TVector3f& p, const TVector3f& a, const TVector3f& b, float s) {
    return TVector3f{p.x + (a.x + b.x) * s, p.y + (a.y + b.y) * s, p.z + (a.z + b.z) * s};
}

TVector3f Neg(const TVector3f& v) {
    return TVector3f{-v.x, -v.y, -v.z};
}

// Where points land in the window under the current matrices and viewport.
class TWindowMap {
  public:
    TWindowMap() {
        float projection[16] = {}, modelView[16] = {};
        GL.glGetFloatv(GL_PROJECTION_MATRIX, projection);
        GL.glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
        GLint view[4] = {0, 0, 0, 0};
        GL.glGetIntegerv(GL_VIEWPORT, view);
        MatrixProduct(projection, modelView, Clip);
        X = static_cast<float>(view[0]);
        Y = static_cast<float>(view[1]);
        HalfW = static_cast<float>(view[2]) / 2;
        HalfH = static_cast<float>(view[3]) / 2;
    }

    // True when no pixel centre lies within the window rectangle around the four corners of
    // a quad (each at least a little in front of the eye; otherwise false). A margin of a
    // twentieth of a pixel covers the GL's own rounding of the corners.
    template <typename TVertex> bool MissesEveryPixel(const TVertex* v) const {
        constexpr float margin = 0.05f;
        float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        for (int k = 0; k < 4; ++k) {
            const TVector3f& p = v[k].Position;
            float clip[4];
            TransformPoint(Clip, p.x, p.y, p.z, clip);
            const float w = clip[3];
            if (!(w > 1e-4f)) return false;
            const float x = X + HalfW * (1 + clip[0] / w);
            const float y = Y + HalfH * (1 + clip[1] / w);
            x0 = k == 0 ? x : std::min(x0, x);
            x1 = k == 0 ? x : std::max(x1, x);
            y0 = k == 0 ? y : std::min(y0, y);
            y1 = k == 0 ? y : std::max(y1, y);
        }
        // Pixel centres sit at n + 0.5: the rectangle holds one when it holds one in x and in y.
        const bool columns = std::floor(x1 + margin - 0.5f) >= std::ceil(x0 - margin - 0.5f);
        const bool rows = std::floor(y1 + margin - 0.5f) >= std::ceil(y0 - margin - 0.5f);
        return !(columns && rows);
    }

  private:
    float Clip[16] = {};
    float X = 0, Y = 0, HalfW = 0, HalfH = 0;
};

// Texture s along a trail: 1 at the head falling to 0.5 over one width, 0.5 in the middle,
// falling to 0 over the last width. A trail without width has no ramps.
float RibbonS(float d, float length, float width) {
    if (!(width > 0)) return 0.5f;
    if (d < width) return std::max(1 - 0.5f * d / width, 0.5f);
    if (d > length - width) return std::min(0.5f * (length - d) / width, 0.5f);
    return 0.5f;
}

} // namespace

void TParticleEngine::UpdateBillboard() {
    float m[16] = {};
    GL.glGetFloatv(GL_MODELVIEW_MATRIX, m);
    TMatrix4f modelView;
    std::memcpy(modelView.m, m, sizeof m);
    RotationPart(modelView, Billboard);
    InvertMatrix(Billboard);
}

void TParticleEngine::Draw() {
    UpdateBillboard();
    GL.glDepthMask(GL_FALSE);
    TRenderSettings& rs = *Engine->RenderSettings;
    // A full stack refuses the push; popping anyway would drop the caller's level instead.
    const bool pushed = rs.Push();
    rs.SetLighting(false);
    DrawParticles(-1);
    rs.SetCullBack(false);
    DrawTrails(0, TrailCount);
    if (pushed) rs.Pop();
    GL.glDepthMask(GL_TRUE);
}

void TParticleEngine::DrawParticles(int32_t Filter) {
    const int32_t count = std::min<int32_t>(ParticleCount, static_cast<int32_t>(Particles.size()));
    if (count < 1) return;
    const TParticle* last = GatherQuads(count, Filter);
    // Bound even when particle 0 is filtered out.
    Textures->SetTex(TypeOf(Particles[0].Kind).Texture, false);
    if (QuadRuns.empty()) {
        // Every quad outside the view: the current colour is still the one drawing them leaves.
        if (last) GL.glColor4fv(&last->Color.r);
        return;
    }
    DrawQuadRuns();
    // The colour array leaves the current colour undefined; put back what the last quad set.
    GL.glColor4fv(&last->Color.r);
}

// Tens of thousands of particles are normal in a crowded sector: the quads go to the GL as
// client vertex arrays, one glDrawArrays per run of one texture, instead of nine immediate
// calls per particle. Corners, texture coordinates and colours are those the immediate form
// would send, in the same order. A quad that would give no pixel is not sent at all: one
// wholly outside the view (its corners lie within size x sqrt 2 of its centre), and one so
// small or so far that no pixel centre lies within its corners' window rectangle (the GL fills
// a pixel only for a centre inside a triangle). Far trails are mostly such.
const TParticle* TParticleEngine::GatherQuads(int32_t count, int32_t Filter) {
    TVector3f rt, up;
    MatrixRow(Billboard, 0, rt);
    MatrixRow(Billboard, 1, up);
    const TVector3f nrt = Neg(rt), nup = Neg(up);
    if (QuadVertices.size() < static_cast<size_t>(count) * 4)
        QuadVertices.resize(static_cast<size_t>(count) * 4);
    QuadRuns.clear();
    const TFrustum view = Engine->ViewFrustum();
    const TWindowMap window;
    int32_t current = TypeOf(Particles[0].Kind).Texture;
    int32_t quads = 0;
    const TParticle* last = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        const TParticle& p = Particles[static_cast<size_t>(i)];
        if (Filter != -1 && p.Kind != Filter) continue;
        last = &p;
        float depth = 0;
        if (!view.Holds(p.Position.x, p.Position.y, p.Position.z, std::fabs(p.Size) * 1.4142136f, depth))
            continue;
        const float s = p.Size;
        TQuadVertex* v = &QuadVertices[static_cast<size_t>(quads) * 4];
        v[0] = TQuadVertex{0, 1, p.Color, Corner(p.Position, nrt, nup, s)};
        v[1] = TQuadVertex{1, 1, p.Color, Corner(p.Position, rt, nup, s)};
        v[2] = TQuadVertex{1, 0, p.Color, Corner(p.Position, rt, up, s)};
        v[3] = TQuadVertex{0, 0, p.Color, Corner(p.Position, up, nrt, s)};
        if (window.MissesEveryPixel(v)) continue;
        const int32_t texture = TypeOf(p.Kind).Texture;
        if (QuadRuns.empty() || texture != current) {
            if (!QuadRuns.empty()) QuadRuns.back().Count = quads - QuadRuns.back().First;
            current = texture;
            QuadRuns.push_back(TQuadRun{quads, 0, texture});
        }
        ++quads;
    }
    if (!QuadRuns.empty()) QuadRuns.back().Count = quads - QuadRuns.back().First;
    return last;
}

void TParticleEngine::DrawQuadRuns() {
    const TQuadVertex* base = QuadVertices.data();
    constexpr GLsizei stride = sizeof(TQuadVertex);
    GL.glEnableClientState(GL_VERTEX_ARRAY);
    GL.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    GL.glEnableClientState(GL_COLOR_ARRAY);
    GL.glTexCoordPointer(2, GL_FLOAT, stride, &base->S);
    GL.glColorPointer(4, GL_FLOAT, stride, &base->Color.r);
    GL.glVertexPointer(3, GL_FLOAT, stride, &base->Position.x);
    for (const TQuadRun& run : QuadRuns) {
        Textures->SetTex(run.Texture, false);
        GL.glDrawArrays(GL_QUADS, run.First * 4, run.Count * 4);
    }
    GL.glDisableClientState(GL_VERTEX_ARRAY);
    GL.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    GL.glDisableClientState(GL_COLOR_ARRAY);
}

void TParticleEngine::DrawTrails(int32_t First, int32_t Count) {
    const int64_t inUse = std::min<int64_t>(TrailCount, static_cast<int64_t>(Trails.size()));
    const int64_t end = std::min<int64_t>(int64_t(First) + Count, inUse);
    for (int64_t i = std::max<int64_t>(First, 0); i < end; ++i) {
        const TTrail& t = Trails[static_cast<size_t>(i)];
        const auto room = static_cast<int32_t>(std::min(t.Points.size(), t.Segments.size()));
        const int32_t points = std::min(t.PointCount, room);
        if (points <= 1 || !(t.Length > 0)) continue;
        Textures->SetTex(t.Texture, false);
        TColor4f c = t.Color;
        if (!t.FadeOut) GL.glColor4fv(&c.r);
        const TVector3f axes[3] = {{t.Width, 0, 0}, {0, t.Width, 0}, {0, 0, t.Width}};
        for (const TVector3f& a : axes) {
            GL.glBegin(GL_TRIANGLE_STRIP);
            // The head is a single vertex: the strip starts with a point.
            GL.glTexCoord2f(1, 0.5f);
            if (t.FadeOut) GL.glColor4f(0, 0, 0, 0);
            Vertex(t.Points[0]);
            float d = t.Segments[0];
            for (int32_t k = 1; k < points; ++k) {
                const float s = RibbonS(d, t.Length, t.Width);
                if (t.FadeOut) {
                    c.a = 1 - d / t.Length;
                    GL.glColor4fv(&c.r);
                }
                const TVector3f& p = t.Points[static_cast<size_t>(k)];
                GL.glTexCoord2f(s, 1);
                GL.glVertex3f(p.x - a.x, p.y - a.y, p.z - a.z);
                GL.glTexCoord2f(s, 0);
                GL.glVertex3f(p.x + a.x, p.y + a.y, p.z + a.z);
                d += t.Segments[static_cast<size_t>(k)];
            }
            GL.glEnd();
        }
    }
}
