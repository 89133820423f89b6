// velmora-assetsheet <assetdir> <outdir>: a contact sheet of every texture the game loads
// (contact-sheet.png) and software renders of its models (model-*.png), for looking at the
// generated assets without starting the game. The files come from the game's list
// (scene/AssetFiles.h); the models are read with the engine's W3D loader.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/model/ModelW3D.h"
#include "engine/types/qxTypes.h"
#include "scene/AssetFiles.h"
#include "tools/assetgen/Image.h"
#include "tools/assetgen/Mesh.h"
#include "tools/assetgen/Noise.h"

using namespace assetgen;

namespace {

// Feeds two independent jobs from main: ContactSheet shrinks or enlarges each texture into a
// labelled grid, and Models draws the meshes with a small software rasteriser. A model goes from
// ReadW3D, which turns the text file into a triangle list, to TRaster::Draw, which projects,
// culls, depth-tests and shades it into the raster's own picture. Draw calls on one TRaster share
// that picture and its depth buffer, so pieces drawn in turn hide one another correctly. The
// results report only whether the pictures were saved; a texture missing from the sheet is marked
// there instead.
constexpr double Pi = 3.14159265358979323846;

// ---- Text labels ------------------------------------------------------------------

class TLabeler {
  public:
    // Asks fontconfig for the closest match to the named font, then opens that file with FreeType
    // at a height of 14 pixels. If a step fails, Face stays null and Draw writes nothing, so the
    // sheet still comes out, without labels.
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
        // The file string belongs to the match pattern, so the pattern may go only after
        // FT_New_Face has used the path.
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(pat);
        FcConfigDestroy(config);
    }
    ~TLabeler() {
        // The face goes before the library: FT_Done_FreeType also frees the faces it still owns,
        // which would leave Face dangling.
        if (Face) FT_Done_Face(Face);
        if (Lib) FT_Done_FreeType(Lib);
    }
    // The object owns raw FreeType handles; a copy would release them a second time.
    TLabeler(const TLabeler&) = delete;
    TLabeler& operator=(const TLabeler&) = delete;

    // Here x is the pen position and y the baseline, not the top of the text. Characters are
    // looked up one byte at a time, so text is expected to be plain ASCII, and one that fails to
    // load is skipped without moving the pen.
    void Draw(TImage& img, int x, int y, const std::string& text) {
        if (!Face) return;
        for (char ch : text) {
            if (FT_Load_Char(Face, static_cast<FT_ULong>(ch), FT_LOAD_RENDER) != 0) continue;
            FT_GlyphSlot g = Face->glyph;
            // FreeType gives bitmap_top upwards from the baseline while image rows run downwards,
            // hence the subtraction. Rows are stepped by pitch because it can be larger than the
            // width. Each grey byte serves as the coverage of the label colour.
            for (unsigned r = 0; r < g->bitmap.rows; ++r)
                for (unsigned c = 0; c < g->bitmap.width; ++c)
                    img.BlendAt(x + g->bitmap_left + static_cast<int>(c),
                                y - g->bitmap_top + static_cast<int>(r), Rgb(0.9, 0.95, 1),
                                g->bitmap.buffer[r * g->bitmap.pitch + c] / 255.0);
            // The advance is in 1/64 pixel units; an advance of 576 moves the pen 9 pixels.
            x += static_cast<int>(g->advance.x >> 6);
        }
    }

  private:
    FT_Library Lib = nullptr;
    FT_Face Face = nullptr;
};

// Picks the reader by a lower-case ".jpg" ending; other names go to the PNG reader. A file that
// cannot be opened comes back as an empty image, which callers detect by a width of 0.
TImage LoadAny(const std::string& path) {
    if (path.size() > 4 && path.substr(path.size() - 4) == ".jpg") return LoadJPEG(path);
    return LoadPNG(path);
}

// A file of the game's list under dir.
std::string ListedPath(const std::string& dir, const std::string& listed) {
    std::string path = listed;
    std::replace(path.begin(), path.end(), '\\', '/');
    return dir + "/" + path;
}

// ---- Models, read with the engine's loader ------------------------------------------

