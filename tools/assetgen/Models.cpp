// The six W3D models: flagship and escort, planet sphere, sky-box face, warp tunnel
// and the destination arrow.
//
// Orientation of the ships: the scene draws a ship at local (x, y) -> GL (x, 0, y) and
// turns it by 270 - Heading degrees about +y, and a ship with heading h moves along
// (cos h, sin h). Rotating the model's -z axis by 270 - h about y gives
// (cos h, 0, sin h), so the nose of every ship points along -z and its engines at +z.
// The warp tunnel is drawn with the same turn, so it runs along z as well.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "tools/assetgen/AssetGen.h"
#include "tools/assetgen/Mesh.h"
#include "tools/assetgen/Noise.h"

namespace assetgen {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Reverses the corners when the polygon's face normal points against facing(the sum of its
// corner positions), so that it faces that way; a normal square to it is left as it is.
template <typename Facing> void TurnToFace(std::vector<TCorner>& corners, Facing facing) {
    std::vector<TVec3> points;
    points.reserve(corners.size());
    TVec3 sum;
    for (const TCorner& c : corners) {
        points.push_back(c.Position);
        sum = sum + c.Position;
    }
    if (Dot(PolygonNormal(points), facing(sum)) < 0) std::reverse(corners.begin(), corners.end());
}

struct TStation {
    double Z, W, H, Y; // position along the length, half width, half height, centre height
};

struct TBounds {
    double HalfSpan, ZMin, ZMax, YMin, YMax;
};

// Skin atlas: the left half is seen from above or below (length down the picture), the
// right half from the sides, front and back.
void ShipUV(const TBounds& b, TVec3 p, TVec3 n, double& u, double& v) {
    double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    double len = (p.z - b.ZMin) / (b.ZMax - b.ZMin);
    double high = (p.y - b.YMin) / (b.YMax - b.YMin);
    if (ay >= ax && ay >= az) {
        u = 0.25 + 0.24 * p.x / b.HalfSpan;
        v = len;
    } else if (ax >= az) {
        u = 0.52 + 0.46 * high;
        v = len;
    } else {
        u = 0.52 + 0.46 * high;
        v = 0.5 + 0.45 * p.x / b.HalfSpan;
    }
}

class TShipBuilder {
  public:
    TShipBuilder(TMesh& mesh, TBounds bounds) : Mesh(mesh), Bounds(bounds) {}

    // A flat face; the nozzle faces map the round engine picture across them.
    void Face(int material, const std::vector<TVec3>& pts, TVec3 inside, bool radialUV = false,
              TVec3 centre = {}, double radius = 1) {
        TVec3 n = PolygonNormal(pts);
        TVec3 mid;
        for (const TVec3& p : pts)
            mid = mid + p * (1.0 / static_cast<double>(pts.size()));
        if (Dot(n, mid - inside) < 0) n = n * -1;
        std::vector<double> uv;
        for (const TVec3& p : pts) {
            double u, v;
            if (radialUV) {
                u = 0.5 + 0.48 * (p.x - centre.x) / radius;
                v = 0.5 + 0.48 * (p.y - centre.y) / radius;
            } else {
                ShipUV(Bounds, p, n, u, v);
            }
            uv.push_back(u);
            uv.push_back(v);
        }
        Mesh.AddFlat(material, pts, inside, uv);
    }

