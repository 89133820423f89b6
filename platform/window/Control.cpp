// Control.cpp -- a control's bounds and its alignment to the parent's client area.
#include "platform/window/Control.h"

#include "platform/window/HostWindow.h"

void TControl::SetBounds(int left, int top, int width, int height) {
    // Compared before the fields are overwritten. A move alone leaves this false, and Resized runs
    // last so that an override reads the new bounds.
    bool sized = width != FWidth || height != FHeight;
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    if (sized) Resized();
}

void TControl::SetAlignClient(bool align) {
    FAlignClient = align;
    if (align && FParent) SetBounds(0, 0, FParent->ClientWidth(), FParent->ClientHeight());
}

// Half-open: Left 5 and Width 10 cover x from 5 to 14.
bool TControl::Contains(int x, int y) const {
    return x >= FLeft && y >= FTop && x < FLeft + FWidth && y < FTop + FHeight;
}