struct TVertex {
    // P is the position and N the normal. Interpolation can shorten N, so Draw normalises it again
    // before lighting.
    TVec3 P, N;
    double U, V;
};

struct TTriangle {
    // The corner order carries the facing: Draw with cullBack keeps triangles that run
    // counter-clockwise as seen from the eye.
    TVertex C[3];
    // Index into the texture list given to Draw. An index outside that list selects the plain
    // tint.
    int Material;
};

struct TModel {
    std::vector<TTriangle> Triangles;
    std::vector<std::string> Textures; // per material, file names in the skin folder
};

TVec3 Vec(const TVector3f& v) {
    return {v.x, v.y, v.z};
}

// The model at the listed path as the engine reads it (in its units, one W3D unit being 0.01),
// each polygon split into a fan of triangles. Prints the loader's error and returns false when
// the file does not load.
bool ReadModel(const std::string& dir, const char* listed, TModel& m) {
    TModelW3D w3d;
    ResetErrorForTesting();
    if (!w3d.LoadFromFile(ListedPath(dir, listed), -1)) {
        std::fprintf(stderr, "velmora-assetsheet: %s\n", LastErrorText().c_str());
        return false;
    }
    m = {};
    for (int f = 0; f < w3d.FaceCount; ++f) {
        const TW3DFace& face = w3d.Faces[f];
        auto corner = [&](int i) {
            return TVertex{Vec(w3d.Vertices[face.Indices[i]]), Vec(face.Normals[i]), face.TexCoords[i].x,
                           face.TexCoords[i].y};
        };
        const int material = face.Material == 255 ? -1 : face.Material;
        for (int k = 1; k + 1 < face.CornerCount; ++k)
            m.Triangles.push_back({{corner(0), corner(k), corner(k + 1)}, material});
    }
    for (int i = 0; i < w3d.MaterialCount; ++i)
        m.Textures.push_back(w3d.Materials[i].TextureName);
    return true;
}

// The listed model with the given role.
const char* ModelFile(TModelRole role) {
    for (const TModelFile& m : SceneModels)
        if (m.Role == role) return m.File;
    return "";
}

// ---- Contact sheet -------------------------------------------------------------------

struct TSheetEntry {
    std::string Path; // relative to the asset folder, as listed
    bool Alpha;
};

// Every texture the game loads: the scene textures, the logo and the skins the skinned models
// name (each once).
std::vector<TSheetEntry> SheetEntries(const std::string& dir) {
    std::vector<TSheetEntry> list;
    for (const TTextureFile& t : SceneTextures)
        list.push_back({t.File, t.Alpha});
    list.push_back({LogoTexture.File, LogoTexture.Alpha});
    for (const TModelFile& f : SceneModels) {
        TModel m;
        if (!f.Skinned || !ReadModel(dir, f.File, m)) continue;
        for (const std::string& skin : m.Textures) {
            const std::string path = std::string(SkinFolder) + "/" + skin;
            if (skin.empty() ||
                std::any_of(list.begin(), list.end(), [&](const TSheetEntry& e) { return e.Path == path; }))
                continue;
            list.push_back({path, false});
        }
    }
    return list;
}

// Draws img scaled into the w x h box at (x0, y0) of the sheet, each sheet pixel the area
// average of the source pixels under it; pictures with alpha over a checkerboard.
void DrawScaled(TImage& sheet, const TImage& img, double s, int x0, int y0, bool alpha) {
    const int w = static_cast<int>(img.Width() * s), h = static_cast<int>(img.Height() * s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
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
            if (!alpha) bg = Rgb(0, 0, 0);
            double a = alpha ? acc.a / n : 1.0;
            TRgba c = a > 0 ? Rgb(acc.r / acc.a, acc.g / acc.a, acc.b / acc.a) : bg;
            if (!alpha) c = Rgb(acc.r / n, acc.g / n, acc.b / n);
            sheet.At(x0 + x, y0 + y) = Lerp(bg, c, a);
        }
}

