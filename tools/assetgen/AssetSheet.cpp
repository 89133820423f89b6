// velmora-assetsheet <assetdir> <outdir>: a contact sheet of every texture
// (contact-sheet.png) and software renders of the six models (model-*.png), for
// looking at the generated assets without starting the game.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "tools/assetgen/Image.h"
#include "tools/assetgen/Mesh.h"
#include "tools/assetgen/Noise.h"

using namespace assetgen;

namespace {

constexpr double Pi = 3.14159265358979323846;

// ---- Text labels ------------------------------------------------------------------

class TLabeler {
  public:
    TLabeler() {
        FcConfig* config = FcInitLoadConfigAndFonts();
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
        FcConfigSubstitute(config, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res;
        FcPattern* match = FcFontMatch(config, pat, &res);
        FcChar8* file = nullptr;
        if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FT_Init_FreeType(&Lib) == 0 && FT_New_Face(Lib, reinterpret_cast<char*>(file), 0, &Face) == 0)
            FT_Set_Pixel_Sizes(Face, 0, 14);
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(pat);
        FcConfigDestroy(config);
    }
    ~TLabeler() {
        if (Face) FT_Done_Face(Face);
        if (Lib) FT_Done_FreeType(Lib);
    }
    TLabeler(const TLabeler&) = delete;
    TLabeler& operator=(const TLabeler&) = delete;

    void Draw(TImage& img, int x, int y, const std::string& text) {
        if (!Face) return;
        for (char ch : text) {
            if (FT_Load_Char(Face, static_cast<FT_ULong>(ch), FT_LOAD_RENDER) != 0) continue;
            FT_GlyphSlot g = Face->glyph;
            for (unsigned r = 0; r < g->bitmap.rows; ++r)
                for (unsigned c = 0; c < g->bitmap.width; ++c)
                    img.BlendAt(x + g->bitmap_left + static_cast<int>(c),
                                y - g->bitmap_top + static_cast<int>(r), Rgb(0.9, 0.95, 1),
                                g->bitmap.buffer[r * g->bitmap.pitch + c] / 255.0);
            x += static_cast<int>(g->advance.x >> 6);
        }
    }

  private:
    FT_Library Lib = nullptr;
    FT_Face Face = nullptr;
};

TImage LoadAny(const std::string& path) {
    if (path.size() > 4 && path.substr(path.size() - 4) == ".jpg") return LoadJPEG(path);
    return LoadPNG(path);
}

bool ContactSheet(const std::string& dir, const std::string& out) {
    struct TEntry {
        std::string File;
        bool Alpha;
    };
    std::vector<TEntry> list = {{"glow0.png", false},  {"star.png", false},   {"sun.png", true},
                                {"button.png", false}, {"button0.png", true}, {"button1.png", true},
                                {"button2.png", true}, {"button3.png", true}, {"button4.png", true},
                                {"back0.png", false},  {"back1.png", false},  {"back2.png", false}};
    for (int i = 0; i < 10; ++i)
        list.push_back({"pt" + std::to_string(i) + ".jpg", false});
    for (const char* f : {"focus.png", "focus2.png"})
        list.push_back({f, true});
    for (const char* f : {"warp.png", "warptarget.png", "logo.png", "skin0.png", "skin1.png", "engine.png"})
        list.push_back({f, false});
    const int tile = 256, label = 22, cols = 6;
    const int rows = static_cast<int>((list.size() + cols - 1) / cols);
    TImage sheet(cols * tile, rows * (tile + label), Rgb(0.16, 0.16, 0.18));
    TLabeler labels;
    for (size_t i = 0; i < list.size(); ++i) {
        TImage img = LoadAny(dir + "/textures/" + list[i].File);
        int ox = static_cast<int>(i % cols) * tile, oy = static_cast<int>(i / cols) * (tile + label);
        std::string text = list[i].File;
        if (img.Width() == 0) {
            labels.Draw(sheet, ox + 6, oy + tile + 16, text + " MISSING");
            continue;
        }
        text.append(" ").append(std::to_string(img.Width())).append("x").append(std::to_string(img.Height()));
        double s = std::min(static_cast<double>(tile - 8) / img.Width(),
                            static_cast<double>(tile - 8) / img.Height());
        int w = static_cast<int>(img.Width() * s), h = static_cast<int>(img.Height() * s);
        int x0 = ox + (tile - w) / 2, y0 = oy + (tile - h) / 2;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Area average of the source pixels under the tile pixel.
                TRgba acc{0, 0, 0, 0};
                int sx0 = static_cast<int>(x / s), sx1 = std::max(sx0 + 1, static_cast<int>((x + 1) / s));
                int sy0 = static_cast<int>(y / s), sy1 = std::max(sy0 + 1, static_cast<int>((y + 1) / s));
                int n = 0;
                for (int sy = sy0; sy < std::min(sy1, img.Height()); ++sy)
                    for (int sx = sx0; sx < std::min(sx1, img.Width()); ++sx, ++n) {
                        const TRgba& p = img.At(sx, sy);
                        acc = {acc.r + p.r * p.a, acc.g + p.g * p.a, acc.b + p.b * p.a, acc.a + p.a};
                    }
                TRgba bg = ((x / 12 + y / 12) % 2 == 0) ? Rgb(0.45, 0.45, 0.5) : Rgb(0.3, 0.3, 0.34);
                if (!list[i].Alpha) bg = Rgb(0, 0, 0);
                double a = list[i].Alpha ? acc.a / n : 1.0;
                TRgba c = a > 0 ? Rgb(acc.r / acc.a, acc.g / acc.a, acc.b / acc.a) : bg;
                if (!list[i].Alpha) c = Rgb(acc.r / n, acc.g / n, acc.b / n);
                sheet.At(x0 + x, y0 + y) = Lerp(bg, c, a);
            }
        labels.Draw(sheet, ox + 6, oy + tile + 16, text);
    }
    return SavePNG(sheet, out, false);
}

