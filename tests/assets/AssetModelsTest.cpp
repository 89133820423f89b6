// The generated models, read by the engine's own loader and by a strict reading of the
// W3D layout: sizes, winding, texture coordinates, and which way the ships fly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/model/TriModel.h"
#include "engine/types/qxTypes.h"
#include "tests/assets/AssetSupport.h"

using namespace assettest;

namespace {

constexpr double Pi = 3.14159265358979323846;

struct TV {
    double x = 0, y = 0, z = 0;
};
TV operator-(TV a, TV b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
TV operator+(TV a, TV b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
TV Cross(TV a, TV b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(TV a, TV b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
double Length(TV a) {
    return std::sqrt(Dot(a, a));
}
TV V(const TVector3f& v) {
    return {v.x, v.y, v.z};
}

std::string ModelPath(const std::string& name) {
    return std::string(VELMORA_BUILD_DIR) + "\\assets\\objects\\" + name;
}

// Loads with the engine's loader and expects no error text.
TTriModel Load(const std::string& name) {
    ResetErrorForTesting();
    TTriModel m;
    EXPECT_TRUE(m.LoadFromFile(ModelPath(name))) << name;
    EXPECT_EQ(LastErrorText(), "") << name;
    ResetErrorForTesting();
    return m;
}

struct TTri {
    TV P[3];
    int Group;
};

std::vector<TTri> Triangles(const TTriModel& m) {
    std::vector<TTri> out;
    for (int g = 0; g < m.GroupCount; ++g)
        for (int f = m.Groups[g].First; f < m.Groups[g].First + m.Groups[g].Count; ++f) {
            TTri t;
            for (int c = 0; c < 3; ++c)
                t.P[c] = V(m.Vertices[m.Faces[f][c]]);
            t.Group = g;
            out.push_back(t);
        }
    return out;
}

// The face normal by the right-hand rule: what GL treats as the front side.
TV FrontNormal(const TTri& t) {
    return Cross(t.P[1] - t.P[0], t.P[2] - t.P[0]);
}
TV Centre(const TTri& t) {
    return {(t.P[0].x + t.P[1].x + t.P[2].x) / 3, (t.P[0].y + t.P[1].y + t.P[2].y) / 3,
            (t.P[0].z + t.P[1].z + t.P[2].z) / 3};
}

// glRotatef(angle, 0, 1, 0) applied to v.
TV RotateY(TV v, double degrees) {
    double a = degrees * Pi / 180, c = std::cos(a), s = std::sin(a);
    return {c * v.x + s * v.z, v.y, -s * v.x + c * v.z};
}

struct TBox {
    TV Min{1e9, 1e9, 1e9}, Max{-1e9, -1e9, -1e9};
};
TBox Bounds(const TTriModel& m) {
    TBox b;
    for (int i = 0; i < m.VertexCount; ++i) {
        TV p = V(m.Vertices[i]);
        b.Min = {std::min(b.Min.x, p.x), std::min(b.Min.y, p.y), std::min(b.Min.z, p.z)};
        b.Max = {std::max(b.Max.x, p.x), std::max(b.Max.y, p.y), std::max(b.Max.z, p.z)};
    }
    return b;
}

std::vector<std::string> SplitSpaces(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string s; in >> s;)
        out.push_back(s);
    return out;
}

bool IsNumber(const std::string& s) {
    char* end = nullptr;
    (void)std::strtod(s.c_str(), &end); // only where it stops matters
    return !s.empty() && end == s.c_str() + s.size();
}

} // namespace

// The layout as the engine reads it, line by line, checked strictly: counts that add up,
// indices in range, numbers everywhere a number is read, at most 128 values a line, no
// tabs, material lines of two values (so no extra line is skipped).
TEST(AssetModels, FilesFollowTheW3DLayoutStrictly) {
    for (const char* name : {"ship0.w3d", "ship1.w3d", "planet.w3d", "back.w3d", "warp.w3d", "arrow.w3d"}) {
        SCOPED_TRACE(name);
        std::ifstream in(AssetDir() + "/objects/" + name);
        ASSERT_TRUE(in.good());
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) {
            EXPECT_EQ(l.find('\t'), std::string::npos);
            EXPECT_EQ(l.find('\r'), std::string::npos);
            lines.push_back(l);
        }
        size_t at = 1;
        int objects = std::stoi(lines.at(at++)), materials = std::stoi(lines.at(at++));
        EXPECT_EQ(objects, 1);
        for (int o = 0; o < objects; ++o) {
            ++at; // header
            auto counts = SplitSpaces(lines.at(at++));
            ASSERT_EQ(counts.size(), 3u);
            int v = std::stoi(counts[0]), f = std::stoi(counts[1]), n = std::stoi(counts[2]);
            EXPECT_LE(v, 65535);
            auto pos = SplitSpaces(lines.at(at++));
            ASSERT_EQ(pos.size(), 3u);
            for (int i = 0; i < v + n; ++i) {
                auto xyz = SplitSpaces(lines.at(at++));
                ASSERT_EQ(xyz.size(), 3u);
                for (auto& s : xyz)
                    ASSERT_TRUE(IsNumber(s)) << s;
            }
            for (int i = 0; i < f; ++i) {
                auto a = SplitSpaces(lines.at(at++)), b = SplitSpaces(lines.at(at++)),
                     c = SplitSpaces(lines.at(at++));
                ASSERT_GE(a.size(), 3u);
                int mat = std::stoi(a[0]), corners = std::stoi(a[1]);
                EXPECT_TRUE(mat >= 0 && mat < materials);
                ASSERT_GE(corners, 3);
                ASSERT_EQ(a.size(), 3u + corners);
                ASSERT_EQ(b.size(), static_cast<size_t>(corners));
                ASSERT_EQ(c.size(), 2u * corners);
                EXPECT_LE(c.size(), 128u);
                for (int k = 0; k < corners; ++k) {
                    int vi = std::stoi(a[3 + k]), ni = std::stoi(b[k]);
                    EXPECT_TRUE(vi >= 0 && vi < v);
                    EXPECT_TRUE(ni >= 0 && ni < n);
                }
                for (auto& s : c)
                    ASSERT_TRUE(IsNumber(s)) << s;
            }
        }
        for (int m = 0; m < materials; ++m) {
            at += 2; // header, texture name
            auto alphaShine = SplitSpaces(lines.at(at++));
            EXPECT_EQ(alphaShine.size(), 2u);
            at += 1; // skipped line
            EXPECT_EQ(SplitSpaces(lines.at(at++)).size(), 3u);
            EXPECT_EQ(SplitSpaces(lines.at(at++)).size(), 3u);
        }
        EXPECT_EQ(at, lines.size());
    }
}

TEST(AssetModels, ShipsHaveTheirLengthsAndTexturesThatExist) {
    const double lengths[2] = {1.6, 0.9};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        TTriModel m = Load("ship" + std::to_string(i) + ".w3d");
        TBox b = Bounds(m);
        EXPECT_NEAR(b.Max.z - b.Min.z, lengths[i], 0.05);
        EXPECT_LT(b.Max.x - b.Min.x, lengths[i]) << "longer than wide";
        EXPECT_GE(m.MaterialCount, 2);
        for (int k = 0; k < m.MaterialCount; ++k) {
            const std::string& tex = m.Materials[k].TextureName;
            ASSERT_FALSE(tex.empty());
            EXPECT_TRUE(std::filesystem::exists(AssetDir() + "/textures/" + tex)) << tex;
        }
        // Closed pieces wound counter-clockwise from outside enclose a positive volume; a
        // piece turned inside out would subtract its own.
        double volume = 0;
        for (const TTri& t : Triangles(m)) {
            volume += Dot(t.P[0], Cross(t.P[1], t.P[2])) / 6;
        }
        EXPECT_GT(volume, 0.0);
    }
}

// The scene draws a ship at local (x, y) -> GL (x, 0, y) turned by 270 - Heading about +y;
// a ship with heading h flies along (cos h, sin h). Its nose must lead.
TEST(AssetModels, ShipsFlyNoseFirst) {
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        TTriModel m = Load("ship" + std::to_string(i) + ".w3d");
        // The engines are the groups textured with the nozzle picture.
        TV engines{}, tip{0, 0, 1e9};
        int engineCorners = 0;
        for (const TTri& t : Triangles(m)) {
            if (m.Materials[m.Groups[t.Group].Material].TextureName == "engine.png")
                for (const TV& p : t.P) {
                    engines = engines + p;
                    ++engineCorners;
                }
            for (const TV& p : t.P)
                if (p.z < tip.z) tip = p;
        }
        ASSERT_GT(engineCorners, 0);
        engines = {engines.x / engineCorners, engines.y / engineCorners, engines.z / engineCorners};
        const TV forward = tip - engines;
        for (double heading : {0.0, 37.0, 90.0, 200.0, 315.0}) {
            TV world = RotateY(forward, 270 - heading);
            double len = std::hypot(world.x, world.z);
            double along =
                (world.x * std::cos(heading * Pi / 180) + world.z * std::sin(heading * Pi / 180)) / len;
            EXPECT_GT(along, 0.95) << "heading " << heading;
        }
    }
}