bool ContactSheet(const std::string& dir, const std::string& out) {
    const std::vector<TSheetEntry> list = SheetEntries(dir);
    const int tile = 256, label = 22, cols = 6;
    const int rows = static_cast<int>((list.size() + cols - 1) / cols);
    TImage sheet(cols * tile, rows * (tile + label), Rgb(0.16, 0.16, 0.18));
    TLabeler labels;
    for (size_t i = 0; i < list.size(); ++i) {
        TImage img = LoadAny(ListedPath(dir, list[i].Path));
        int ox = static_cast<int>(i % cols) * tile, oy = static_cast<int>(i / cols) * (tile + label);
        std::string text = list[i].Path.substr(list[i].Path.find_last_of("\\/") + 1);
        if (img.Width() == 0) {
            labels.Draw(sheet, ox + 6, oy + tile + 16, text + " MISSING");
            continue;
        }
        text.append(" ").append(std::to_string(img.Width())).append("x").append(std::to_string(img.Height()));
        double s = std::min(static_cast<double>(tile - 8) / img.Width(),
                            static_cast<double>(tile - 8) / img.Height());
        int w = static_cast<int>(img.Width() * s), h = static_cast<int>(img.Height() * s);
        DrawScaled(sheet, img, s, ox + (tile - w) / 2, oy + (tile - h) / 2, list[i].Alpha);
        labels.Draw(sheet, ox + 6, oy + tile + 16, text);
    }
    return SavePNG(sheet, out, false);
}

// ---- Model preview -------------------------------------------------------------------

// Splits every triangle into n x n smaller ones: the preview drops triangles that reach
// behind the eye, so a box seen from inside needs small ones.
TModel Tessellate(const TModel& m, int n) {
    TModel out;
    out.Textures = m.Textures;
    // Blends the corners with weights c, a and b, which add up to 1, so (0, 0) is corner 0, (1, 0)
    // corner 1 and (0, 1) corner 2.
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
                // Each grid cell has one triangle pointing the same way as the original and,
                // except along the far edge, a flipped one. For n = 2 that makes 3 + 1 = 4. Both
                // keep the original winding, otherwise culling would drop half of them.
                if (i + j + 1 < n)
                    out.Triangles.push_back(
                        {{at(t, a + d, b), at(t, a + d, b + d), at(t, a, b + d)}, t.Material});
            }
    return out;
}

struct TCamera {
    // Models fills this struct by position, so the member order matters. Up must not be parallel
    // to the viewing direction, or the cross product in Draw has no length.
    TVec3 Eye, Target, Up{0, 1, 0};
    double Fov = 50; // degrees; 0 = orthographic with OrthoSize half height
    double OrthoSize = 1;
};

class TRaster {
  public:
    // Depth starts at 1e30, farther than the scenes reach, so the first surface at a pixel is
    // accepted.
    explicit TRaster(int size)
        : Img(size, size, Rgb(0.07, 0.08, 0.11)), Depth(static_cast<size_t>(size) * size, 1e30) {}

    // Draws triangles transformed by the given 3x3 rotation rows and offset; lit
    // shades with a key light from the upper front left, otherwise plain texture.
    void Draw(const TModel& m, const std::vector<const TImage*>& tex, const TCamera& cam, bool lit,
              bool cullBack, const double rot[9] = nullptr, TRgba tint = Rgb(1, 1, 1)) {
        const TView view = ViewOf(cam);
        for (const TTriangle& t : m.Triangles) {
            TScreenTriangle s;
            if (!Project(t, view, rot, s)) continue;
            s.Area = (s.X[1] - s.X[0]) * (s.Y[2] - s.Y[0]) - (s.X[2] - s.X[0]) * (s.Y[1] - s.Y[0]);
            // Screen y points down, so a counter-clockwise triangle has negative area.
            if (cullBack && s.Area >= 0) continue;
            if (std::fabs(s.Area) < 1e-12) continue;
            const TImage* tx =
                t.Material >= 0 && t.Material < static_cast<int>(tex.size()) ? tex[t.Material] : nullptr;
            Fill(s, cam.Fov > 0, {tx, lit, tint});
        }
    }

    TImage Img;

