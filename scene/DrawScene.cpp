// DrawScene.cpp -- one frame of the world: camera, sky box, warp tunnel, star and planets,
// star field, ships with engine trails, particles and beams; then the map when it is open.
#include "scene/SceneForm.h"

#include "engine/extra/ParticleEngine.h"
#include "engine/gl/GroupLists.h"
#include "engine/gl/LayerCache.h"
#include "engine/gl/qxGL.h"
#include "engine/math/GameMath.h"
#include "game/GameUnit.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
// A star colour as the packed 0x00BBGGRR value SetColor takes.
int32_t Packed(const TColor3b& c) {
    return c.R | (c.G << 8) | (c.B << 16);
}
int32_t PackedA(const TColor4b& c) {
    return static_cast<int32_t>(static_cast<uint32_t>(c.R) | (static_cast<uint32_t>(c.G) << 8) |
                                (static_cast<uint32_t>(c.B) << 16) | (static_cast<uint32_t>(c.A) << 24));
}

// Ships whose model reaches less far than this from their centre on the screen are drawn in
// low detail.
constexpr float LowDetailPixels = 2;

// out := camera x the ship's own transform (its place, roll and heading), the matrix the GL
// makes of glTranslatef and two glRotatef calls, in single precision.
void ShipTransform(const float camera[16], const TShip& s, float out[16]) {
    auto times = [](const float* a, const float* b, float* m) {
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                m[c * 4 + r] = a[r] * b[c * 4] + a[4 + r] * b[c * 4 + 1] + a[8 + r] * b[c * 4 + 2] +
                               a[12 + r] * b[c * 4 + 3];
    };
    float m[16];
    std::copy(camera, camera + 16, m);
    for (int r = 0; r < 4; ++r)
        m[12 + r] = m[r] * s.Position.x + m[8 + r] * s.Position.y + m[12 + r];
    const float roll = s.Roll * static_cast<float>(DegToRad),
                yaw = (270 - s.Heading) * static_cast<float>(DegToRad);
    const float rz[16] = {
        std::cos(roll), std::sin(roll), 0, 0, -std::sin(roll), std::cos(roll), 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float ry[16] = {std::cos(yaw), 0, -std::sin(yaw), 0, 0, 1, 0, 0,
                          std::sin(yaw), 0, std::cos(yaw),  0, 0, 0, 0, 1};
    float t[16];
    times(m, rz, t);
    times(t, ry, out);
}

bool SameSector(const TSectorCoord& a, const TSectorCoord& b) {
    return a.X == b.X && a.Y == b.Y;
}

// True when the viewport is the whole drawing surface, so a copy into it leaves nothing of the
// previous frame.
bool ViewportIsWindow() {
    GLint view[4] = {0, 0, 0, 0};
    GL.glGetIntegerv(GL_VIEWPORT, view);
    return view[0] == 0 && view[1] == 0 && view[2] == Engine->Width && view[3] == Engine->Height;
}
} // namespace

// The passes in the order their GL calls go out. The steps marked "state" change what later
// frames or the input handlers see; every other step only draws.
void TSceneForm::DrawScene() {
    if (!Game) return;
    const TSector& sector = Game->CurrentSector();

    if (MarkerTime < 1) MarkerTime += 0.01f; // state: the destination marker fades in
    const TPlanet* nearest = Game->NearestPlanet(PlayerShip);

    // The colour is cleared by the sky pass, unless the sky box comes from its cache.
    Engine->Clear(false, true);
    SetCamera();
    DrawSky(sector);
    if (PlayerShip && PlayerShip->WarpState > 0) DrawWarpTunnel(*PlayerShip);

    // Into the sector: local point (x, y) is GL (x, 0, y) from here on.
    EnterSector();
    PickGround(); // state: MapCursor
    Engine->SetLight(0, GL_POSITION, 50000, 500, 50000, 1);

    if (sector.Color) DrawStarAndPlanets(sector, nearest);
    DrawStarField();
    DrawShips(sector);
    EmitEngineTrails(); // state: new trail particles
    DrawEffects();
    if (Game->ParticleEngine) Game->ParticleEngine->Update(1); // state: particles advance a frame

    if (MapMode) DrawMap(); // state: MapCursor, MapSectorX/Y, HoverKind, FocusTime
}

