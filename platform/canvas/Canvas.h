// Canvas.h -- the bitmap drawing surface in one include: the bitmap with its pen, brush and
// font, and the colours and rectangles it draws with.
#pragma once

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/CanvasTypes.h"