  private:
    // The camera's frame: forward, right and up.
    struct TView {
        TCamera Cam;
        TVec3 F, R, U;
    };
    // A triangle's corners, rotated, with their screen places and depths.
    struct TScreenTriangle {
        TVertex V[3];
        double X[3], Y[3], Z[3];
        double Area = 0;
    };
    struct TSurface {
        const TImage* Texture; // null: the tint alone
        bool Lit;
        TRgba Tint;
    };

    static TView ViewOf(const TCamera& cam) {
        TVec3 f = Normalize(cam.Target - cam.Eye);
        TVec3 r = Normalize(Cross(f, cam.Up));
        return {cam, f, r, Cross(r, f)};
    }

    // Rotates t's corners and places them on the screen; false when a corner is behind the eye.
    bool Project(const TTriangle& t, const TView& view, const double rot[9], TScreenTriangle& s) const {
        const int S = Img.Width();
        const TCamera& cam = view.Cam;
        bool behind = false;
        for (int c = 0; c < 3; ++c) {
            s.V[c] = t.C[c];
            if (rot) {
                auto R = [rot](TVec3 p) {
                    return TVec3{rot[0] * p.x + rot[1] * p.y + rot[2] * p.z,
                                 rot[3] * p.x + rot[4] * p.y + rot[5] * p.z,
                                 rot[6] * p.x + rot[7] * p.y + rot[8] * p.z};
                };
                s.V[c].P = R(s.V[c].P);
                s.V[c].N = R(s.V[c].N);
            }
            TVec3 d = s.V[c].P - cam.Eye;
            double x = Dot(d, view.R), y = Dot(d, view.U), z = Dot(d, view.F);
            if (cam.Fov > 0) {
                if (z < 0.01) behind = true;
                double k = 1 / std::tan(cam.Fov * Pi / 360);
                s.X[c] = (x / z * k * 0.5 + 0.5) * S;
                s.Y[c] = (0.5 - y / z * k * 0.5) * S;
            } else {
                s.X[c] = (x / cam.OrthoSize * 0.5 + 0.5) * S;
                s.Y[c] = (0.5 - y / cam.OrthoSize * 0.5) * S;
            }
            s.Z[c] = z;
        }
        return !behind;
    }

    // Fills the pixels the triangle covers that are nearer than what is there.
    void Fill(const TScreenTriangle& s, bool perspective, const TSurface& surface) {
        const int S = Img.Width();
        int minX = std::max(0, static_cast<int>(std::floor(std::min({s.X[0], s.X[1], s.X[2]}))));
        int maxX = std::min(S - 1, static_cast<int>(std::ceil(std::max({s.X[0], s.X[1], s.X[2]}))));
        int minY = std::max(0, static_cast<int>(std::floor(std::min({s.Y[0], s.Y[1], s.Y[2]}))));
        int maxY = std::min(S - 1, static_cast<int>(std::ceil(std::max({s.Y[0], s.Y[1], s.Y[2]}))));
        for (int py = minY; py <= maxY; ++py)
            for (int px = minX; px <= maxX; ++px) {
                double x = px + 0.5, y = py + 0.5;
                double w0 = ((s.X[1] - x) * (s.Y[2] - y) - (s.X[2] - x) * (s.Y[1] - y)) / s.Area;
                double w1 = ((s.X[2] - x) * (s.Y[0] - y) - (s.X[0] - x) * (s.Y[2] - y)) / s.Area;
                double w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                // Perspective-correct interpolation.
                double iz[3] = {1, 1, 1};
                if (perspective) iz[0] = 1 / s.Z[0], iz[1] = 1 / s.Z[1], iz[2] = 1 / s.Z[2];
                double q = w0 * iz[0] + w1 * iz[1] + w2 * iz[2];
                const double a[3] = {w0 * iz[0] / q, w1 * iz[1] / q, w2 * iz[2] / q};
                double z = a[0] * s.Z[0] + a[1] * s.Z[1] + a[2] * s.Z[2];
                size_t di = static_cast<size_t>(py) * S + px;
                if (z >= Depth[di]) continue;
                Depth[di] = z;
                Img.At(px, py) = Shade(s, a, surface);
            }
    }

