// DisplaySize.cpp (web) -- the page's canvas is the display: the one on which the game's window
// comes out the size the canvas is shown at, in device pixels, so that its picture is drawn at
// that size. The page keeps the canvas at whole device pixels, 4:3 by its height.
#include "platform/window/DisplaySize.h"

#include "platform/window/Screen.h"

#include <emscripten/html5.h>

#include <cmath>

bool ReadDisplaySize(int& width, int& height) {
    double cssWidth = 0, cssHeight = 0;
    if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS)
        return false;
    const double ratio = emscripten_get_device_pixel_ratio();
    const long shownWidth = std::lround(cssWidth * ratio), shownHeight = std::lround(cssHeight * ratio);
    if (shownWidth <= 0 || shownHeight <= 0) return false;
    width = ScreenSpanShowing(static_cast<int>(shownWidth));
    height = ScreenSpanShowing(static_cast<int>(shownHeight));
    return true;
}