void TSceneForm::SetCamera() {
    GL.glLoadIdentity();
    GL.glTranslatef(0, 0, -Game->CamDist);
    GL.glRotatef(Game->CamPitch, 1, 0, 0);
    GL.glRotatef(Game->CamYaw, 0, 1, 0);
}

void TSceneForm::EnterSector() {
    GL.glTranslatef(-Game->CamPos.x, 0, -Game->CamPos.y);
}

void TSceneForm::SetShipColor(const TSector& sector) {
    if (sector.Color)
        Engine->SetColor(Packed(*sector.Color));
    else
        Engine->SetColor(0.7f, 0.7f, 0.7f);
}

void TSceneForm::ShipMatrix(const TShip& s, float out[16]) {
    static const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ShipTransform(identity, s, out);
}

void TSceneForm::DrawSky(const TSector& sector) {
    const std::string backName = "back" + std::to_string(sector.Background);
    // Six screen-filling textured faces are the dearest layer on a software renderer, and the
    // sky changes only when the camera turns: it is drawn into an offscreen copy when what
    // decides its picture changes, and copied into the frame otherwise. Drawn onto black
    // either way (the copy is cleared to black, additive blending adds to it), so the pixels
    // are those of drawing it into the frame; it covers the whole view, so the frame needs no
    // colour clear then.
    if (!SkyCache) SkyCache = std::make_unique<TLayerCache>();
    if (TLayerCache::Available() && ViewportIsWindow()) {
        SkyKey.resize(36);
        GL.glGetFloatv(GL_MODELVIEW_MATRIX, &SkyKey[0]);
        GL.glGetFloatv(GL_PROJECTION_MATRIX, &SkyKey[16]);
        const int32_t back = Textures->IndexOf(backName), back0 = Textures->IndexOf("back0");
        SkyKey[32] = back >= 0 ? static_cast<float>(Textures->Items[back].GLTexture) : -1.0f;
        SkyKey[33] = back0 >= 0 ? static_cast<float>(Textures->Items[back0].GLTexture) : -1.0f;
        SkyKey[34] = BackList ? static_cast<float>(BackList->ListId) : -1.0f;
        SkyKey[35] = static_cast<float>(Textures->Filter);
        if (!SkyCache->Holds(SkyKey) && SkyCache->BeginDraw(SkyKey)) {
            DrawSkyBox(backName);
            SkyCache->EndDraw();
        }
        if (SkyCache->Holds(SkyKey)) {
            SkyCache->Blit();
            return;
        }
    }
    Engine->Clear(true, false);
    DrawSkyBox(backName);
}

// Turns with the camera, never moves with it.
void TSceneForm::DrawSkyBox(const std::string& backName) {
    TRenderSettings& rs = *Engine->RenderSettings;
    GL.glPushMatrix();
    rs.Push();
    rs.SetDepthTest(false);
    rs.SetLighting(false);
    rs.SetAddBlend(true);
    GL.glScalef(1000, 1000, 1000);
    Engine->SetColor(1.0f, 1.0f, 1.0f);
    Textures->SetTexByName(backName, false);
    for (int i = 0; i < 4; ++i) {
        if (BackList) BackList->CallList();
        GL.glRotatef(90, 0, 1, 0);
    }
    Textures->SetTexByName("back0", false);
    GL.glRotatef(90, 1, 0, 0);
    if (BackList) BackList->CallList();
    GL.glRotatef(180, 1, 0, 0);
    if (BackList) BackList->CallList();
    rs.Pop();
    GL.glPopMatrix();
}

// Around the viewer while the flagship jumps: fades in, holds, fades out.
void TSceneForm::DrawWarpTunnel(const TShip& flagship) {
    TRenderSettings& rs = *Engine->RenderSettings;
    const float r = SmoothStep(flagship.WarpProgress);
    float s = 3 - 6 * std::fabs(0.5f - r);
    if (s > 0.8f) s = 0.8f;
    if (s < 0) s = 0;
    GL.glPushMatrix();
    rs.Push();
    rs.SetLighting(false);
    GL.glMatrixMode(GL_TEXTURE);
    GL.glPushMatrix();
    GL.glTranslatef(0, -static_cast<float>(Engine->GetTick()) * 0.001f, 0);
    GL.glScalef(1 / (1 + 2 * s), 1 / (1 + 4 * s), 1);
    GL.glMatrixMode(GL_MODELVIEW);
    Engine->SetColor(0.5f, 0.7f, 1.0f, s);
    Textures->SetTexByName("warp", false);
    GL.glRotatef(270 - flagship.Heading, 0, 1, 0);
    if (WarpList) WarpList->CallList();
    GL.glMatrixMode(GL_TEXTURE);
    GL.glPopMatrix();
    GL.glMatrixMode(GL_MODELVIEW);
    rs.Pop();
    GL.glPopMatrix();
}

