// The generator's picture type: floating-point RGBA pixels with drawing helpers,
// and the PNG and JPEG writers (and readers, for the contact sheet).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct TRgba {
    float r = 0, g = 0, b = 0, a = 1;
};

inline TRgba Rgb(double r, double g, double b, double a = 1) {
    return {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a)};
}
// Linear blend of two colours, alpha included.
TRgba Lerp(TRgba a, TRgba b, double t);
TRgba Scale(TRgba c, double s);
TRgba Add(TRgba a, TRgba b);
// Colour ramp through evenly spaced stops; t in [0, 1].
TRgba Ramp(const std::vector<TRgba>& stops, double t);

class TImage {
  public:
    TImage() = default;
    TImage(int w, int h, TRgba fill = Rgb(0, 0, 0, 1));

    int Width() const { return W; }
    int Height() const { return H; }
    TRgba& At(int x, int y) { return Pixels[static_cast<size_t>(y) * W + x]; }
    const TRgba& At(int x, int y) const { return Pixels[static_cast<size_t>(y) * W + x]; }
    // Bilinear sample with pixel centres at integer + 0.5; clamps at the border.
    TRgba Sample(double x, double y) const;

    // Sets every pixel from f(u, v) with u, v the pixel centre in [0, 1], rows spread
    // over the machine's cores. f must be a pure function of its arguments.
    void Fill(const std::function<TRgba(double u, double v)>& f);
    // Adds c scaled by cover to pixel (x, y) (colour and alpha), ignoring points outside.
    void AddAt(int x, int y, TRgba c, double cover);
    // "Over" compositing of c with coverage cover at pixel (x, y).
    void BlendAt(int x, int y, TRgba c, double cover);

  private:
    int W = 0, H = 0;
    std::vector<TRgba> Pixels;
};

// Runs body(row) for every row in [0, rows) on all cores.
void ParallelRows(int rows, const std::function<void(int)>& body);

// Writers return false (with a message on stderr) when the file cannot be written.
// PNG: 8-bit RGB, or RGBA when withAlpha. JPEG: baseline RGB at the given quality.
bool SavePNG(const TImage& img, const std::string& path, bool withAlpha);
bool SaveJPEG(const TImage& img, const std::string& path, int quality);
// Readers for the contact sheet; an empty image on failure.
TImage LoadPNG(const std::string& path);
TImage LoadJPEG(const std::string& path);

} // namespace assetgen
