// MainForm.h -- the main form: start-up in a fixed order, one frame per timer event, the
// input handlers, and shutdown.
#pragma once

#include "scene/SceneForm.h"

#include <memory>

class TBassEngine;
class TParticleEngine;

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
    // One frame: RenderFrame, then the buffer swap.
    void Timer1Timer();
    // Everything of a frame but the swap (tick, scene, overlay, logo). False when nothing
    // was drawn: no game, or the engine cannot render (the timer is then stopped and the
    // error text shown).
    bool RenderFrame();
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
    void ToggleMap();
    void SendFleet();
};