TEST(AssetModels, PlanetIsAUnitSphereWithMatchingMapCoordinates) {
    TTriModel m = Load("planet.w3d");
    ASSERT_GT(m.VertexCount, 500);
    for (int i = 0; i < m.VertexCount; ++i) {
        TV p = V(m.Vertices[i]), n = V(m.Normals[i]);
        ASSERT_NEAR(Length(p), 1.0, 1e-3);
        ASSERT_NEAR(Dot(p, n), 1.0, 1e-3) << "normal is not the outward direction";
        double u = m.TexCoords[i].x, v = m.TexCoords[i].y;
        // v runs from the north pole (image top) to the south pole.
        EXPECT_NEAR(v, std::acos(std::clamp(p.y, -1.0, 1.0)) / Pi, 2e-3);
        if (std::fabs(p.y) < 0.999) {
            // u grows eastwards: longitude measured from +x towards -z.
            double lon = std::atan2(-p.z, p.x) / (2 * Pi);
            if (lon < 0) lon += 1;
            double du = std::fabs(u - lon);
            EXPECT_LT(std::min(du, std::fabs(du - 1)), 2e-3) << u << " vs " << lon;
        }
    }
    for (const TTri& t : Triangles(m)) {
        TV n = FrontNormal(t);
        if (Length(n) > 1e-9) {
            EXPECT_GT(Dot(n, Centre(t)), 0) << "a face turned inwards";
        }
    }
}