    // The colour at the point with perspective-correct weights a of the corners.
    static TRgba Shade(const TScreenTriangle& s, const double a[3], const TSurface& surface) {
        const TVertex* v = s.V;
        TRgba c = surface.Tint;
        if (const TImage* tx = surface.Texture) {
            double tu = a[0] * v[0].U + a[1] * v[1].U + a[2] * v[2].U;
            double tv = a[0] * v[0].V + a[1] * v[1].V + a[2] * v[2].V;
            tu -= std::floor(tu);
            tv -= std::floor(tv);
            TRgba t = tx->Sample(tu * tx->Width(), tv * tx->Height());
            c = Rgb(t.r * surface.Tint.r, t.g * surface.Tint.g, t.b * surface.Tint.b);
        }
        if (surface.Lit) {
            const TVec3 light = Normalize({-0.5, 0.8, -0.4});
            TVec3 n = Normalize(v[0].N * a[0] + v[1].N * a[1] + v[2].N * a[2]);
            double l = 0.3 + 0.8 * std::max(0.0, Dot(n, light));
            c = Scale(c, l);
        }
        c.a = 1;
        return c;
    }

    std::vector<double> Depth;
};

void RotY(double deg, double m[9]) {
    double a = deg * Pi / 180, c = std::cos(a), s = std::sin(a);
    // The same matrix as glRotatef(deg, 0, 1, 0).
    double r[9] = {c, 0, s, 0, 1, 0, -s, 0, c};
    std::copy(r, r + 9, m);
}

// Row by row like RotY: at 90 degrees (x, y, z) becomes (x, -z, y).
void RotX(double deg, double m[9]) {
    double a = deg * Pi / 180, c = std::cos(a), s = std::sin(a);
    double r[9] = {1, 0, 0, 0, c, -s, 0, s, c};
    std::copy(r, r + 9, m);
}

// Computes a times b, so b acts on the model first. The product is built in r because callers pass
// the same array as a and out.
void Mul(const double a[9], const double b[9], double out[9]) {
    double r[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i * 3 + j] = a[i * 3] * b[j] + a[i * 3 + 1] * b[3 + j] + a[i * 3 + 2] * b[6 + j];
    std::copy(r, r + 9, out);
}

// Two 512 x 512 renders side by side.
TImage SideBySide(const TImage& left, const TImage& right) {
    TImage both(1024, 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            both.At(x, y) = left.At(x, y);
            both.At(512 + x, y) = right.At(x, y);
        }
    return both;
}

// The model's textures loaded from the skin folder into store; null where one is missing.
std::vector<const TImage*> ModelTextures(const std::string& dir, const TModel& m,
                                         std::vector<TImage>& store) {
    store.clear();
    store.reserve(m.Textures.size());
    std::vector<const TImage*> out;
    for (const std::string& t : m.Textures) {
        store.push_back(t.empty()
                            ? TImage()
                            : LoadAny(std::string(dir).append("/").append(SkinFolder).append("/").append(t)));
        out.push_back(store.back().Width() > 0 ? &store.back() : nullptr);
    }
    return out;
}

// Left: seen from above, drawn as the scene does with heading 90 (flying along +y on the map,
// which is GL +z: towards the bottom of this top view). Right: 3/4 view.
bool PreviewShip(const std::string& dir, const std::string& outDir, int i) {
    TModel m;
    if (!ReadModel(dir, ModelFile(i == 0 ? TModelRole::Flagship : TModelRole::Escort), m)) return false;
    std::vector<TImage> store;
    auto tex = ModelTextures(dir, m, store);
    TRaster top(512);
    double rot[9];
    RotY(270 - 90, rot);
    top.Draw(m, tex, {{0, 5, 0}, {0, 0, 0}, {0, 0, -1}, 0, 1.0}, true, true, rot);
    TRaster side(512);
    side.Draw(m, tex, {{1.3, 0.9, -1.5}, {0, 0, 0.05}}, true, true);
    return SavePNG(SideBySide(top.Img, side.Img), outDir + "/model-ship" + std::to_string(i) + ".png", false);
}