// MapCursor := the point of the ground plane under the mouse (y is 0).
void TSceneForm::PickGround() {
    Engine->RayPlaneHit(Vector3f(0, 0, 0), Vector3f(0, 1, 0), static_cast<float>(LastMouseX),
                        static_cast<float>(ClientHeight() - 1 - LastMouseY), MapCursor);
}

// The sun sprite facing the look-at point with its glow, the planets lit by the star alone,
// and the arrow pulsing over the planet nearest to the flagship (nearest may be null).
void TSceneForm::DrawStarAndPlanets(const TSector& sector, const TPlanet* nearest) {
    TRenderSettings& rs = *Engine->RenderSettings;
    const int32_t starColor = Packed(*sector.Color);
    rs.Push();
    rs.SetLighting(false);
    rs.SetDepthTest(false);
    Engine->SetColor(starColor);
    Textures->SetTexByName("sun", false);
    GL.glPushMatrix();
    GL.glTranslatef(50000, 500, 50000);
    GL.glRotatef(90 - static_cast<float>(RadToDeg) * Bearing(Game->CamPos.x, Game->CamPos.y, 50000, 50000), 0,
                 1, 0);
    const float d = std::hypot(50000 - Game->CamPos.x, 50000 - Game->CamPos.y);
    GL.glRotatef(-static_cast<float>(RadToDeg) * Bearing(0, 0, d, 500), 1, 0, 0);
    GL.glScalef(5, 5, 5);
    Engine->RectT(-60, -60, 60, 60);
    rs.SetAddBlend(true);
    Textures->SetTexByName("glow", false);
    Engine->SetColor(0.5f, 0.5f, 0.5f);
    Engine->RectT(-120, -40, 120, 40);
    GL.glPopMatrix();
    rs.Pop();

    rs.SetLighting(true);
    Engine->SetLight(1, GL_AMBIENT, 0, 0, 0, 1);
    Engine->SetColor(starColor);
    for (int i = 0; i < sector.PlanetCount; ++i) {
        const TPlanet& p = sector.Planets[i];
        GL.glPushMatrix();
        GL.glTranslatef(p.Position.x, -1.1f * p.Size, p.Position.y);
        GL.glScalef(p.Size, p.Size, p.Size);
        Textures->SetTex(Game->PlanetTypes[p.PlanetType].TextureIndex, false);
        if (PlanetList) PlanetList->CallList();
        GL.glPopMatrix();
    }
    Engine->SetLight(1, GL_AMBIENT, 0.4f, 0.4f, 0.4f, 1);

    if (nearest) {
        Engine->SetColor(0.3f, 1.0f, 1.0f,
                         0.5f + 0.5f * static_cast<float>(std::sin(Engine->GetCycle(360, 0.1f) * DegToRad)));
        Textures->DisableTextures();
        GL.glPushMatrix();
        GL.glTranslatef(nearest->Position.x, 50, nearest->Position.y);
        if (ArrowList) ArrowList->CallList();
        Textures->EnableTextures();
        GL.glPopMatrix();
    }
}

