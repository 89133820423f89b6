// Hud.cpp -- the heads-up display: the command buttons (their layout and drawing), sector name,
// planet information, target-lock notice, message log, the start-up logo and the pause notice.
#include "scene/SceneForm.h"

#include "engine/gl/qxGL.h"
#include "engine/math/GameMath.h"
#include "game/GameUnit.h"
#include "scene/HudLayout.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {
// fmt with a and b, written into text, whose room is kept from frame to frame.
const std::string& Format(std::string& text, const char* fmt, double a, double b = 0) {
    // Holds 63 characters and the terminator. The spare b is passed even when fmt uses only a, as
    // printf ignores surplus arguments. Both are doubles, so fmt may hold only floating-point
    // conversions.
    char buf[64];
    (void)std::snprintf(buf, sizeof buf, fmt, a, b); // cut to the room there is
    text.assign(buf);
    // This is the caller's own string, so the next call with the same text overwrites it: draw one
    // result before formatting another.
    return text;
}
} // namespace

// The five slots are 1.1 buttons apart and centred as a row. In a 1280 x 720 window a button is 72
// pixels, slot 0 starts at 640 - 198 = 442 and slot 4 at 758.8, rounded to 759.
void TSceneForm::SetupButtons() {
    const int W = ClientWidth(), H = ClientHeight();
    const int middle = W / 2; // whole pixels
    HoverButton = -1;
    ButtonSize = H / 10;
    for (int i = 0; i <= 4; ++i) {
        THudButton& b = Buttons[i];
        b.Texture = Textures->IndexOf("button" + std::to_string(i));
        b.Enabled = true;
        b.Visible = true;
        b.Highlight = 0;
        // nearbyint rounds half to even under the default rounding mode.
        b.X = static_cast<int32_t>(std::nearbyint(middle + (i - 2.5) * ButtonSize * 1.1));
        // Half a button stays free below the row: at height 720 the top is 720 - 108 = 612 and the
        // bottom 684.
        b.Y = H - (ButtonSize * 3) / 2;
    }
    // The hidden buttons keep their slots, so the visible ones don't close up. DrawButtons works
    // out the two disabled flags anew each time.
    Buttons[AttackButton].Enabled = false;
    Buttons[1].Visible = false;
    Buttons[SendFleetButton].Enabled = false;
    Buttons[3].Visible = false;
}

// Takes 10 a call off every highlight but the hovered button's. From 255, 25 calls leave 5 and the
// next would give -5, which is held at 0 because DrawButtons uses the value as a colour weight.
void TSceneForm::FadeButtons() {
    for (int i = 0; i < static_cast<int>(Buttons.size()); ++i) {
        THudButton& b = Buttons[i];
        if (b.Highlight > 0 && HoverButton != i) {
            b.Highlight = static_cast<int16_t>(b.Highlight - 10);
            if (b.Highlight < 0) b.Highlight = 0;
        }
    }
}