// ---- Model preview -------------------------------------------------------------------

struct TVertex {
    TVec3 P, N;
    double U, V;
};

struct TTriangle {
    TVertex C[3];
    int Material;
};

struct TModel {
    std::vector<TTriangle> Triangles;
    std::vector<std::string> Textures;
};

// Reads the W3D files this generator writes (one object, fan-split polygons).
// Splits every triangle into n x n smaller ones: the preview drops triangles that reach
// behind the eye, so a box seen from inside needs small ones.
TModel Tessellate(const TModel& m, int n) {
    TModel out;
    out.Textures = m.Textures;
    auto at = [](const TTriangle& t, double a, double b) {
        double c = 1 - a - b;
        return TVertex{t.C[0].P * c + t.C[1].P * a + t.C[2].P * b, t.C[0].N * c + t.C[1].N * a + t.C[2].N * b,
                       t.C[0].U * c + t.C[1].U * a + t.C[2].U * b,
                       t.C[0].V * c + t.C[1].V * a + t.C[2].V * b};
    };
    for (const TTriangle& t : m.Triangles)
        for (int i = 0; i < n; ++i)
            for (int j = 0; i + j < n; ++j) {
                double a = static_cast<double>(i) / n, b = static_cast<double>(j) / n, d = 1.0 / n;
                out.Triangles.push_back({{at(t, a, b), at(t, a + d, b), at(t, a, b + d)}, t.Material});
                if (i + j + 1 < n)
                    out.Triangles.push_back(
                        {{at(t, a + d, b), at(t, a + d, b + d), at(t, a, b + d)}, t.Material});
            }
    return out;
}