TEST(AssetModels, BackIsOneCubeFaceSeenFromTheCentre) {
    TTriModel m = Load("back.w3d");
    std::vector<TTri> tris = Triangles(m);
    ASSERT_EQ(tris.size(), 2u);
    for (const TTri& t : tris) {
        EXPECT_LT(Dot(FrontNormal(t), Centre(t)), 0) << "culled when seen from the centre";
        for (const TV& p : t.P)
            EXPECT_NEAR(std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)}), 1.0, 1e-6);
    }
    // Upright picture: its top row (v = 0) at the top of the face.
    for (int i = 0; i < m.VertexCount; ++i)
        EXPECT_NEAR(m.TexCoords[i].y, m.Vertices[i].y > 0 ? 0.0f : 1.0f, 1e-6);
}

TEST(AssetModels, WarpIsATunnelAlongTheFlightAxisSeenFromInside) {
    TTriModel m = Load("warp.w3d");
    TBox b = Bounds(m);
    // Scaled by 60 in the scene, it surrounds a camera up to 25 units from the ship.
    EXPECT_GE(std::min(b.Max.x, b.Max.y) * 60, 50);
    EXPECT_GT(b.Max.z - b.Min.z, 2 * (b.Max.x - b.Min.x));
    for (const TTri& t : Triangles(m)) {
        TV n = FrontNormal(t), c = Centre(t);
        if (Length(n) > 1e-9) {
            EXPECT_LT(Dot(n, TV{c.x, c.y, 0}), 0) << "a wall faces outwards";
        }
    }
}

TEST(AssetModels, ArrowPointsDown) {
    TTriModel m = Load("arrow.w3d");
    TBox b = Bounds(m);
    TV tip{0, 1e9, 0};
    double widthAtTop = 0;
    for (int i = 0; i < m.VertexCount; ++i) {
        TV p = V(m.Vertices[i]);
        if (p.y < tip.y) tip = p;
        if (p.y > b.Max.y - 1e-6) widthAtTop = std::max(widthAtTop, std::hypot(p.x, p.z));
    }
    EXPECT_NEAR(tip.x, 0, 1e-6);
    EXPECT_NEAR(tip.z, 0, 1e-6);
    EXPECT_LT(tip.y, 0);
    EXPECT_GT(b.Max.y, 0);
    // The widest part, the head, is near the bottom; the shaft above is narrow.
    EXPECT_LT(widthAtTop, (b.Max.x - b.Min.x) / 2);
    for (const TTri& t : Triangles(m)) {
        TV n = FrontNormal(t), c = Centre(t);
        if (std::fabs(n.y) < 0.9 * Length(n)) {
            EXPECT_GT(Dot(n, TV{c.x, 0, c.z}), 0) << "a side faces inwards";
        }
    }
}