// The planet with two of its maps.
bool PreviewPlanet(const std::string& dir, const std::string& outDir) {
    TModel m;
    if (!ReadModel(dir, ModelFile(TModelRole::Planet), m)) return false;
    TImage pics[2] = {LoadAny(dir + "/textures/pt8.jpg"), LoadAny(dir + "/textures/pt0.jpg")};
    TRaster r[2] = {TRaster(512), TRaster(512)};
    for (int k = 0; k < 2; ++k)
        r[k].Draw(m, {&pics[k]}, {{2.2, 1.2, 2.2}, {0, 0, 0}}, true, true);
    return SavePNG(SideBySide(r[0].Img, r[1].Img), outDir + "/model-planet.png", false);
}

// The sky box as the scene builds it, seen from the centre towards a corner, looking a little
// up (left) and down (right) so the top and bottom faces and two side seams show.
bool PreviewSky(const std::string& dir, const std::string& outDir) {
    TModel face;
    if (!ReadModel(dir, ModelFile(TModelRole::Back), face)) return false;
    const TModel m = Tessellate(face, 24);
    TImage side = LoadAny(dir + "/textures/back1.png"), top = LoadAny(dir + "/textures/back0.png");
    TRaster r[2] = {TRaster(512), TRaster(512)};
    for (int k = 0; k < 2; ++k) {
        TCamera cam{{0, 0, 0}, k == 0 ? TVec3{1, 0.55, -1} : TVec3{1, -0.55, 1}, {0, 1, 0}, 100};
        double acc[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, step[9];
        for (int i = 0; i < 4; ++i) {
            r[k].Draw(m, {&side}, cam, false, true, acc);
            RotY(90, step);
            Mul(acc, step, acc);
        }
        RotX(90, step);
        Mul(acc, step, acc);
        r[k].Draw(m, {&top}, cam, false, true, acc);
        RotX(180, step);
        Mul(acc, step, acc);
        r[k].Draw(m, {&top}, cam, false, true, acc);
    }
    return SavePNG(SideBySide(r[0].Img, r[1].Img), outDir + "/model-back.png", false);
}

bool PreviewWarp(const std::string& dir, const std::string& outDir) {
    TModel m;
    if (!ReadModel(dir, ModelFile(TModelRole::Warp), m)) return false;
    TImage pic = LoadAny(dir + "/textures/warp.png");
    TRaster r(512);
    r.Draw(m, {&pic}, {{0.0, 0.25, 0.4}, {0.0, 0.0, -3}, {0, 1, 0}, 70}, false, true, nullptr,
           Rgb(0.5, 0.7, 1.0));
    return SavePNG(r.Img, outDir + "/model-warp.png", false);
}

bool PreviewArrow(const std::string& dir, const std::string& outDir) {
    TModel m;
    if (!ReadModel(dir, ModelFile(TModelRole::Arrow), m)) return false;
    TRaster r(512);
    r.Draw(m, {}, {{0.35, 0.2, 0.45}, {0, 0.01, 0}, {0, 1, 0}, 40}, true, true, nullptr, Rgb(0.3, 1, 1));
    return SavePNG(r.Img, outDir + "/model-arrow.png", false);
}

bool Models(const std::string& dir, const std::string& outDir) {
    bool ok = PreviewShip(dir, outDir, 0);
    ok = PreviewShip(dir, outDir, 1) && ok;
    ok = PreviewPlanet(dir, outDir) && ok;
    ok = PreviewSky(dir, outDir) && ok;
    ok = PreviewWarp(dir, outDir) && ok;
    ok = PreviewArrow(dir, outDir) && ok;
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: velmora-assetsheet <assetdir> <outdir>\n");
        return 2;
    }
    bool ok = ContactSheet(argv[1], std::string(argv[2]) + "/contact-sheet.png");
    // Models stands first so that it runs even if the contact sheet could not be saved.
    ok = Models(argv[1], argv[2]) && ok;
    return ok ? 0 : 1;
}
