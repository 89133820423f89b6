// Screen.cpp -- the primary screen's size from the system's display (DisplaySize.h).
#include "platform/window/Screen.h"

#include "platform/window/DisplaySize.h"

namespace {
int ScreenOverrideWidth = 0, ScreenOverrideHeight = 0;

int DesktopDimension(bool height) {
    // Both values must be positive to count; with only one set, the display's size is still used.
    if (ScreenOverrideWidth > 0 && ScreenOverrideHeight > 0)
        return height ? ScreenOverrideHeight : ScreenOverrideWidth;
    // The fallback size, which stands because the desktop ReadDisplaySize leaves both values
    // untouched when it fails.
    int width = 1024, tall = 768;
    ReadDisplaySize(width, tall);
    return height ? tall : width;
}
} // namespace

int ScreenHeight() {
    return DesktopDimension(true);
}
int ScreenWidth() {
    return DesktopDimension(false);
}

int ScreenSpanShowing(int windowSpan) {
    // Five quarters, rounded up: 601 gives 3008 / 4 = 752, while 751 would leave only 600.8 for
    // the window.
    return (windowSpan * 5 + 3) / 4;
}

void SetScreenSizeForTesting(int width, int height) {
    ScreenOverrideWidth = width;
    ScreenOverrideHeight = height;
}
