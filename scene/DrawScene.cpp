// DrawScene.cpp -- one frame of the world: camera, sky box, warp tunnel, star and planets,
// star field, ships with engine trails, particles and beams; then the map (DrawMap.cpp) when it
// is open.
#include "scene/SceneForm.h"

#include "engine/extra/ParticleEngine.h"
#include "engine/gl/GroupLists.h"
#include "engine/gl/LayerCache.h"
#include "engine/gl/qxGL.h"
#include "engine/math/GameMath.h"
#include "engine/math/qxMatrix.h"
#include "game/GameUnit.h"
#include "scene/SceneLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

int32_t Packed(const TColor3b& c) {
    return c.R | (c.G << 8) | (c.B << 16);
}

namespace {
int32_t PackedA(const TColor4b& c) {
    return static_cast<int32_t>(static_cast<uint32_t>(c.R) | (static_cast<uint32_t>(c.G) << 8) |
                                (static_cast<uint32_t>(c.B) << 16) | (static_cast<uint32_t>(c.A) << 24));
}

// Ships whose model reaches less far than this from their centre on the screen are drawn in
// low detail.
constexpr float LowDetailPixels = 2;

// out := camera x the ship's own transform (its place, roll and heading), the products in single
// precision as the GL makes them of glTranslatef and two glRotatef calls.
void ShipTransform(const float camera[16], const TShip& s, float out[16]) {
    const float place[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, s.Position.x, 0, s.Position.y, 1};
    float m[16];
    MatrixProduct(camera, place, m);
    const float roll = s.Roll * static_cast<float>(DegToRad),
                yaw = (270 - s.Heading) * static_cast<float>(DegToRad);
    const float rz[16] = {
        std::cos(roll), std::sin(roll), 0, 0, -std::sin(roll), std::cos(roll), 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float ry[16] = {std::cos(yaw), 0, -std::sin(yaw), 0, 0, 1, 0, 0,
                          std::sin(yaw), 0, std::cos(yaw),  0, 0, 0, 0, 1};
    float t[16];
    MatrixProduct(m, rz, t);
    MatrixProduct(t, ry, out);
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
    Nearest = Game ? Game->NearestPlanet(PlayerShip) : nullptr; // state: Nearest
    if (!Game) return;
    const TSector& sector = Game->CurrentSector();

    if (MarkerTime < 1) MarkerTime += 0.01f; // state: the destination marker fades in

    // The colour is cleared by the sky pass, unless the sky box comes from its cache.
    Engine->Clear(false, true);
    SetCamera();
    DrawSky(sector);
    if (PlayerShip && PlayerShip->WarpState > 0) DrawWarpTunnel(*PlayerShip);

    // Into the sector: local point (x, y) is GL (x, 0, y) from here on.
    EnterSector();
    PickGround(); // state: MapCursor
    Engine->SetLight(0, GL_POSITION, SectorCentre, SceneLayout.SunHeight, SectorCentre, 1);

    if (sector.Color) DrawStarAndPlanets(sector, Nearest);
    DrawStarField();
    DrawShips(sector);
    if (!GameClock.Paused()) EmitEngineTrails(); // state: new trail particles
    DrawEffects();
    AdvanceParticles(); // state: particles advance a frame

    if (MapMode) DrawMap(); // state: MapCursor, MapSectorX/Y, HoverKind, FocusTime
}

void TSceneForm::AdvanceParticles() {
    if (Game && Game->ParticleEngine && !GameClock.Paused()) Game->ParticleEngine->Update(1);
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
    GL.glScalef(SceneLayout.SkyReach, SceneLayout.SkyReach, SceneLayout.SkyReach);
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
    GL.glTranslatef(0, -static_cast<float>(GameClock.Tick()) * 0.001f, 0);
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
    GL.glTranslatef(SectorCentre, SceneLayout.SunHeight, SectorCentre);
    GL.glRotatef(90 - static_cast<float>(RadToDeg) *
                          Bearing(Game->CamPos.x, Game->CamPos.y, SectorCentre, SectorCentre),
                 0, 1, 0);
    const float d = std::hypot(SectorCentre - Game->CamPos.x, SectorCentre - Game->CamPos.y);
    GL.glRotatef(-static_cast<float>(RadToDeg) * Bearing(0, 0, d, SceneLayout.SunHeight), 1, 0, 0);
    GL.glScalef(SceneLayout.SunScale, SceneLayout.SunScale, SceneLayout.SunScale);
    const int sun = SceneLayout.SunHalf;
    Engine->RectT(-sun, -sun, sun, sun);
    rs.SetAddBlend(true);
    Textures->SetTexByName("glow", false);
    Engine->SetColor(0.5f, 0.5f, 0.5f);
    const int glowX = SceneLayout.GlowHalfWidth, glowY = SceneLayout.GlowHalfHeight;
    Engine->RectT(-glowX, -glowY, glowX, glowY);
    GL.glPopMatrix();
    rs.Pop();

    rs.SetLighting(true);
    Engine->SetLight(1, GL_AMBIENT, 0, 0, 0, 1);
    Engine->SetColor(starColor);
    for (int i = 0; i < sector.PlanetCount; ++i) {
        const TPlanet& p = sector.Planets[i];
        GL.glPushMatrix();
        GL.glTranslatef(p.Position.x, -SceneLayout.PlanetDepth * p.Size, p.Position.y);
        GL.glScalef(p.Size, p.Size, p.Size);
        Textures->SetTex(Game->PlanetTypes[p.PlanetType].TextureIndex, false);
        if (PlanetList) PlanetList->CallList();
        GL.glPopMatrix();
    }
    Engine->SetLight(1, GL_AMBIENT, 0.4f, 0.4f, 0.4f, 1);

    if (nearest) {
        Engine->SetColor(0.3f, 1.0f, 1.0f,
                         0.5f + 0.5f * static_cast<float>(std::sin(GameClock.Cycle(360, 0.1f) * DegToRad)));
        Textures->DisableTextures();
        GL.glPushMatrix();
        GL.glTranslatef(nearest->Position.x, SceneLayout.ArrowHeight, nearest->Position.y);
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
    FindShipsInView(Engine->ViewFrustum()); // state: ShipsInView
    if (ShipsInView.empty()) return;
    float projection[16] = {}, camera[16] = {};
    GL.glGetFloatv(GL_PROJECTION_MATRIX, projection);
    GL.glGetFloatv(GL_MODELVIEW_MATRIX, camera);
    // Pixels per model unit at one unit in front of the eye.
    const float pixelsPerUnit = projection[5] * static_cast<float>(Engine->Height) / 2;
    int lastDrawn = -1;
    for (int model = 0; model < 2; ++model)
        if (DrawShipModel(model, camera, pixelsPerUnit)) lastDrawn = model;
    LeaveFarthestShipMaterial(lastDrawn); // state: the GL material
}

void TSceneForm::FindShipsInView(const TFrustum& view) {
    ShipsInView.clear();
    for (int p = 0; p < PlayerCount; ++p) {
        const TPlayer& player = Game->Players[p];
        for (int i = 0; i < player.ShipCount; ++i) {
            const TShip& s = *player.Ships[i];
            if (s.Sector != Game->ViewSector) continue;
            const int model = ShipModel(s.ShipClass);
            float depth = 0;
            if (ShipGroups[model] && view.Holds(s.Position.x, 0, s.Position.y, ShipRadius[model], depth))
                ShipsInView.push_back(TShipInView{depth, &s});
        }
    }
    std::sort(ShipsInView.begin(), ShipsInView.end(),
              [](const TShipInView& a, const TShipInView& b) { return a.Depth < b.Depth; });
}

bool TSceneForm::LowDetail(const TShipInView& v, int model, float pixelsPerUnit) const {
    return ShipRadius[model] * pixelsPerUnit < LowDetailPixels * v.Depth;
}

bool TSceneForm::DrawShipModel(int model, const float camera[16], float pixelsPerUnit) {
    const bool any = std::any_of(ShipsInView.begin(), ShipsInView.end(), [model](const TShipInView& v) {
        return ShipModel(v.Ship->ShipClass) == model;
    });
    if (!any) return false;
    TGroupLists& lists = *ShipGroups[model];
    lists.ClearLowDetailCopies();
    for (const TShipInView& v : ShipsInView) {
        const TShip& s = *v.Ship;
        if (ShipModel(s.ShipClass) != model || !LowDetail(v, model, pixelsPerUnit)) continue;
        float m[16];
        ShipTransform(camera, s, m);
        lists.AddLowDetailCopy(m);
    }
    TRenderSettings& rs = *Engine->RenderSettings;
    rs.Push();
    for (int32_t g = 0; g < lists.GroupCount(); ++g) {
        lists.SetMaterial(g);
        for (const TShipInView& v : ShipsInView) {
            const TShip& s = *v.Ship;
            if (ShipModel(s.ShipClass) != model || LowDetail(v, model, pixelsPerUnit)) continue;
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
    return true;
}

void TSceneForm::LeaveFarthestShipMaterial(int lastDrawn) {
    const int farthest = ShipModel(ShipsInView.back().Ship->ShipClass);
    if (farthest == lastDrawn) return;
    TRenderSettings& rs = *Engine->RenderSettings;
    rs.Push();
    ShipGroups[farthest]->SetMaterial(ShipGroups[farthest]->LastMaterialGroup());
    rs.Pop();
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
            if (s.Sector != Game->ViewSector || !s.EngineOn) continue;
            const TTrailLayout& trail = s.ShipClass == FlagshipClass ? FlagshipTrail : EscortTrail;
            const double h = s.Heading * DegToRad;
            for (int k = -trail.HalfFan; k <= trail.HalfFan; ++k) {
                const double a = (s.Heading + trail.StepDegrees * k) * DegToRad;
                TParticle& part =
                    particles->AddParticle(0, 0.5f, 1.0f, 1.0f, trail.Size,
                                           s.Position.x - trail.Behind * static_cast<float>(std::cos(a)), 0,
                                           s.Position.y - trail.Behind * static_cast<float>(std::sin(a)));
                part.Velocity = Vector3f(s.Velocity.x - TrailDrift * static_cast<float>(std::cos(h)), 0,
                                         s.Velocity.y - TrailDrift * static_cast<float>(std::sin(h)));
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