void TSceneForm::DrawButtons() {
    // Set before the two passes below, which both read Enabled. An X of -1 means that no
    // destination is chosen.
    Buttons[SendFleetButton].Enabled =
        PlayerShip && Game && Game->Players[0].DestSector.X > -1 && PlayerShip->WarpState == 0;
    Buttons[AttackButton].Enabled = PlayerShip && Game && !Game->Players[0].InCombat;
    GL.glPushMatrix();
    // An angle in degrees. It comes from GameClock, so the pulse stands still during a pause.
    const double p = GameClock.Cycle(360, 0.3f);
    const float size = static_cast<float>(ButtonSize);
    for (const THudButton& b : Buttons) {
        if (!b.Visible) continue;
        if (b.Enabled) {
            // Blends from light grey (0.8, 0.8, 0.8) at 0 to cyan (0.2, 1, 1) at 255.
            const float h = b.Highlight / 255.0f;
            Engine->SetColor(0.8f - 0.6f * h, 0.8f + 0.2f * h, 0.8f + 0.2f * h);
        } else {
            Engine->SetColor(0.5f, 0.5f, 0.5f, 0.3f);
        }
        Textures->SetTex(b.Texture, false);
        Engine->DrawTexture(0, static_cast<float>(b.X), static_cast<float>(b.Y), size, size);
    }
    // The rings get a pass of their own, so blending and texture change once rather than per
    // button.
    Engine->RenderSettings->SetAddBlend(true);
    Textures->SetTexByName("button", false);
    for (const THudButton& b : Buttons) {
        if (!b.Visible || !b.Enabled) continue;
        // Once the mouse leaves, a full highlight drops to 195 on the sixth fade, which ends the
        // pulse while the tint is still fading.
        if (b.Highlight > 200)
            Engine->SetColor(1.0f, 1.0f, 1.0f, 0.8f + 0.2f * static_cast<float>(std::sin(p * DegToRad)));
        else
            Engine->SetColor(1.0f, 1.0f, 1.0f);
        Engine->DrawTexture(0, static_cast<float>(b.X - ButtonRing), static_cast<float>(b.Y - ButtonRing),
                            size + 2 * ButtonRing, size + 2 * ButtonRing);
    }
    Engine->RenderSettings->SetAddBlend(false);
    GL.glPopMatrix();
}

// Never below 1: a height of 1080 gives 1.25, and 864 or less gives exactly 1.
float TSceneForm::TextScale() const {
    const int H = ClientHeight();
    return H > TextScaleFrom ? static_cast<float>(H) / TextScaleFrom : 1.0f;
}

// Scales only the size; x and y are used as given, so callers multiply their placements by
// TextScale themselves.
void TSceneForm::DrawHudText(const std::string& text, float x, float y, float size, bool centred) {
    const float s = TextScale();
    if (s == 1) {
        TQXGL::TScaledFont{Engine->Fonts[0].get(), size}.Draw(text, x, y, centred);
        return;
    }
    // This may be another font than Fonts[0], so its texture has to be bound before drawing.
    const TQXGL::TScaledFont font = Engine->FontAtScale(0, size * s);
    font.Font->SetTexture();
    font.Draw(text, x, y, centred);
}

// Sets no colour before the sector name and planet panel, so the caller's current colour applies
// to them.
void TSceneForm::DrawOverlayText(const TPlanet* nearest) {
    if (!Game || !PlayerShip || Engine->FontCount == 0) return;
    const float W = static_cast<float>(ClientWidth());
    const float s = TextScale(); // the placements grow with the text
    const TSector& sector = Game->Sectors[PlayerShip->Sector.X][PlayerShip->Sector.Y];
    DrawHudText(sector.Name, W - Overlay.NameInset * s, Overlay.NameY * s, Overlay.NameScale);
    if (nearest) {
        // The texts live from frame to frame: drawing the panel takes nothing from the heap.
        static const std::string info = "Planet information:", you = "Owner: You",
                                 unclaimed = "Owner: <unclaimed>";
        const float x = W - Overlay.LineInset * s;
        DrawHudText(info, W - Overlay.NameInset * s, Overlay.TitleY * s, 1);
        DrawHudText(PlanetKinds[nearest->PlanetType % PlanetTypeCount].Name, x, Overlay.TypeY * s, 1);
        DrawHudText(Format(HudText, "Size: %.2f", nearest->Size), x, Overlay.SizeY * s, 1);
        DrawHudText(
            Format(HudText, "Population: %.1f/%.1f", nearest->Population, Game->PlanetCapacity(*nearest)), x,
            Overlay.PopulationY * s, 1);
        // Owner 0 is the player and 1 to PlayerCount - 1 are hostile; any other value reads as
        // unclaimed.
        if (nearest->Owner == 0)
            DrawHudText(you, x, Overlay.OwnerY * s, 1);
        else if (nearest->Owner >= 1 && nearest->Owner < PlayerCount)
            DrawHudText(Format(HudText, "Owner: Hostile #%.0f", nearest->Owner), x, Overlay.OwnerY * s, 1);
        else
            DrawHudText(unclaimed, x, Overlay.OwnerY * s, 1);
    }
    if (PlayerShip->Target) {
        const double c = GameClock.Cycle(360, 0.1f);
        Engine->SetColor(1.0f, 0.0f, 0.0f, 0.7f + 0.3f * static_cast<float>(std::sin(c * DegToRad)));
        static const std::string locked = "<TARGET LOCKED>";
        DrawHudText(locked, W / 2, Overlay.TargetY * s, Overlay.TargetScale, true);
    }
    const int count = static_cast<int>(MessageLog.size());
    for (int i = 0; i < count; ++i) {
        // Older lines are fainter: four messages get alpha 0.25, 0.5, 0.75 and 1. With an empty
        // log the loop doesn't run, so count is never a zero divisor.
        Engine->SetColor(1.0f, 1.0f, 1.0f, static_cast<float>(i + 1) / count);
        DrawHudText(MessageLog[i], Overlay.LogX * s, (Overlay.LogY + Overlay.LogStep * i) * s,
                    Overlay.LogScale);
    }
}

