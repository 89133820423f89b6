// The triangle model: its face list and the loader that picks a reader by file extension.
#include "engine/model/TriModel.h"

#include "engine/model/ModelMS3D.h"
#include "engine/model/ModelParse.h"
#include "engine/model/ModelW3D.h"
#include "engine/model/PolyModel.h"

// Loads a model by handing the file to the reader its extension selects. W3D and OBJ data pass
// through a temporary polygon model, whose triangles are counted before conversion, while MS3D
// converts directly. The W3D and OBJ readers work on local objects, so a failed read or an
// excessive count returns before this model is touched.
void TTriModel::Clear() {
    T3DModel::Clear();
    Reserved = 0;
    SetFaceCount(0);
    // FaceCapacity states the length of Faces, so the two must drop to zero together.
    Faces.clear();
    Faces.shrink_to_fit();
    FaceCapacity = 0;
    Frames.clear();
}

void TTriModel::SetFaceCount(int n) {
    SetListCount(FaceCount, FaceCapacity, n, Faces);
}

namespace {

bool TooManyTriangles(const TPolyModel& P, const std::string& reader, const std::string& name) {
    // Counted before triangulating, so an oversized model is refused early; exactly MaxModelFaces
    // triangles still pass.
    if (P.TriangleCount() <= MaxModelFaces) return false;
    SetError(LoaderFileError(reader, name) + " has more than " + std::to_string(MaxModelFaces) +
             " triangles.");
    return true;
}

} // namespace

bool TTriModel::LoadFromFile(std::string FileName) {
    FixPath(FileName);
    // An empty name skips this test, has no extension and so reaches the final return without
    // recording an error.
    if (!FileName.empty() && !IsRegularFile(FileName)) {
        SetError(LoaderFileError("TriModel", FileName) + " not found.");
        return false;
    }
    const std::string ext = FileExtension(FileName);
    if (ext == ".w3d") {
        TModelW3D w3d;
        if (!w3d.LoadFromFile(FileName, -1)) return false;
        TPolyModel poly;
        w3d.ToPolyModel(poly);
        if (TooManyTriangles(poly, "LoadW3D", FileName)) return false;
        poly.ToTriModel(*this);
        return true;
    }
    if (ext == ".obj") {
        TPolyModel poly;
        if (!poly.LoadOBJ(FileName)) return false;
        if (TooManyTriangles(poly, "LoadOBJ", FileName)) return false;
        poly.ToTriModel(*this);
        return true;
    }
    if (ext == ".ms3d") {
        TModelMS3D ms3d;
        if (!ms3d.LoadFromFile(FileName)) return false;
        UseMaterials = true;
        UseColors = false;
        return ms3d.ToTriModel(*this);
    }
    return false;
}