TModel ReadW3D(const std::string& path) {
    TModel m;
    std::ifstream in(path);
    std::string line;
    int objects = 0, materials = 0;
    std::getline(in, line);
    in >> objects >> materials;
    std::getline(in, line);
    for (int o = 0; o < objects; ++o) {
        std::getline(in, line);
        int v = 0, f = 0, n = 0;
        in >> v >> f >> n;
        std::getline(in, line);
        double ox, oy, oz;
        in >> ox >> oy >> oz;
        std::vector<TVec3> pos(v), nor(n);
        for (auto& p : pos) {
            in >> p.x >> p.y >> p.z;
            p = p * 0.01;
        }
        for (auto& q : nor)
            in >> q.x >> q.y >> q.z;
        for (int i = 0; i < f; ++i) {
            int mat, count, key;
            in >> mat >> count >> key;
            std::vector<int> vi(count), ni(count);
            std::vector<double> uv(2 * count);
            for (int& x : vi)
                in >> x;
            for (int& x : ni)
                in >> x;
            for (double& x : uv)
                in >> x;
            for (int k = 1; k + 1 < count; ++k) {
                TTriangle t;
                t.Material = mat;
                int idx[3] = {0, k, k + 1};
                for (int c = 0; c < 3; ++c)
                    t.C[c] = {pos[vi[idx[c]]], nor[ni[idx[c]]], uv[2 * idx[c]], uv[2 * idx[c] + 1]};
                m.Triangles.push_back(t);
            }
        }
        std::getline(in, line);
    }
    for (int i = 0; i < materials; ++i) {
        std::getline(in, line); // header
        std::getline(in, line);
        m.Textures.push_back(line);
        for (int k = 0; k < 4; ++k)
            std::getline(in, line);
    }
    return m;
}

struct TCamera {
    TVec3 Eye, Target, Up{0, 1, 0};
    double Fov = 50; // degrees; 0 = orthographic with OrthoSize half height
    double OrthoSize = 1;
};

class TRaster {
  public:
    explicit TRaster(int size)
        : Img(size, size, Rgb(0.07, 0.08, 0.11)), Depth(static_cast<size_t>(size) * size, 1e30) {}

    // Draws triangles transformed by the given 3x3 rotation rows and offset; lit
    // shades with a key light from the upper front left, otherwise plain texture.
    void Draw(const TModel& m, const std::vector<const TImage*>& tex, const TCamera& cam, bool lit,
              bool cullBack, const double rot[9] = nullptr, TRgba tint = Rgb(1, 1, 1)) {
        TVec3 f = Normalize(cam.Target - cam.Eye);
        TVec3 r = Normalize(Cross(f, cam.Up));
        TVec3 u = Cross(r, f);
        const int S = Img.Width();
        const TVec3 light = Normalize({-0.5, 0.8, -0.4});
        for (const TTriangle& t : m.Triangles) {
            double sx[3], sy[3], sz[3];
            TVertex v[3];
            bool behind = false;
            for (int c = 0; c < 3; ++c) {
                v[c] = t.C[c];
                if (rot) {
                    auto R = [rot](TVec3 p) {
                        return TVec3{rot[0] * p.x + rot[1] * p.y + rot[2] * p.z,
                                     rot[3] * p.x + rot[4] * p.y + rot[5] * p.z,
                                     rot[6] * p.x + rot[7] * p.y + rot[8] * p.z};
                    };
                    v[c].P = R(v[c].P);
                    v[c].N = R(v[c].N);
                }
                TVec3 d = v[c].P - cam.Eye;
                double x = Dot(d, r), y = Dot(d, u), z = Dot(d, f);
                if (cam.Fov > 0) {
                    if (z < 0.01) behind = true;
                    double k = 1 / std::tan(cam.Fov * Pi / 360);
                    sx[c] = (x / z * k * 0.5 + 0.5) * S;
                    sy[c] = (0.5 - y / z * k * 0.5) * S;
                } else {
                    sx[c] = (x / cam.OrthoSize * 0.5 + 0.5) * S;
                    sy[c] = (0.5 - y / cam.OrthoSize * 0.5) * S;
                }
                sz[c] = z;
            }
            if (behind) continue;
            double area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
            // Screen y points down, so a counter-clockwise triangle has negative area.
            if (cullBack && area >= 0) continue;
            if (std::fabs(area) < 1e-12) continue;
            const TImage* tx =
                t.Material >= 0 && t.Material < static_cast<int>(tex.size()) ? tex[t.Material] : nullptr;
            int minX = std::max(0, static_cast<int>(std::floor(std::min({sx[0], sx[1], sx[2]}))));
            int maxX = std::min(S - 1, static_cast<int>(std::ceil(std::max({sx[0], sx[1], sx[2]}))));
            int minY = std::max(0, static_cast<int>(std::floor(std::min({sy[0], sy[1], sy[2]}))));
            int maxY = std::min(S - 1, static_cast<int>(std::ceil(std::max({sy[0], sy[1], sy[2]}))));
            for (int py = minY; py <= maxY; ++py)
                for (int px = minX; px <= maxX; ++px) {
                    double x = px + 0.5, y = py + 0.5;
                    double w0 = ((sx[1] - x) * (sy[2] - y) - (sx[2] - x) * (sy[1] - y)) / area;
                    double w1 = ((sx[2] - x) * (sy[0] - y) - (sx[0] - x) * (sy[2] - y)) / area;
                    double w2 = 1 - w0 - w1;
                    if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                    // Perspective-correct interpolation.
                    double iz[3] = {1, 1, 1};
                    if (cam.Fov > 0) iz[0] = 1 / sz[0], iz[1] = 1 / sz[1], iz[2] = 1 / sz[2];
                    double q = w0 * iz[0] + w1 * iz[1] + w2 * iz[2];
                    double a0 = w0 * iz[0] / q, a1 = w1 * iz[1] / q, a2 = w2 * iz[2] / q;
                    double z = a0 * sz[0] + a1 * sz[1] + a2 * sz[2];
                    size_t di = static_cast<size_t>(py) * S + px;
                    if (z >= Depth[di]) continue;
                    Depth[di] = z;
                    TRgba c = tint;
                    if (tx) {
                        double tu = a0 * v[0].U + a1 * v[1].U + a2 * v[2].U;
                        double tv = a0 * v[0].V + a1 * v[1].V + a2 * v[2].V;
                        tu -= std::floor(tu);
                        tv -= std::floor(tv);
                        TRgba s = tx->Sample(tu * tx->Width(), tv * tx->Height());
                        c = Rgb(s.r * tint.r, s.g * tint.g, s.b * tint.b);
                    }
                    if (lit) {
                        TVec3 n = Normalize(v[0].N * a0 + v[1].N * a1 + v[2].N * a2);
                        double l = 0.3 + 0.8 * std::max(0.0, Dot(n, light));
                        c = Scale(c, l);
                    }
                    c.a = 1;
                    Img.At(px, py) = c;
                }
        }
    }

