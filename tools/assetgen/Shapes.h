// Small helpers for drawing sprites and icons: supersampled pictures from a colour
// function over [-1, 1] x [-1, 1], and distance functions of simple shapes.
#pragma once

#include <functional>

#include "tools/assetgen/Image.h"

namespace assetgen {

// A size x size picture; f(x, y) gives the colour at a point of [-1, 1]^2 with y down.
// ss x ss samples per pixel are averaged with their alpha as weight, so the colour of
// a half-covered pixel is the colour of the shape, not a blend towards black.
TImage Supersample(int size, const std::function<TRgba(double x, double y)>& f, int ss = 4);
// Same for a w x h picture over [0, 1]^2, plain average.
TImage SupersampleRect(int w, int h, const std::function<TRgba(double u, double v)>& f, int ss = 2);

// Distance from (px, py) to the segment (ax, ay)-(bx, by).
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by);
// Whether (px, py) is inside the polygon given as x0, y0, x1, y1, ... (even-odd rule).
bool InsidePolygon(double px, double py, const double* xy, int corners);
// Distance from (px, py) to the outline of that polygon.
double PolygonDistance(double px, double py, const double* xy, int corners);

} // namespace assetgen
