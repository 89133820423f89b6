// Polygon meshes and their W3D writer.
#include "tools/assetgen/Mesh.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>

namespace assetgen {

// Builds a mesh from polygons whose corners carry position, normal and texture coordinate, then
// writes it as W3D text. Flat faces get one normal computed from their outline and turned away
// from a given inner point; ready-made corners can be added directly, for instance with normals of
// their own. Writing merges equal corners into numbered vertices and normals while the face text
// is gathered, because the counts and lists come before the faces in the file. Vectors too short
// to have a direction normalize to zero.
TVec3 Normalize(TVec3 v) {
    double l = std::sqrt(Dot(v, v));
    return l > 1e-12 ? v * (1 / l) : TVec3{};
}

TVec3 Cross(TVec3 a, TVec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Sums over the edges, so it also works for polygons with many corners or slightly out of plane,
// where one cross product could mislead. The unit square (0,0), (1,0), (1,1), (0,1) at z = 0 sums
// to z = 2 and gives (0, 0, 1): counter-clockwise corners face the viewer.
TVec3 PolygonNormal(const std::vector<TVec3>& p) {
    TVec3 n;
    for (size_t i = 0; i < p.size(); ++i) {
        const TVec3& a = p[i];
        const TVec3& b = p[(i + 1) % p.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return Normalize(n);
}

// Takes two uv values per point, in the order of the points. The inside point lies behind the
// face, so callers need not care about winding.
void TMesh::AddFlat(int material, std::vector<TVec3> points, TVec3 inside, const std::vector<double>& uv) {
    std::vector<double> tex = uv;
    TVec3 n = PolygonNormal(points);
    TVec3 centre;
    for (const TVec3& p : points)
        centre = centre + p * (1.0 / static_cast<double>(points.size()));
    // The normal points towards the inside, so the corner order is reversed along with it; winding
    // and normal must agree. Texture pairs are reversed as pairs, keeping u before v and each with
    // its point.
    if (Dot(n, centre - inside) < 0) {
        std::vector<TVec3> rp(points.rbegin(), points.rend());
        std::vector<double> rt;
        for (size_t i = points.size(); i-- > 0;) {
            rt.push_back(uv[2 * i]);
            rt.push_back(uv[2 * i + 1]);
        }
        points = rp;
        tex = rt;
        n = n * -1;
    }
    std::vector<TCorner> corners;
    for (size_t i = 0; i < points.size(); ++i)
        corners.push_back({points[i], n, tex[2 * i], tex[2 * i + 1]});
    Add(material, std::move(corners));
}

void TMesh::Add(int material, std::vector<TCorner> corners) {
    Polygons.push_back({material, std::move(corners)});
}

namespace {

// Fixed-point text of a value; "-0.00" is written as "0.00" so equal values read back equal.
std::string Num(double v, int decimals) {
    char buf[48];
    (void)std::snprintf(buf, sizeof buf, "%.*f", decimals, v); // cut to the room there is
    std::string s = buf;
    // With two decimals, -0.004 prints as "-0.00" and loses its sign, while "-0.01" holds another
    // digit and keeps it.
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

std::string Triple(TVec3 v, int decimals) {
    std::string s = Num(v.x, decimals);
    s.append(" ").append(Num(v.y, decimals)).append(" ").append(Num(v.z, decimals));
    return s;
}

} // namespace

bool TMesh::WriteW3D(const std::string& path, const std::string& title) const {
    // A vertex is shared only by corners that agree in position, normal and texture
    // coordinate: the engine keeps one normal and one texture coordinate per vertex.
    using TKey = std::tuple<std::string, std::string, std::string>;
    // Keys are the printed text, so corners that differ only below the written precision merge.
    // Each index is the line's place in the matching vector.
    std::map<TKey, int> vertexIndex;
    std::vector<std::string> vertexLines;
    std::map<std::string, int> normalIndex;
    std::vector<std::string> normalLines;
    std::string faceText;
    for (const TPolygon& poly : Polygons) {
        std::string a = std::to_string(poly.Material);
        a.append(" ").append(std::to_string(poly.Corners.size())).append(" 0");
        std::string b, c;
        for (const TCorner& k : poly.Corners) {
            // Positions are scaled by 100 before rounding: 1.23456 is written as 123.46.
            std::string pos = Triple(k.Position * 100, 2);
            std::string nor = Triple(k.Normal, 4);
            std::string tex = Num(k.U, 4);
            tex.append(" ").append(Num(k.V, 4));
            // The size is read before the line is added, so it is the new vertex's index; a known
            // key keeps its old one. A position may be listed more than once, with different
            // normals or texture coordinates.
            auto [vit, vnew] = vertexIndex.emplace(TKey{pos, nor, tex}, static_cast<int>(vertexLines.size()));
            if (vnew) vertexLines.push_back(pos);
            auto [nit, nnew] = normalIndex.emplace(nor, static_cast<int>(normalLines.size()));
            if (nnew) normalLines.push_back(nor);
            a.append(" ").append(std::to_string(vit->second));
            b.append(b.empty() ? "" : " ").append(std::to_string(nit->second));
            c.append(c.empty() ? "" : " ").append(tex);
        }
        // Three lines per face: material, corner count and vertex indices, then normal indices,
        // then texture pairs, all in the same corner order.
        faceText.append(a).append("\n").append(b).append("\n").append(c).append("\n");
    }
    std::string out = "W3D " + title + "\n1\n" + std::to_string(Materials.size()) + "\n";
    out += "Object " + title + "\n";
    out += std::to_string(vertexLines.size()) + " " + std::to_string(Polygons.size()) + " " +
           std::to_string(normalLines.size()) + "\n";
    out += "0 0 0\n";
    for (const std::string& v : vertexLines)
        out += v + "\n";
    for (const std::string& n : normalLines)
        out += n + "\n";
    out += faceText;
    for (size_t i = 0; i < Materials.size(); ++i) {
        const TMeshMaterial& m = Materials[i];
        out += "Material " + std::to_string(i) + "\n";
        out += m.Texture + "\n";
        out += Num(m.Alpha, 3) + " " + Num(m.Shininess, 1) + "\n";
        out += "ambient 0.2 0.2 0.2\n";
        out += Num(m.R, 3) + " " + Num(m.G, 3) + " " + Num(m.B, 3) + "\n";
        out += Num(m.Specular, 3) + " " + Num(m.Specular, 3) + " " + Num(m.Specular, 3) + "\n";
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "velmora-assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // Closing flushes buffered data and can fail too. fclose stands first so that it runs even
    // after a short write.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

} // namespace assetgen