    // A hull piece swept along z through the stations, with a rounded-box section.
    // The last station is capped with capMaterial (a nozzle when it is the engine).
    void Loft(int material, const std::vector<TStation>& st, int sides, double xOff, int capMaterial) {
        auto point = [&](const TStation& s, int k) {
            double a = 2 * Pi * (k + 0.5) / sides;
            double c = std::cos(a), sn = std::sin(a);
            double px = std::copysign(std::pow(std::fabs(c), 0.75), c);
            double py = std::copysign(std::pow(std::fabs(sn), 0.75), sn);
            return TVec3{xOff + s.W * px, s.Y + s.H * py, s.Z};
        };
        for (size_t i = 0; i + 1 < st.size(); ++i) {
            TVec3 inside{xOff, (st[i].Y + st[i + 1].Y) / 2, (st[i].Z + st[i + 1].Z) / 2};
            for (int k = 0; k < sides; ++k) {
                std::vector<TVec3> q;
                if (st[i].W > 0)
                    q = {point(st[i], k), point(st[i], (k + 1) % sides), point(st[i + 1], (k + 1) % sides),
                         point(st[i + 1], k)};
                else
                    q = {TVec3{xOff, st[i].Y, st[i].Z}, point(st[i + 1], (k + 1) % sides),
                         point(st[i + 1], k)};
                Face(material, q, inside);
            }
        }
        const TStation& last = st.back();
        std::vector<TVec3> cap;
        cap.reserve(static_cast<size_t>(sides));
        for (int k = 0; k < sides; ++k)
            cap.push_back(point(last, k));
        double radius = std::max(last.W, last.H);
        Face(capMaterial, cap, TVec3{xOff, last.Y, last.Z - 0.05}, capMaterial != material,
             TVec3{xOff, last.Y, last.Z}, radius);
        if (st.front().W > 0) {
            std::vector<TVec3> front;
            front.reserve(static_cast<size_t>(sides));
            for (int k = 0; k < sides; ++k)
                front.push_back(point(st.front(), k));
            Face(material, front, TVec3{xOff, st.front().Y, st.front().Z + 0.05});
        }
    }

    // A flat plate (wing, fin, beam): the outline in the (x, z) plane at height level,
    // of thickness t; with vertical set the outline is (y, z) pairs in the plane x = level.
    void Plate(int material, const std::vector<std::pair<double, double>>& outline, double level, double t,
               bool vertical = false) {
        auto at = [&](size_t i, double off) {
            const auto& [a, z] = outline[i];
            return vertical ? TVec3{level + off, a, z} : TVec3{a, level + off, z};
        };
        TVec3 inside;
        for (size_t i = 0; i < outline.size(); ++i)
            inside = inside + at(i, 0) * (1.0 / static_cast<double>(outline.size()));
        std::vector<TVec3> top, bottom;
        for (size_t i = 0; i < outline.size(); ++i) {
            top.push_back(at(i, t / 2));
            bottom.push_back(at(i, -t / 2));
        }
        Face(material, top, inside);
        Face(material, bottom, inside);
        for (size_t i = 0; i < outline.size(); ++i) {
            size_t j = (i + 1) % outline.size();
            Face(material, {at(i, t / 2), at(j, t / 2), at(j, -t / 2), at(i, -t / 2)}, inside);
        }
    }