// Centred on the look-at point; each star fades out with its horizontal distance. The points
// go to the GL in one vertex array with the colours the immediate form would set.
void TSceneForm::DrawStarField() {
    StarVertices.resize(Game->Stars.size());
    for (size_t i = 0; i < Game->Stars.size(); ++i) {
        const TBackgroundStar& star = Game->Stars[i];
        const float m = std::max(std::fabs(star.Position.x), std::fabs(star.Position.z));
        const float a = std::clamp(1.5f - m / 50, 0.0f, 1.0f);
        StarVertices[i] =
            TStarVertex{{star.Color.R / 255.0f, star.Color.G / 255.0f, star.Color.B / 255.0f, a},
                        {star.Position.x, star.Position.y, star.Position.z}};
    }
    Textures->DisableTextures();
    GL.glPushMatrix();
    GL.glTranslatef(Game->CamPos.x, 0, Game->CamPos.y);
    GL.glPointSize(2);
    if (!StarVertices.empty()) {
        constexpr GLsizei stride = sizeof(TStarVertex);
        GL.glEnableClientState(GL_VERTEX_ARRAY);
        GL.glEnableClientState(GL_COLOR_ARRAY);
        GL.glColorPointer(4, GL_FLOAT, stride, StarVertices[0].Color);
        GL.glVertexPointer(3, GL_FLOAT, stride, StarVertices[0].Position);
        GL.glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(StarVertices.size()));
        GL.glDisableClientState(GL_VERTEX_ARRAY);
        GL.glDisableClientState(GL_COLOR_ARRAY);
        // The colour array leaves the current colour undefined: the last star's, as drawing them
        // one by one leaves it.
        GL.glColor4fv(StarVertices.back().Color);
    }
    GL.glPopMatrix();
    Textures->EnableTextures();
}

// The ships of the viewed sector, tinted by the star. Only those whose model can reach into
// the view are drawn, nearest first: a crowded sector has a thousand of them, and on a software
// renderer every hidden pixel and every draw call counts. They are drawn model by model and
// group by group, so that the material changes once per group rather than twice per ship; the
// ships are opaque and depth-tested, so neither order shows. A ship whose model reaches less
// than LowDetailPixels from its centre on the screen is drawn in low detail: at that size the
// merged corners lie within a pixel of the true ones.
void TSceneForm::DrawShips(const TSector& sector) {
    SetShipColor(sector);
    const TFrustum view = Engine->ViewFrustum();
    ShipsInView.clear();
    for (int p = 0; p < PlayerCount; ++p) {
        const TPlayer& player = Game->Players[p];
        for (int i = 0; i < player.ShipCount; ++i) {
            const TShip& s = *player.Ships[i];
            if (!SameSector(s.Sector, Game->ViewSector)) continue;
            const int shipClass = s.ShipClass == 0 ? 0 : 1;
            float depth = 0;
            if (ShipGroups[shipClass] &&
                view.Holds(s.Position.x, 0, s.Position.y, ShipRadius[shipClass], depth))
                ShipsInView.push_back(TShipInView{depth, &s});
        }
    }
    std::sort(ShipsInView.begin(), ShipsInView.end(),
              [](const TShipInView& a, const TShipInView& b) { return a.Depth < b.Depth; });
    if (ShipsInView.empty()) return;
    // Pixels per model unit at one unit in front of the eye.
    float projection[16] = {}, camera[16] = {};
    GL.glGetFloatv(GL_PROJECTION_MATRIX, projection);
    GL.glGetFloatv(GL_MODELVIEW_MATRIX, camera);
    const float pixelsPerUnit = projection[5] * static_cast<float>(Engine->Height) / 2;
    auto lowDetail = [&](const TShipInView& v, int model) {
        return ShipRadius[model] * pixelsPerUnit < LowDetailPixels * v.Depth;
    };
    TRenderSettings& rs = *Engine->RenderSettings;
    int lastDrawn = -1;
    for (int model = 0; model < 2; ++model) {
        const bool any = std::any_of(ShipsInView.begin(), ShipsInView.end(), [model](const TShipInView& v) {
            return (v.Ship->ShipClass == 0 ? 0 : 1) == model;
        });
        if (!any) continue;
        TGroupLists& lists = *ShipGroups[model];
        lists.ClearLowDetailCopies();
        for (const TShipInView& v : ShipsInView) {
            const TShip& s = *v.Ship;
            if ((s.ShipClass == 0 ? 0 : 1) != model || !lowDetail(v, model)) continue;
            float m[16];
            ShipTransform(camera, s, m);
            lists.AddLowDetailCopy(m);
        }
        rs.Push();
        for (int32_t g = 0; g < lists.GroupCount(); ++g) {
            lists.SetMaterial(g);
            for (const TShipInView& v : ShipsInView) {
                const TShip& s = *v.Ship;
                if ((s.ShipClass == 0 ? 0 : 1) != model || lowDetail(v, model)) continue;
                GL.glPushMatrix();
                GL.glTranslatef(s.Position.x, 0, s.Position.y);
                GL.glRotatef(s.Roll, 0, 0, 1);
                GL.glRotatef(270 - s.Heading, 0, 1, 0);
                lists.Draw(g);
                GL.glPopMatrix();
            }
            lists.DrawLowDetailCopies(g);
        }
        rs.Pop();
        lastDrawn = model;
    }
    // Materials outlast the frame: leave set the one that drawing the farthest ship last would.
    const int farthest = ShipsInView.back().Ship->ShipClass == 0 ? 0 : 1;
    if (farthest != lastDrawn) {
        rs.Push();
        ShipGroups[farthest]->SetMaterial(ShipGroups[farthest]->LastMaterialGroup());
        rs.Pop();
    }
}

