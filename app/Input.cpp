// Input.cpp -- the main form's key and mouse handlers: they only change fields (the key
// table, camera targets, map state, fleet destination and orders); nothing is drawn here.
#include "app/MainForm.h"

#include "engine/math/GameMath.h"
#include "game/GameUnit.h"

namespace {
// The fullscreen keys: F11, and Enter with Alt.
constexpr uint16_t KeyF11 = 122, KeyEnter = 13;
} // namespace

// Records the key in Keys and runs its action on the first press only. The old entry has to be
// read before it is set, or each press would look like a repeat. Codes from 256 up have no entry
// and so never count as repeats.
void TForm1::FormKeyDown(uint16_t& key, TShiftState shift) {
    // A held key's repeats find its entry set already: they change nothing and act on nothing.
    const bool repeat = key < 256 && Keys[key];
    if (key < 256) Keys[key] = true;
    if (repeat) return;
    if (key == KeyM) ToggleMap();
    if (key == KeyP || key == KeyPause) TogglePause();
    if (key == KeyF11 || (key == KeyEnter && (shift & ssAlt) != 0)) SetFullScreen(!FullScreen());
}

void TForm1::FormKeyUp(uint16_t& key, TShiftState) {
    // Clearing the entry lets the next press act again.
    if (key < 256) Keys[key] = false;
}

void TForm1::ToggleMap() {
    MapMode = !MapMode;
    // SectorZoom outlives closing the map, so FocusTime restarts only when the map opens on the
    // whole galaxy.
    if (MapMode && !SectorZoom) FocusTime = 0;
}

void TForm1::SendFleet() {
    if (!Game) return;
    TPlayer& human = Game->Players[0];
    // An X of -1 or less means no destination has been chosen; leaving here also keeps it from
    // indexing Sectors below.
    if (human.DestSector.X <= -1) return;
    human.InCombat = false;
    for (int i = 0; i < human.ShipCount; ++i) {
        TShip* ship = human.Ships[i].get();
        if (ship->FleetMember) Game->WarpTo(*ship, human.DestPos, human.DestSector);
    }
    // The name is given only for an explored sector that has one; otherwise the message says the
    // system is unknown.
    const TSector& dest = Game->Sectors[human.DestSector.X][human.DestSector.Y];
    if (dest.Explored && !dest.Name.empty())
        Game->AddMessage("Sending fleet to " + dest.Name);
    else
        Game->AddMessage("Sending fleet to unknown system");
}

void TForm1::FormMouseDown(TMouseButton button, TShiftState, int, int) {
    if (button == TMouseButton::mbLeft) {
        // The click's own position is ignored: what was under the pointer is already in HoverKind.
        // Buttons come first, so a click on one over the open map does not also pick a
        // destination.
        if (HoverKind == HoverOnButton) {
            switch (HoverButton) {
            case AttackButton:
                if (Game) Game->Players[0].InCombat = true;
                break;
            case SendFleetButton:
                SendFleet();
                break;
            case MapButton:
                ToggleMap();
                break;
            default:
                break;
            }
        } else if (MapMode && HoverKind == HoverOnSystem && !SectorZoom) {
            SectorZoom = true;
        } else if (MapMode && SectorZoom) {
            // Negative coordinates mean no sector is selected. The click only stores the
            // destination; ships leave when SendFleet runs.
            if (Game && MapSectorX >= 0 && MapSectorY >= 0) {
                TPlayer& human = Game->Players[0];
                human.DestSector = SectorCoord(MapSectorX, MapSectorY);
                human.DestPos = Vector2f(MapCursor.x, MapCursor.y);
                MarkerTime = 0;
            }
        } else {
            // Also reached on the unzoomed map away from a system; FormMouseMove then leaves the
            // camera alone.
            DragMode = DragLeft;
        }
        return;
    }
    // On the map, the other mouse buttons switch the zoom: inwards to the sector in view, outwards
    // with FocusTime restarted.
    if (MapMode) {
        SectorZoom = !SectorZoom;
        if (SectorZoom) {
            if (Game) {
                MapSectorX = Game->ViewSector.X;
                MapSectorY = Game->ViewSector.Y;
            }
        } else {
            FocusTime = 0;
        }
    } else {
        DragMode = DragOther;
    }
}

void TForm1::FormMouseMove(TShiftState, int x, int y) {
    // The last position is updated on every move, dragging or not, so a drag starts without a
    // jump.
    const int dx = x - LastMouseX, dy = y - LastMouseY;
    LastMouseX = x;
    LastMouseY = y;
    if (DragMode != DragNone) {
        if (!MapMode && Game) {
            // Yaw wraps to stay from 0 up to 360: at 358, a move of 10 pixels adds 6, and 364
            // becomes 4. Pitch is clamped instead, since it ends at straight up and straight down.
            Game->CamYawTarget += 0.6f * dx;
            Game->CamPitchTarget += 0.8f * dy;
            if (Game->CamYawTarget < 0)
                Game->CamYawTarget += 360;
            else if (Game->CamYawTarget >= 360)
                Game->CamYawTarget -= 360;
            if (Game->CamPitchTarget < -90) Game->CamPitchTarget = -90;
            if (Game->CamPitchTarget > 90) Game->CamPitchTarget = 90;
        }
        // What the pointer hovers over stays as it was until the drag ends.
        return;
    }
    HoverButton = -1;
    HoverKind = HoverNothing;
    const float half = ButtonSize / 2.0f;
    for (int i = 0; i < static_cast<int>(Buttons.size()); ++i) {
        THudButton& b = Buttons[i];
        // X and Y are the button's corner, so adding half gives its centre. The first match wins
        // where buttons overlap.
        if (b.Visible && b.Enabled && InRangeXY(x, y, b.X + half, b.Y + half, half)) {
            HoverButton = i;
            b.Highlight = 255;
            HoverKind = HoverOnButton;
            break;
        }
    }
}

void TForm1::FormMouseUp(TMouseButton, TShiftState, int, int) {
    // Releasing any button ends the drag, whichever one began it.
    DragMode = DragNone;
}

void TForm1::FormMouseWheel(TShiftState, int wheelDelta, int, int, bool&) {
    if (!Game || wheelDelta == 0) return;
    // One step per event however large wheelDelta is, kept within 2 to 25; a positive delta moves
    // the camera closer.
    Game->CamDistTarget -= wheelDelta > 0 ? 1 : -1;
    if (Game->CamDistTarget < 2) Game->CamDistTarget = 2;
    if (Game->CamDistTarget > 25) Game->CamDistTarget = 25;
}
