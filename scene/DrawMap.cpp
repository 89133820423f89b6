// DrawMap.cpp -- the galaxy map over the scene: the overview of all star systems with the
// hovered system picked under the mouse, and the view of one system with its planets, ships
// and the fleet destination.
#include "scene/SceneForm.h"

#include "engine/gl/qxGL.h"
#include "engine/math/GameMath.h"
#include "game/GameUnit.h"
#include "scene/HudLayout.h"

#include <algorithm>
#include <cmath>

void TSceneForm::DrawMap() {
    if (HoverKind == HoverOnSystem) HoverKind = HoverNothing;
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
    const float u = H * MapHeightShare / (GalaxyGrid + Overview.TopCells);
    GL.glTranslatef(W / 2, 0, 0);
    GL.glScalef(u, u, 1);
    constexpr int HalfGrid = GalaxyGrid / 2; // whole sectors
    GL.glTranslatef(-HalfGrid, Overview.TopCells, 0);
    HoverGalaxySector(); // state: MapCursor, MapSectorX/Y, HoverKind
    Textures->SetTexByName("focus2", false);
    if (HoverKind == HoverOnSystem) {
        Engine->SetColor(0.0f, 1.0f, 1.0f, 0.3f);
        const float t = GameClock.Cycle(360, 0.05f);
        const float ring = Overview.HoverRingCells;
        Engine->DrawRotate(0, MapSectorX, MapSectorY, t, 0.5f, 0.5f, ring, ring);
        Engine->DrawRotate(0, MapSectorX, MapSectorY, -2 * t, 0.5f, 0.5f, ring, ring);
    }
    if (FocusTime < 1) {
        Engine->SetColor(1.0f, 1.0f, 1.0f, static_cast<float>(std::sin(180 * FocusTime * DegToRad)));
        const float size = Overview.FocusRingCells * (1 - FocusTime);
        Engine->DrawRotate(0, Game->ViewSector.X, Game->ViewSector.Y, GameClock.Cycle(360, 0.1f), 0.5f, 0.5f,
                           size, size);
        // state: the ring shrinks onto the camera's sector, and again while the flagship warps
        if (!GameClock.Paused()) FocusTime += 0.01f;
        if (PlayerShip && PlayerShip->WarpState > 0 && FocusTime >= 1) FocusTime = 0;
    }
    Textures->SetTexByName("star", false);
    for (int y = 0; y < GalaxyGrid; ++y)
        for (int x = 0; x < GalaxyGrid; ++x) {
            const TSector& s = Game->Sectors[x][y];
            if (!s.Color) continue;
            Engine->SetColor(Packed(*s.Color));
            const float r = Overview.StarHalfCells;
            Engine->RectT(x - r, y - r, x + r, y + r);
        }
    DrawGalaxyNames(W, u);
}

// The names of the explored systems under their stars, the hovered one white, else by who holds
// planets there. The model-view matrix is the overview's (grid cells, u pixels each).
void TSceneForm::DrawGalaxyNames(float W, float u) {
    if (Engine->FontCount == 0) return;
    constexpr int HalfGrid = GalaxyGrid / 2;
    // The names are as large as NameScale makes them in grid cells at every client height.
    // Above TextScaleFrom they come from a font made at that size and are placed on whole
    // window pixels, so that they are sharp; below, font 0 is magnified.
    const bool sharp = TextScale() > 1;
    const TQXGL::TScaledFont font = sharp ? Engine->FontAtScale(0, Overview.NameScale * u)
                                          : TQXGL::TScaledFont{Engine->Fonts[0].get(), Overview.NameScale};
    font.Font->SetTexture();
    if (sharp) {
        GL.glPushMatrix();
        GL.glLoadIdentity(); // window pixels, as Enable2D set them
    }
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
            if (sharp)
                font.Draw(s.Name, W / 2 + static_cast<float>(x - HalfGrid) * u,
                          (static_cast<float>(y + Overview.TopCells) + Overview.NameBelowCells) * u, true);
            else
                font.Font->DrawCScale(s.Name, 0, static_cast<float>(x), y + Overview.NameBelowCells,
                                      Overview.NameScale, Overview.NameScale);
        }
    if (sharp) GL.glPopMatrix();
}