void TSceneForm::DrawLogo() {
    const float t = IntroTime;
    const float W = static_cast<float>(ClientWidth()), H = static_cast<float>(ClientHeight());
    Engine->Enable2D(true);
    Textures->DisableTextures();
    // The black cover thins out as t nears LogoEnd. It must precede additive blending, under which
    // black would add nothing.
    Engine->SetColor(0.0f, 0.0f, 0.0f, LogoEnd - t);
    Engine->RectT(0, 0, W, H);
    Textures->EnableTextures();
    Engine->RenderSettings->SetAddBlend(true);
    Textures->SetTexByName("logo", false);
    // Zero at t = 0 and at LogoEnd, strongest halfway; the streak below peaks at t = 0.75 instead.
    Engine->SetColor(1.0f, 1.0f, 1.0f, (LogoEnd - t) * t);
    Engine->DrawRotate(0, W / 2, H / 2, 0, 0.5f, 0.5f, Logo.Width * W, Logo.Height * W);
    Engine->SetColor(0.0f, 0.3f, 1.0f, (1.5f - t) * t);
    Engine->DrawRotate(0, W / 2, H / 2, 0, 0.5f, 0.5f, W * (Logo.StreakGrowth * t + Logo.StreakWidth),
                       Logo.StreakHeight * W / (1 + t));
    Engine->RenderSettings->SetAddBlend(false);
    Engine->Disable2D();
}

void TSceneForm::DrawPaused() {
    if (Engine->FontCount == 0) return;
    TQXFont& font = *Engine->Fonts[0];
    // The line height is the divisor of the scale below.
    if (font.LineHeight == 0) return;
    static const std::string paused = "PAUSED";
    const float W = static_cast<float>(ClientWidth()), H = static_cast<float>(ClientHeight());
    // For example, a height of 1000 and a line height of 20 give scale 6, and so a shadow offset
    // of 6 pixels.
    const float scale = PausedText.Height * H / font.LineHeight;
    const float shadow = PausedText.Shadow * scale;
    // From a font made at (or towards) that size: sharper than the overlay's font magnified.
    const TQXGL::TScaledFont big = Engine->FontAtScale(0, scale);
    Engine->Enable2D(true);
    big.Font->SetTexture();
    // The shadow goes first so that the white text covers it.
    Engine->SetColor(0.0f, 0.0f, 0.0f, PausedText.ShadowAlpha);
    big.Draw(paused, W / 2 + shadow, H / 2 + shadow, true);
    Engine->SetColor(1.0f, 1.0f, 1.0f);
    big.Draw(paused, W / 2, H / 2, true);
    Engine->Disable2D();
}
