// SceneForm.h -- the drawing half of the main form: the assets it loads, the button layout,
// the 3D scene with the galaxy map and its picking, and the heads-up display. The main form
// (app/) derives from it and adds start-up, the frame loop and the input handlers. Its methods
// are in files named for their part: SceneForm.cpp (making it, freeing its lists), Assets.cpp,
// DrawScene.cpp, DrawMap.cpp and Hud.cpp (the buttons, the overlay text and the logo).
#pragma once

#include "game/Ship.h"
#include "platform/window/Forms.h"
#include "scene/GameClock.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TDisplayList;
class TGroupLists;
class TLayerCache;
struct TFrustum;
struct TPlanet;
struct TSector;

// The ship models, as indices of the form's ShipLists, ShipGroups and ShipRadius.
constexpr int FlagshipModel = 0, EscortModel = 1;
// The model a ship of class shipClass is drawn with: the escort's for every class but the
// flagship's.
constexpr int ShipModel(uint8_t shipClass) {
    return shipClass == FlagshipClass ? FlagshipModel : EscortModel;
}

// A star colour as the packed 0x00BBGGRR value the engine's SetColor takes.
int32_t Packed(const TColor3b& c);

// What the mouse is over (TSceneForm::HoverKind): nothing, a command button, or a star system
// on the galaxy overview.
constexpr int32_t HoverNothing = 0, HoverOnButton = 1, HoverOnSystem = 2;
// Which mouse button holds a camera drag (TSceneForm::DragMode).
constexpr int32_t DragNone = 0, DragLeft = 1, DragOther = 2;
// The command buttons by their index in TSceneForm::Buttons; 1 and 3 are never shown.
constexpr int32_t AttackButton = 0, SendFleetButton = 2, MapButton = 4;

// The start-up logo's clock (TSceneForm::IntroTime): it rises by LogoStep a frame while below
// LogoEnd, the logo being drawn until then; the game ticks once it is past LogoTickStart.
constexpr float LogoStep = 0.005f, LogoTickStart = 1.1f, LogoEnd = 2;

// One round command button of the overlay.
struct THudButton {
    int32_t X = 0; // left edge, pixels
    int32_t Y = 0; // top edge, pixels
    int32_t Texture = -1;
    int16_t Highlight = 0; // hover glow 0..255
    bool Visible = false;
    bool Enabled = false;
};

class TSceneForm : public TForm {
  public:
    TSceneForm(const std::string& caption, int clientWidth, int clientHeight,
               TWindowFlags extraFlags = WindowHidden);
    ~TSceneForm() override;

    // Compiled models, owned by the form and freed when its window closes.
    std::array<std::unique_ptr<TDisplayList>, 2> ShipLists;
    std::unique_ptr<TDisplayList> BackList;
    std::unique_ptr<TDisplayList> PlanetList;
    std::unique_ptr<TDisplayList> WarpList;
    std::unique_ptr<TDisplayList> ArrowList;
    // The ship models again, a display list per face group, for drawing all ships in view
    // group by group (made and freed with the lists above).
    std::array<std::unique_ptr<TGroupLists>, 2> ShipGroups;
    // The sky box of the last frames and what its picture depends on (drawn again on change).
    std::unique_ptr<TLayerCache> SkyCache;
    std::vector<float> SkyKey;
    // How far each ship model reaches from its origin, for leaving ships outside the view
    // undrawn, and this frame's ships in view with their distance from the eye (the room is
    // kept from frame to frame).
    std::array<float, 2> ShipRadius{};
    struct TShipInView {
        float Depth;
        const TShip* Ship;
    };
    std::vector<TShipInView> ShipsInView;
    // The star field as the GL takes it, rebuilt each frame in the room of the last.
    struct TStarVertex {
        float Color[4];
        float Position[3];
    };
    std::vector<TStarVertex> StarVertices;
    // Room for the overlay's formatted lines.
    std::string HudText;

    int32_t ButtonSize = 0;
    int32_t HoverButton = -1;
    std::array<THudButton, 5> Buttons;