// MapCursor := the map point under the mouse; when HoverKind is HoverNothing, the star system
// nearest to it within Overview.HoverCells becomes the hovered one (MapSectorX/Y, HoverOnSystem; the first
// found in row order on equal distances), else MapSectorX/Y are -1.
void TSceneForm::HoverGalaxySector() {
    const float H = static_cast<float>(ClientHeight());
    Engine->RayPlaneHit(Vector3f(0, 0, 0), Vector3f(0, 0, 1), static_cast<float>(LastMouseX),
                        H - 1 - static_cast<float>(LastMouseY), MapCursor);
    MapSectorX = -1;
    MapSectorY = -1;
    if (HoverKind != HoverNothing) return;
    float best = Overview.HoverCells;
    for (int y = 0; y < GalaxyGrid; ++y)
        for (int x = 0; x < GalaxyGrid; ++x) {
            if (!Game->Sectors[x][y].Color) continue;
            const float d = std::hypot(x - MapCursor.x, y - MapCursor.y);
            if (d < best) {
                best = d;
                MapSectorX = x;
                MapSectorY = y;
                HoverKind = HoverOnSystem;
            }
        }
}

// The sector's local square fills the width and the top MapHeightShare of the height.
void TSceneForm::DrawSystemView() {
    PickSystemPoint(); // state: MapCursor
    if (MapSectorX < 0 || MapSectorY < 0 || MapSectorX >= GalaxyGrid || MapSectorY >= GalaxyGrid) return;
    const TSectorCoord shown = SectorCoord(MapSectorX, MapSectorY);
    DrawFleetDestination(shown);
    const TSector& s = Game->Sectors[MapSectorX][MapSectorY];
    if (s.Color) {
        Textures->SetTexByName("star", false);
        Engine->SetColor(Packed(*s.Color));
        Engine->DrawRotate(0, SectorCentre, SectorCentre, 0, 0.5f, 0.5f, SystemView.Star, SystemView.Star);
        if (Game->ViewSector == shown) DrawShipCrosshairs(shown);
        DrawPlanetMarkers(s);
    }
    Textures->SetTexByName("focus2", false);
    Engine->SetColor(1.0f, 1.0f, 1.0f,
                     0.7f + 0.3f * static_cast<float>(std::sin(GameClock.Cycle(360, 0.1f) * DegToRad)));
    Engine->DrawRotate(0, MapCursor.x, MapCursor.y, GameClock.Cycle(360, 0.1f), 0.5f, 0.5f, SystemView.Cursor,
                       SystemView.Cursor);
}

// Scales the map to the sector's square; MapCursor := the local point under the mouse, kept
// inside the square.
void TSceneForm::PickSystemPoint() {
    const float W = static_cast<float>(ClientWidth()), H = static_cast<float>(ClientHeight());
    GL.glScalef(W / SectorSize, H * MapHeightShare / SectorSize, 1);
    Engine->RayPlaneHit(Vector3f(0, 0, 0), Vector3f(0, 0, 1), static_cast<float>(LastMouseX),
                        H - 1 - static_cast<float>(LastMouseY), MapCursor);
    MapCursor.x = std::clamp(MapCursor.x, 0.0f, SectorSize);
    MapCursor.y = std::clamp(MapCursor.y, 0.0f, SectorSize);
}

// The two turning rings of the human fleet's destination when it lies in the shown sector.
void TSceneForm::DrawFleetDestination(TSectorCoord shown) {
    const TPlayer& human = Game->Players[0];
    if (human.DestSector.X <= -1 || !(human.DestSector == shown)) return;
    Textures->SetTexByName("warptarget", false);
    Engine->SetColor(0.4f, 0.2f, 1.0f, MarkerTime);
    Engine->DrawRotate(0, human.DestPos.x, human.DestPos.y, GameClock.Cycle(360, 0.01f), 0.5f, 0.5f,
                       SystemView.DestOuterWidth, SystemView.DestOuterHeight);
    Engine->SetColor(0.2f, 0.3f, 1.0f, MarkerTime);
    Engine->DrawRotate(0, human.DestPos.x, human.DestPos.y, -GameClock.Cycle(360, 0.027f), 0.5f, 0.5f,
                       SystemView.DestInnerWidth, SystemView.DestInnerHeight);
}

// Across the whole square, a pulsing horizontal and vertical line through every ship in the shown
// sector, green for the human's, red for the others'.
void TSceneForm::DrawShipCrosshairs(TSectorCoord shown) {
    Textures->DisableTextures();
    GL.glBegin(GL_LINES);
    for (int p = 0; p < PlayerCount; ++p) {
        const TPlayer& player = Game->Players[p];
        for (int i = 0; i < player.ShipCount; ++i) {
            const TShip& ship = *player.Ships[i];
            if (ship.Sector != shown) continue;
            const float a =
                0.4f + 0.3f * static_cast<float>(std::sin(GameClock.Cycle(360, 0.027f) * DegToRad));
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

// A ring on every planet of the system: blue while unexplored, else by owner (green the human's,
// red a computer player's, grey nobody's).
void TSceneForm::DrawPlanetMarkers(const TSector& s) {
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
        Engine->DrawRotate(0, planet.Position.x, planet.Position.y, 0, 0.5f, 0.5f, SystemView.Planet,
                           SystemView.Planet);
    }
}