    TImage Img;

  private:
    std::vector<double> Depth;
};

void RotY(double deg, double m[9]) {
    double a = deg * Pi / 180, c = std::cos(a), s = std::sin(a);
    // The same matrix as glRotatef(deg, 0, 1, 0).
    double r[9] = {c, 0, s, 0, 1, 0, -s, 0, c};
    std::copy(r, r + 9, m);
}

void RotX(double deg, double m[9]) {
    double a = deg * Pi / 180, c = std::cos(a), s = std::sin(a);
    double r[9] = {1, 0, 0, 0, c, -s, 0, s, c};
    std::copy(r, r + 9, m);
}

void Mul(const double a[9], const double b[9], double out[9]) {
    double r[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i * 3 + j] = a[i * 3] * b[j] + a[i * 3 + 1] * b[3 + j] + a[i * 3 + 2] * b[6 + j];
    std::copy(r, r + 9, out);
}

bool Models(const std::string& dir, const std::string& outDir) {
    bool ok = true;
    auto textures = [&](const TModel& m, std::vector<TImage>& store) {
        store.clear();
        store.reserve(m.Textures.size());
        std::vector<const TImage*> out;
        for (const std::string& t : m.Textures) {
            store.push_back(t.empty() ? TImage() : LoadAny((dir + "/textures/").append(t)));
            out.push_back(store.back().Width() > 0 ? &store.back() : nullptr);
        }
        return out;
    };
    std::vector<TImage> store;
    for (int i = 0; i < 2; ++i) {
        TModel m = ReadW3D(dir + "/objects/ship" + std::to_string(i) + ".w3d");
        auto tex = textures(m, store);
        // Left: seen from above, drawn as the scene does with heading 90 (flying along +y
        // on the map, which is GL +z: towards the bottom of this top view). Right: 3/4 view.
        TRaster top(512);
        double rot[9];
        RotY(270 - 90, rot);
        top.Draw(m, tex, {{0, 5, 0}, {0, 0, 0}, {0, 0, -1}, 0, 1.0}, true, true, rot);
        TRaster side(512);
        side.Draw(m, tex, {{1.3, 0.9, -1.5}, {0, 0, 0.05}}, true, true);
        TImage both(1024, 512);
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x) {
                both.At(x, y) = top.Img.At(x, y);
                both.At(512 + x, y) = side.Img.At(x, y);
            }
        ok = SavePNG(both, outDir + "/model-ship" + std::to_string(i) + ".png", false) && ok;
    }
    {
        TModel m = ReadW3D(dir + "/objects/planet.w3d");
        TImage pics[2] = {LoadAny(dir + "/textures/pt8.jpg"), LoadAny(dir + "/textures/pt0.jpg")};
        TImage both(1024, 512);
        for (int k = 0; k < 2; ++k) {
            TRaster r(512);
            r.Draw(m, {&pics[k]}, {{2.2, 1.2, 2.2}, {0, 0, 0}}, true, true);
            for (int y = 0; y < 512; ++y)
                for (int x = 0; x < 512; ++x)
                    both.At(512 * k + x, y) = r.Img.At(x, y);
        }
        ok = SavePNG(both, outDir + "/model-planet.png", false) && ok;
    }
    {
        // The sky box as the scene builds it, seen from the centre towards a corner,
        // looking a little up so the top face and two side seams show.
        TModel m = Tessellate(ReadW3D(dir + "/objects/back.w3d"), 24);
        TImage side = LoadAny(dir + "/textures/back1.png"), top = LoadAny(dir + "/textures/back0.png");
        TImage both(1024, 512);
        for (int k = 0; k < 2; ++k) {
            TRaster r(512);
            TCamera cam{{0, 0, 0}, k == 0 ? TVec3{1, 0.55, -1} : TVec3{1, -0.55, 1}, {0, 1, 0}, 100};
            double acc[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, step[9];
            for (int i = 0; i < 4; ++i) {
                r.Draw(m, {&side}, cam, false, true, acc);
                RotY(90, step);
                Mul(acc, step, acc);
            }
            RotX(90, step);
            Mul(acc, step, acc);
            r.Draw(m, {&top}, cam, false, true, acc);
            RotX(180, step);
            Mul(acc, step, acc);
            r.Draw(m, {&top}, cam, false, true, acc);
            for (int y = 0; y < 512; ++y)
                for (int x = 0; x < 512; ++x)
                    both.At(512 * k + x, y) = r.Img.At(x, y);
        }
        ok = SavePNG(both, outDir + "/model-back.png", false) && ok;
    }
    {
        TModel m = ReadW3D(dir + "/objects/warp.w3d");
        TImage pic = LoadAny(dir + "/textures/warp.png");
        TRaster r(512);
        r.Draw(m, {&pic}, {{0.0, 0.25, 0.4}, {0.0, 0.0, -3}, {0, 1, 0}, 70}, false, true, nullptr,
               Rgb(0.5, 0.7, 1.0));
        ok = SavePNG(r.Img, outDir + "/model-warp.png", false) && ok;
    }
    {
        TModel m = ReadW3D(dir + "/objects/arrow.w3d");
        TRaster r(512);
        r.Draw(m, {}, {{0.35, 0.2, 0.45}, {0, 0.01, 0}, {0, 1, 0}, 40}, true, true, nullptr, Rgb(0.3, 1, 1));
        ok = SavePNG(r.Img, outDir + "/model-arrow.png", false) && ok;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: velmora-assetsheet <assetdir> <outdir>\n");
        return 2;
    }
    bool ok = ContactSheet(argv[1], std::string(argv[2]) + "/contact-sheet.png");
    ok = Models(argv[1], argv[2]) && ok;
    return ok ? 0 : 1;
}