// A fan of particles just behind every ship of the viewed sector whose engine is on, in list
// order, drifting backwards: 11 behind a flagship, 7 behind an escort.
void TSceneForm::EmitEngineTrails() {
    TParticleEngine* particles = Game->ParticleEngine;
    if (!particles) return;
    for (int p = 0; p < PlayerCount; ++p) {
        const TPlayer& player = Game->Players[p];
        for (int i = 0; i < player.ShipCount; ++i) {
            const TShip& s = *player.Ships[i];
            if (!SameSector(s.Sector, Game->ViewSector) || !s.EngineOn) continue;
            const bool flagship = s.ShipClass == 0;
            const int k0 = flagship ? 5 : 3;
            const float step = flagship ? 8.0f : 12.0f;
            const float size = flagship ? 0.25f : 0.15f;
            const float radius = flagship ? 0.8f : 0.4f;
            const double h = s.Heading * DegToRad;
            for (int k = -k0; k <= k0; ++k) {
                const double a = (s.Heading + step * k) * DegToRad;
                TParticle& part = particles->AddParticle(
                    0, 0.5f, 1.0f, 1.0f, size, s.Position.x - radius * static_cast<float>(std::cos(a)), 0,
                    s.Position.y - radius * static_cast<float>(std::sin(a)));
                part.Velocity = Vector3f(s.Velocity.x - 0.08f * static_cast<float>(std::cos(h)), 0,
                                         s.Velocity.y - 0.08f * static_cast<float>(std::sin(h)));
            }
        }
    }
}

// Particles and beams, additive, without depth writes.
void TSceneForm::DrawEffects() {
    TRenderSettings& rs = *Engine->RenderSettings;
    rs.Push();
    rs.SetLighting(false);
    rs.SetAddBlend(true);
    GL.glDepthMask(GL_FALSE);
    if (Game->ParticleEngine) Game->ParticleEngine->Draw();
    GL.glLineWidth(2);
    Textures->DisableTextures();
    GL.glBegin(GL_LINES);
    for (int b = 0; b < Game->BeamCount; ++b) {
        const TBeam& beam = Game->Beams[b];
        const float grey = beam.Color.R / 255.0f;
        Engine->SetColor(grey, grey, grey, beam.Color.A / 500.0f);
        GL.glVertex3f(beam.From.x, 0, beam.From.y);
        Engine->SetColorA(PackedA(beam.Color));
        GL.glVertex3f(beam.To.x, 0, beam.To.y);
    }
    GL.glEnd();
    Textures->EnableTextures();
    GL.glDepthMask(GL_TRUE);
    rs.Pop();
}

void TSceneForm::DrawMap() {
    if (HoverKind == 2) HoverKind = 0;
    Engine->Enable2D(true);
    Textures->DisableTextures();
    Engine->SetColor(0.0f, 0.0f, 0.0f, 0.85f);
    Engine->RectT(0, 0, static_cast<float>(ClientWidth()), static_cast<float>(ClientHeight()));
    Textures->EnableTextures();
    Engine->RenderSettings->SetAddBlend(true);
    if (!SectorZoom)
        DrawGalaxyOverview();
    else
        DrawSystemView();
    Engine->RenderSettings->SetAddBlend(false);
    Engine->Disable2D();
}

