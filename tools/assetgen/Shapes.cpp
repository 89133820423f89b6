// Supersampling and shape distances for sprites and icons.
#include "tools/assetgen/Shapes.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

TImage Supersample(int size, const std::function<TRgba(double, double)>& f, int ss) {
    TImage img(size, size);
    ParallelRows(size, [&](int y) {
        for (int x = 0; x < size; ++x) {
            double r = 0, g = 0, b = 0, a = 0, plain[3] = {0, 0, 0};
            for (int sy = 0; sy < ss; ++sy)
                for (int sx = 0; sx < ss; ++sx) {
                    // Samples sit at the centres of the sub-cells, symmetric about 0 and off the
                    // border: with size 256 and ss 2 the first px is 0.25 / 256 * 2 - 1, about
                    // -0.998.
                    double px = ((x + (sx + 0.5) / ss) / size) * 2 - 1;
                    double py = ((y + (sy + 0.5) / ss) / size) * 2 - 1;
                    TRgba c = f(px, py);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                    plain[0] += c.r;
                    plain[1] += c.g;
                    plain[2] += c.b;
                }
            int n = ss * ss;
            // One opaque red sample among three transparent ones gives r = 1 and a = 1, so full
            // red at alpha 0.25. Without any alpha the division is impossible, and the plain mean
            // keeps f's colour under alpha 0.
            if (a > 1e-9)
                img.At(x, y) = Rgb(r / a, g / a, b / a, a / n);
            else
                img.At(x, y) = Rgb(plain[0] / n, plain[1] / n, plain[2] / n, 0);
        }
    });
    return img;
}

TImage SupersampleRect(int w, int h, const std::function<TRgba(double, double)>& f, int ss) {
    TImage img(w, h);
    ParallelRows(h, [&](int y) {
        for (int x = 0; x < w; ++x) {
            TRgba acc{0, 0, 0, 0};
            for (int sy = 0; sy < ss; ++sy)
                for (int sx = 0; sx < ss; ++sx) {
                    TRgba c = f((x + (sx + 0.5) / ss) / w, (y + (sy + 0.5) / ss) / h);
                    // Colour is summed without its alpha, so transparent samples pull on the
                    // result as much as opaque ones.
                    acc = {acc.r + c.r, acc.g + c.g, acc.b + c.b, acc.a + c.a};
                }
            double n = ss * ss;
            img.At(x, y) = Rgb(acc.r / n, acc.g / n, acc.b / n, acc.a / n);
        }
    });
    return img;
}

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    double dx = bx - ax, dy = by - ay;
    double len2 = dx * dx + dy * dy;
    // The projection onto the line is clamped to the ends: for (0, 0)-(2, 0) and the point (3, 1),
    // t = 1.5 becomes 1 and the distance is sqrt(2). A zero-length segment counts as its point a.
    double t = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0) : 0.0;
    double ex = ax + t * dx - px, ey = ay + t * dy - py;
    return std::sqrt(ex * ex + ey * ey);
}

bool InsidePolygon(double px, double py, const double* xy, int corners) {
    bool in = false;
    for (int i = 0, j = corners - 1; i < corners; j = i++) {
        double xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
        // Each edge crossed by the ray towards +x flips the result. The one-sided comparison
        // counts a corner lying on the ray consistently and skips horizontal edges, so yj - yi is
        // never 0 in the division.
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

// The result is unsigned, so inside and outside need InsidePolygon to tell them apart. With no
// corners it stays at 1e9.
double PolygonDistance(double px, double py, const double* xy, int corners) {
    double best = 1e9;
    for (int i = 0, j = corners - 1; i < corners; j = i++)
        best = std::min(best, SegmentDistance(px, py, xy[2 * j], xy[2 * j + 1], xy[2 * i], xy[2 * i + 1]));
    return best;
}

} // namespace assetgen