    // Input state shared with the scene (set by the handlers, read and partly set here).
    int32_t DragMode = DragNone;
    int32_t LastMouseX = 0;
    int32_t LastMouseY = 0;
    int32_t HoverKind = HoverNothing;
    bool MapMode = false;
    // The planet nearest the flagship in its sector (null: none), found once a frame by
    // DrawScene before it draws; the overlay text of the same frame shows it.
    const TPlanet* Nearest = nullptr;
    float MarkerTime = 0;
    float FocusTime = 0;
    float IntroTime = 0;
    // The clock every animation of the frame reads. While it is paused the picture stands
    // still: the frame neither advances the particles nor emits trails, and the map's focus ring
    // and the logo wait; only what answers the player's own input goes on (a button's hover glow
    // fading, a new destination marker fading in), so that the map can be used.
    TGameClock GameClock;

    // Loads the textures and models of scene/AssetFiles.h and the trail particle type. Failures only
    // show as the engine's error text; loading never stops early.
    void LoadAssets();
    // Lays out the five buttons from the client size.
    void SetupButtons();
    // One frame of the world: sky, warp tunnel, star and planets, star field, ships with
    // trails, particles and beams, and the map when it is open. Sets Nearest, MapCursor and
    // the map picking results.
    void DrawScene();
    // The particles advance a frame, unless the game clock is paused: in every drawn frame, and
    // in the frames that are not drawn (the window minimised), so that explosions still fade.
    void AdvanceParticles();
    void FadeButtons();
    void DrawButtons();
    // nearest may be null.
    void DrawOverlayText(const TPlanet* nearest);
    // Text grows with the client height above TextScaleFrom (scene/HudLayout.h): the client
    // height over it there, 1 at and below it.
    float TextScale() const;
    // text in the default font at (x, y), its top left or, when centred, its centre, size times
    // as large as font 0 draws it. At a client height of TextScaleFrom or less it is font 0's
    // Draw or DrawC (size 1) or DrawScale or DrawCScale (any other size) with the texture that
    // is bound (SetFont(0)); above it, size x TextScale() from a font made at that size
    // (TQXGL::FontAtScale), whose texture it binds. The caller scales the placement.
    void DrawHudText(const std::string& text, float x, float y, float size, bool centred = false);
    void DrawLogo();
    // "PAUSED" large in the middle of the window, over everything else.
    void DrawPaused();
    // Frees the display lists in the order the window's close needs.
    void FreeDisplayLists();

    // The frame's own placements, for tools that draw the scene's geometry their own way.
    // SetCamera loads the model-view matrix with the eye: CamDist behind the view's centre,
    // pitched and turned. EnterSector then moves into the viewed sector, where local point
    // (x, y) is GL (x, 0, y).
    void SetCamera();
    void EnterSector();
    // The colour ships are lit with in a sector: its star's, grey where it has none.
    static void SetShipColor(const TSector& sector);
    // out := a ship's own transform (its place, roll and heading) as the frame draws it, in
    // single precision, column-major.
    static void ShipMatrix(const TShip& s, float out[16]);

  private:
    // The passes of DrawScene, in their order (after SetCamera); DrawScene names the state each
    // changes where it calls it, and the passes it does not name only draw.
    // From the cache when it holds this view, else drawn into the cache or the frame.
    void DrawSky(const TSector& sector);
    void DrawSkyBox(const std::string& backName);
    void DrawWarpTunnel(const TShip& flagship);
    void PickGround();
    void DrawStarAndPlanets(const TSector& sector, const TPlanet* nearest);
    void DrawStarField();
    // Fills ShipsInView and draws those ships.
    void DrawShips(const TSector& sector);
    // The steps of DrawShips. FindShipsInView fills ShipsInView, nearest first; DrawShipModel
    // draws the ships in view of one model group by group (false: none of them is in view);
    // LeaveFarthestShipMaterial sets the material that drawing the farthest ship last would.
    void FindShipsInView(const TFrustum& view);
    bool LowDetail(const TShipInView& v, int model, float pixelsPerUnit) const;
    bool DrawShipModel(int model, const float camera[16], float pixelsPerUnit);
    void LeaveFarthestShipMaterial(int lastDrawn);
    void EmitEngineTrails();
    void DrawEffects();
    // The galaxy map (DrawMap.cpp).
    void DrawMap();
    void DrawGalaxyOverview();
    void DrawGalaxyNames(float W, float u);
    void HoverGalaxySector();
    // The view of the system MapSectorX/Y and its steps.
    void DrawSystemView();
    void PickSystemPoint();
    void DrawFleetDestination(TSectorCoord shown);
    void DrawShipCrosshairs(TSectorCoord shown);
    void DrawPlanetMarkers(const TSector& s);
};