// One map unit is one grid cell: cell (x, y) is drawn around map point (x, y), the grid centred
// horizontally and starting two cells below the top.
void TSceneForm::DrawGalaxyOverview() {
    const float W = static_cast<float>(ClientWidth()), H = static_cast<float>(ClientHeight());
    const float u = H * 0.8f / (GalaxyGrid + 2);
    GL.glTranslatef(W / 2, 0, 0);
    GL.glScalef(u, u, 1);
    GL.glTranslatef(-(GalaxyGrid / 2), 2, 0);
    HoverGalaxySector(); // state: MapCursor, MapSectorX/Y, HoverKind
    Textures->SetTexByName("focus2", false);
    if (HoverKind == 2) {
        Engine->SetColor(0.0f, 1.0f, 1.0f, 0.3f);
        const float t = Engine->GetCycle(360, 0.05f);
        Engine->DrawRotate(0, MapSectorX, MapSectorY, t, 0.5f, 0.5f, 2, 2);
        Engine->DrawRotate(0, MapSectorX, MapSectorY, -2 * t, 0.5f, 0.5f, 2, 2);
    }
    if (FocusTime < 1) {
        Engine->SetColor(1.0f, 1.0f, 1.0f, static_cast<float>(std::sin(180 * FocusTime * DegToRad)));
        const float size = 20 * (1 - FocusTime);
        Engine->DrawRotate(0, Game->ViewSector.X, Game->ViewSector.Y, Engine->GetCycle(360, 0.1f), 0.5f, 0.5f,
                           size, size);
        // state: the ring shrinks onto the camera's sector, and again while the flagship warps
        FocusTime += 0.01f;
        if (PlayerShip && PlayerShip->WarpState > 0 && FocusTime >= 1) FocusTime = 0;
    }
    Textures->SetTexByName("star", false);
    for (int y = 0; y < GalaxyGrid; ++y)
        for (int x = 0; x < GalaxyGrid; ++x) {
            const TSector& s = Game->Sectors[x][y];
            if (!s.Color) continue;
            Engine->SetColor(Packed(*s.Color));
            Engine->RectT(x - 1.6f, y - 1.6f, x + 1.6f, y + 1.6f);
        }
    if (Engine->FontCount == 0) return;
    TQXFont& font = *Engine->Fonts[0];
    font.SetTexture();
    for (int y = 0; y < GalaxyGrid; ++y)
        for (int x = 0; x < GalaxyGrid; ++x) {
            const TSector& s = Game->Sectors[x][y];
            if (!s.Color || !s.Explored) continue;
            if (x == MapSectorX && y == MapSectorY)
                Engine->SetColor(1.0f, 1.0f, 1.0f);
            else if (Game->HasHostilePlanet(0, SectorCoord(x, y)))
                Engine->SetColor(1.0f, 0.0f, 0.0f, 1.0f);
            else if (Game->HasPlayerPlanet(SectorCoord(x, y)))
                Engine->SetColor(0.0f, 1.0f, 0.0f, 1.0f);
            else
                Engine->SetColor(1.0f, 1.0f, 1.0f, 0.4f);
            font.DrawCScale(s.Name, 0, static_cast<float>(x), y + 1.5f, 0.08f, 0.08f);
        }
}

// MapCursor := the map point under the mouse; when HoverKind is 0, the star system nearest to
// it within two cells becomes the hovered one (MapSectorX/Y, HoverKind 2; the first found in
// row order on equal distances), else MapSectorX/Y are -1.
void TSceneForm::HoverGalaxySector() {
    const float H = static_cast<float>(ClientHeight());
    Engine->RayPlaneHit(Vector3f(0, 0, 0), Vector3f(0, 0, 1), static_cast<float>(LastMouseX),
                        H - 1 - static_cast<float>(LastMouseY), MapCursor);
    MapSectorX = -1;
    MapSectorY = -1;
    if (HoverKind != 0) return;
    float best = 2;
    for (int y = 0; y < GalaxyGrid; ++y)
        for (int x = 0; x < GalaxyGrid; ++x) {
            if (!Game->Sectors[x][y].Color) continue;
            const float d = std::hypot(x - MapCursor.x, y - MapCursor.y);
            if (d < best) {
                best = d;
                MapSectorX = x;
                MapSectorY = y;
                HoverKind = 2;
            }
        }
}