  private:
    TMesh& Mesh;
    TBounds Bounds;
};

TMeshMaterial Hull(const std::string& skin) {
    TMeshMaterial m;
    m.Texture = skin;
    m.Shininess = 40;
    m.Specular = 0.35;
    return m;
}

TMeshMaterial Engine() {
    TMeshMaterial m;
    m.Texture = "engine.png";
    m.Shininess = 10;
    m.Specular = 0.9;
    return m;
}

// The flagship: a long arrowhead hull 1.6 long, swept delta wings with fins, a raised
// bridge and two engine nacelles; nose at z = -0.8.
TMesh Flagship() {
    TMesh mesh;
    mesh.Materials = {Hull("skin0.png"), Engine()};
    TShipBuilder b(mesh, {0.62, -0.8, 0.8, -0.14, 0.22});
    b.Loft(0,
           {{-0.80, 0, 0, 0},
            {-0.62, 0.06, 0.035, 0.005},
            {-0.36, 0.12, 0.065, 0.012},
            {0.0, 0.17, 0.09, 0.02},
            {0.38, 0.19, 0.1, 0.02},
            {0.66, 0.17, 0.09, 0.02},
            {0.78, 0.13, 0.07, 0.02}},
           8, 0, 1);
    b.Loft(0,
           {{-0.14, 0, 0, 0.1},
            {-0.04, 0.05, 0.035, 0.12},
            {0.2, 0.065, 0.045, 0.13},
            {0.36, 0.05, 0.035, 0.12}},
           6, 0, 0);
    for (int side = -1; side <= 1; side += 2) {
        double s = side;
        b.Plate(0, {{s * 0.12, -0.3}, {s * 0.6, 0.48}, {s * 0.62, 0.64}, {s * 0.12, 0.6}}, 0.0, 0.028);
        b.Plate(0, {{0.02, 0.38}, {0.16, 0.6}, {0.16, 0.66}, {0.02, 0.62}}, s * 0.55, 0.02, true);
        b.Loft(
            0,
            {{0.05, 0, 0, 0.0}, {0.16, 0.045, 0.045, 0.0}, {0.5, 0.06, 0.06, 0.0}, {0.76, 0.055, 0.055, 0.0}},
            8, s * 0.3, 1);
    }
    return mesh;
}

// The escort: 0.9 long, twin forward prongs joined by a crossbeam around a short
// cockpit pod, engines at the back of each prong; prong tips at z = -0.45.
TMesh Escort() {
    TMesh mesh;
    mesh.Materials = {Hull("skin1.png"), Engine()};
    TShipBuilder b(mesh, {0.4, -0.45, 0.45, -0.08, 0.1});
    for (int side = -1; side <= 1; side += 2) {
        double s = side;
        b.Loft(0,
               {{-0.45, 0, 0, 0},
                {-0.36, 0.03, 0.025, 0},
                {-0.1, 0.05, 0.04, 0},
                {0.3, 0.055, 0.045, 0},
                {0.44, 0.045, 0.038, 0}},
               6, s * 0.2, 1);
        b.Plate(0, {{s * 0.24, 0.05}, {s * 0.38, 0.25}, {s * 0.38, 0.36}, {s * 0.24, 0.32}}, 0.0, 0.02);
    }
    b.Loft(0,
           {{-0.22, 0, 0, 0.02},
            {-0.14, 0.045, 0.04, 0.025},
            {0.08, 0.065, 0.055, 0.03},
            {0.22, 0.05, 0.045, 0.03}},
           8, 0, 0);
    b.Plate(0, {{-0.2, 0.0}, {0.2, 0.0}, {0.2, 0.16}, {-0.2, 0.16}}, 0.0, 0.035);
    return mesh;
}

// Unit sphere; texture coordinates follow the planet maps (u east from longitude 0,
// v from the north pole), with a doubled column of vertices at the seam.
TMesh Planet() {
    TMesh mesh;
    mesh.Materials = {TMeshMaterial{}};
    const int lon = 48, lat = 32;
    auto corner = [&](int i, int j) {
        double u = static_cast<double>(i) / lon, v = static_cast<double>(j) / lat;
        TVec3 p = SphereDir(u, v);
        return TCorner{p, p, u, v};
    };
    for (int j = 0; j < lat; ++j)
        for (int i = 0; i < lon; ++i) {
            std::vector<TCorner> q;
            if (j == 0)
                q = {TCorner{{0, 1, 0}, {0, 1, 0}, (i + 0.5) / lon, 0}, corner(i, 1), corner(i + 1, 1)};
            else if (j == lat - 1)
                q = {corner(i, j), TCorner{{0, -1, 0}, {0, -1, 0}, (i + 0.5) / lon, 1}, corner(i + 1, j)};
            else
                q = {corner(i, j), corner(i, j + 1), corner(i + 1, j + 1), corner(i + 1, j)};
            TurnToFace(q, [](TVec3 sum) { return sum; }); // away from the centre
            mesh.Add(0, q);
        }
    return mesh;
}

// The sky-box face at z = -1 of the cube [-1, 1]^3, facing the centre, picture upright.
TMesh Back() {
    TMesh mesh;
    mesh.Materials = {TMeshMaterial{}};
    TVec3 n{0, 0, 1};
    mesh.Add(
        0, {{{-1, -1, -1}, n, 0, 1}, {{1, -1, -1}, n, 1, 1}, {{1, 1, -1}, n, 1, 0}, {{-1, 1, -1}, n, 0, 0}});
    return mesh;
}

// A tube of radius 1 along z from -4 to 4 that narrows to a point at both ends, faced
// inwards; the streak picture repeats twice around and four times along it.
TMesh Warp() {
    TMesh mesh;
    mesh.Materials = {TMeshMaterial{}};
    const int around = 24;
    const std::vector<double> zs = {-4.0, -3.4, -2.8, -2.0, -1.0, 0.0, 1.0, 2.0, 2.8, 3.4, 4.0};
    auto radius = [](double z) {
        double a = std::fabs(z);
        return a <= 2.0 ? 1.0 : std::cos((a - 2.0) / 2.0 * Pi / 2);
    };
    auto corner = [&](size_t si, int ki) {
        double a = 2 * Pi * ki / around, r = std::max(0.0, radius(zs[si]));
        if (r < 1e-9) r = 0;
        TVec3 p{r * std::cos(a), r * std::sin(a), zs[si]};
        return TCorner{p, TVec3{-std::cos(a), -std::sin(a), 0}, 2.0 * ki / around,
                       (zs[si] + 4.0) / 8.0 * 4.0};
    };
    for (size_t s = 0; s + 1 < zs.size(); ++s)
        for (int k = 0; k < around; ++k) {
            std::vector<TCorner> q = {corner(s, k), corner(s + 1, k), corner(s + 1, k + 1), corner(s, k + 1)};
            // At the closed ends two corners meet in one point: keep a triangle.
            if (s == 0)
                q.erase(q.begin() + 3);
            else if (s + 2 == zs.size())
                q.erase(q.begin() + 2);
            TurnToFace(q, [](TVec3 sum) { return TVec3{-sum.x, -sum.y, 0}; }); // towards the axis
            mesh.Add(0, q);
        }
    return mesh;
}

// An eight-sided arrow 0.3 tall pointing down: shaft from y = 0.16 to 0.02, head from
// y = 0.02 to its tip at y = -0.14.
TMesh Arrow() {
    TMesh mesh;
    mesh.Materials = {TMeshMaterial{}};
    const int sides = 8;
    auto ring = [&](double r, double y, int k) {
        double a = 2 * Pi * k / sides;
        return TVec3{r * std::cos(a), y, r * std::sin(a)};
    };
    const double top = 0.16, neck = 0.02, tip = -0.14, shaft = 0.028, head = 0.075;
    const std::vector<double> uv4(8, 0.0), uv3(6, 0.0);
    std::vector<TVec3> cap;
    for (int k = 0; k < sides; ++k) {
        int n = (k + 1) % sides;
        mesh.AddFlat(0,
                     {ring(shaft, top, k), ring(shaft, top, n), ring(shaft, neck, n), ring(shaft, neck, k)},
                     {0, (top + neck) / 2, 0}, uv4);
        mesh.AddFlat(0, {ring(head, neck, k), ring(head, neck, n), TVec3{0, tip, 0}}, {0, neck - 0.05, 0},
                     uv3);
        mesh.AddFlat(0,
                     {ring(head, neck, k), ring(head, neck, n), ring(shaft, neck, n), ring(shaft, neck, k)},
                     {0, neck - 0.05, 0}, uv4);
        cap.push_back(ring(shaft, top, k));
    }
    mesh.AddFlat(0, cap, {0, top - 0.05, 0}, std::vector<double>(2 * sides, 0.0));
    return mesh;
}

} // namespace

bool WriteModels(const std::string& root) {
    std::string o = root + "/objects/";
    bool ok = Flagship().WriteW3D(o + "ship0.w3d", "flagship");
    ok = Escort().WriteW3D(o + "ship1.w3d", "escort") && ok;
    ok = Planet().WriteW3D(o + "planet.w3d", "planet") && ok;
    ok = Back().WriteW3D(o + "back.w3d", "back") && ok;
    ok = Warp().WriteW3D(o + "warp.w3d", "warp") && ok;
    ok = Arrow().WriteW3D(o + "arrow.w3d", "arrow") && ok;
    return ok;
}

} // namespace assetgen
