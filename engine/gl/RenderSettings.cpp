// RenderSettings.cpp -- the render-state stack.
#include "engine/gl/RenderSettings.h"

#include "engine/gl/GLTable.h"

// Keeps a stack of switch levels and turns changes of the current level into GL calls. Each setter
// compares with the current level and returns when nothing differs, which works only while that
// level mirrors GL. Push therefore needs no GL call, as it copies the values, and Pop goes through
// the setters to bring GL back.
bool TRenderSettings::Push() {
    if (Level >= MaxLevels - 1) return false;
    int p = Level++;
    FAddBlend[Level] = FAddBlend[p];
    FCullBack[Level] = FCullBack[p];
    FCullFront[Level] = FCullFront[p];
    FDepthTest[Level] = FDepthTest[p];
    FLighting[Level] = FLighting[p];
    FSubBlend[Level] = FSubBlend[p];
    return true;
}

bool TRenderSettings::Pop() {
    if (Level <= 0) return false;
    int p = Level - 1;
    // Level drops only after the setters have run, because they compare with the upper level, the
    // one GL matches now. From subtractive back to additive, SetAddBlend(true) clears the
    // subtractive flag and applies the blend, and SetSubBlend(false) then finds nothing to do.
    SetAddBlend(FAddBlend[p]);
    SetCullBack(FCullBack[p]);
    SetCullFront(FCullFront[p]);
    SetDepthTest(FDepthTest[p]);
    SetLighting(FLighting[p]);
    SetSubBlend(FSubBlend[p]);
    --Level;
    return true;
}

void TRenderSettings::SetAddBlend(bool v) {
    if (v == FAddBlend[Level]) return;
    FAddBlend[Level] = v;
    if (v) FSubBlend[Level] = false;
    ApplyBlend();
}

void TRenderSettings::SetSubBlend(bool v) {
    if (v == FSubBlend[Level]) return;
    FSubBlend[Level] = v;
    if (v) FAddBlend[Level] = false;
    ApplyBlend();
}

void TRenderSettings::ApplyBlend() {
    if (FSubBlend[Level]) {
        // Gives destination minus source times alpha, so drawing darkens the frame.
        GL.glBlendEquation(GL_FUNC_REVERSE_SUBTRACT);
        GL.glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        return;
    }
    GL.glBlendEquation(GL_FUNC_ADD);
    GL.glBlendFunc(GL_SRC_ALPHA, FAddBlend[Level] ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
}

void TRenderSettings::SetCullBack(bool v) {
    if (v == FCullBack[Level]) return;
    FCullBack[Level] = v;
    ApplyCull();
}

void TRenderSettings::SetCullFront(bool v) {
    if (v == FCullFront[Level]) return;
    FCullFront[Level] = v;
    ApplyCull();
}

void TRenderSettings::ApplyCull() {
    bool back = FCullBack[Level], front = FCullFront[Level];
    if (!back && !front) {
        GL.glDisable(GL_CULL_FACE);
        return;
    }
    GL.glEnable(GL_CULL_FACE);
    GL.glCullFace(back && front ? GL_FRONT_AND_BACK : back ? GL_BACK : GL_FRONT);
}

void TRenderSettings::SetDepthTest(bool v) {
    if (v == FDepthTest[Level]) return;
    FDepthTest[Level] = v;
    if (v)
        GL.glEnable(GL_DEPTH_TEST);
    else
        GL.glDisable(GL_DEPTH_TEST);
}

void TRenderSettings::SetLighting(bool v) {
    if (v == FLighting[Level]) return;
    FLighting[Level] = v;
    if (v)
        GL.glEnable(GL_LIGHTING);
    else
        GL.glDisable(GL_LIGHTING);
}
