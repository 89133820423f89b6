// MainForm.h -- the main form: start-up in a fixed order, one frame per timer event, the
// input handlers, and shutdown.
#pragma once

#include "scene/SceneForm.h"

#include <memory>

class TBassEngine;
class TParticleEngine;

// The keys that pause and resume the game, as virtual key codes: P and Pause.
constexpr uint16_t KeyP = 80, KeyPause = 19;

class TForm1 : public TSceneForm {
  public:
    // Creates the window (hidden until Show) and wires the form's events to the handlers.
    // extraFlags lets tests keep the window hidden.
    explicit TForm1(TWindowFlags extraFlags = WindowHidden);
    ~TForm1() override;

    TTimer Timer1;
    std::unique_ptr<TBassEngine> AudioEngine;
    // The particles of trails and explosions; the game holds a plain pointer to it.
    std::unique_ptr<TParticleEngine> ParticleEngine;

    void FormCreate();
    // One frame: RenderFrame, then the buffer swap; while the window is minimised or hidden,
    // UnseenFrame instead.
    void Timer1Timer();
    // Everything of a frame but the swap (tick, scene, overlay, logo, the pause notice). False
    // when nothing was drawn: no game, or the engine cannot render (the timer is then stopped
    // and the error text shown).
    bool RenderFrame();
    // A frame nobody can see: what RenderFrame changes (the tick, the logo's clock, the
    // particles, the buttons' glow) without a GL call.
    void UnseenFrame();
    // The game stands still while paused: no tick, the game clock stopped (GameClock), the
    // picture still but for the map; input works as ever and its orders take effect when play
    // resumes.
    bool Paused() const { return GameClock.Paused(); }
    void TogglePause();
    // The window needs drawing (exposed or resized): cleared to black while no frames run.
    void FormPaint();
    // The client size changed (fullscreen on or off): the buttons, once laid out, are laid out
    // again for it. The scene, the map and the overlay read the size as they draw.
    void FormResize();
    void FormClose(TCloseAction& action);
    void FormDestroy();

    void FormKeyDown(uint16_t& key, TShiftState shift);
    void FormKeyUp(uint16_t& key, TShiftState shift);
    void FormMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void FormMouseMove(TShiftState shift, int x, int y);
    void FormMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void FormMouseWheel(TShiftState shift, int wheelDelta, int x, int y, bool& handled);

  private:
    // The part of a frame every frame has: false when the frame goes no further (no game, or
    // the engine cannot render).
    bool StartFrame();
    void AdvanceLogo();
    void ToggleMap();
    void SendFleet();
};
