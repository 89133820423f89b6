// Models built in code and written as W3D text: polygons whose corners carry their own
// normals and texture coordinates, grouped by material.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/Noise.h"

namespace assetgen {

struct TCorner {
    TVec3 Position; // model units
    TVec3 Normal;
    double U = 0, V = 0;
};

struct TPolygon {
    int Material = 0;
    std::vector<TCorner> Corners; // counter-clockwise seen from the side it faces
};

struct TMeshMaterial {
    std::string Texture; // file name in the textures folder, may be empty
    double Alpha = 1, Shininess = 0;
    double R = 1, G = 1, B = 1;
    double Specular = 0;
};

class TMesh {
  public:
    std::vector<TPolygon> Polygons;
    std::vector<TMeshMaterial> Materials;

    // Adds a flat polygon. Its winding is turned so that its face normal points away
    // from inside (a point behind the face) and every corner gets that face normal;
    // uv holds u, v per point.
    void AddFlat(int material, std::vector<TVec3> points, TVec3 inside, const std::vector<double>& uv);
    // Adds a polygon with the corners as given (winding and normals already right).
    void Add(int material, std::vector<TCorner> corners);

    // Writes the mesh as one W3D object; positions in hundredths. False when the file
    // cannot be written.
    bool WriteW3D(const std::string& path, const std::string& title) const;
};

TVec3 Normalize(TVec3 v);
TVec3 Cross(TVec3 a, TVec3 b);
// Normal of a polygon by Newell's method (unit length; zero for a degenerate polygon).
TVec3 PolygonNormal(const std::vector<TVec3>& points);

} // namespace assetgen