// The sector's local square fills the width and the top 80 % of the height.
void TSceneForm::DrawSystemView() {
    const float W = static_cast<float>(ClientWidth()), H = static_cast<float>(ClientHeight());
    GL.glScalef(W / SectorSize, H * 0.8f / SectorSize, 1);
    // state: MapCursor, the local point under the mouse, kept inside the square
    Engine->RayPlaneHit(Vector3f(0, 0, 0), Vector3f(0, 0, 1), static_cast<float>(LastMouseX),
                        H - 1 - static_cast<float>(LastMouseY), MapCursor);
    MapCursor.x = std::clamp(MapCursor.x, 0.0f, SectorSize);
    MapCursor.y = std::clamp(MapCursor.y, 0.0f, SectorSize);
    if (MapSectorX < 0 || MapSectorY < 0 || MapSectorX >= GalaxyGrid || MapSectorY >= GalaxyGrid) return;
    const TSectorCoord shown = SectorCoord(MapSectorX, MapSectorY);
    const TPlayer& human = Game->Players[0];
    if (human.DestSector.X > -1 && SameSector(human.DestSector, shown)) {
        Textures->SetTexByName("warptarget", false);
        Engine->SetColor(0.4f, 0.2f, 1.0f, MarkerTime);
        Engine->DrawRotate(0, human.DestPos.x, human.DestPos.y, Engine->GetCycle(360, 0.01f), 0.5f, 0.5f,
                           13000, 12000);
        Engine->SetColor(0.2f, 0.3f, 1.0f, MarkerTime);
        Engine->DrawRotate(0, human.DestPos.x, human.DestPos.y, -Engine->GetCycle(360, 0.027f), 0.5f, 0.5f,
                           6000, 8000);
    }
    const TSector& s = Game->Sectors[MapSectorX][MapSectorY];
    if (s.Color) {
        Textures->SetTexByName("star", false);
        Engine->SetColor(Packed(*s.Color));
        Engine->DrawRotate(0, 50000, 50000, 0, 0.5f, 0.5f, 13000, 13000);
        if (SameSector(Game->ViewSector, shown)) {
            Textures->DisableTextures();
            GL.glBegin(GL_LINES);
            for (int p = 0; p < PlayerCount; ++p) {
                const TPlayer& player = Game->Players[p];
                for (int i = 0; i < player.ShipCount; ++i) {
                    const TShip& ship = *player.Ships[i];
                    if (!SameSector(ship.Sector, shown)) continue;
                    const float a =
                        0.4f + 0.3f * static_cast<float>(std::sin(Engine->GetCycle(360, 0.027f) * DegToRad));
                    if (p == 0)
                        Engine->SetColor(0.0f, 1.0f, 0.0f, a);
                    else
                        Engine->SetColor(1.0f, 0.0f, 0.0f, a);
                    GL.glVertex2f(0, ship.Position.y);
                    GL.glVertex2f(SectorSize, ship.Position.y);
                    GL.glVertex2f(ship.Position.x, 0);
                    GL.glVertex2f(ship.Position.x, SectorSize);
                }
            }
            GL.glEnd();
            Textures->EnableTextures();
        }
        Textures->SetTexByName("focus", false);
        for (int i = 0; i < s.PlanetCount; ++i) {
            const TPlanet& planet = s.Planets[i];
            if (!s.Explored)
                Engine->SetColor(0.3f, 0.3f, 1.0f);
            else if (planet.Owner == 0)
                Engine->SetColor(0.3f, 1.0f, 0.3f);
            else if (planet.Owner > 0)
                Engine->SetColor(1.0f, 0.3f, 0.3f);
            else
                Engine->SetColor(0.7f, 0.7f, 0.7f);
            Engine->DrawRotate(0, planet.Position.x, planet.Position.y, 0, 0.5f, 0.5f, 2000, 2000);
        }
    }
    Textures->SetTexByName("focus2", false);
    Engine->SetColor(1.0f, 1.0f, 1.0f,
                     0.7f + 0.3f * static_cast<float>(std::sin(Engine->GetCycle(360, 0.1f) * DegToRad)));
    Engine->DrawRotate(0, MapCursor.x, MapCursor.y, Engine->GetCycle(360, 0.1f), 0.5f, 0.5f, 5000, 5000);
}
