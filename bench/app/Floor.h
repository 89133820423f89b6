// Floor.h -- the floor a crowded frame is measured against: what the frame draws of ships and
// particles, submitted with the least work a GL needs.
#pragma once

#include "engine/gl/GLTable.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class TForm1;
class TRecordedFrames;

// The ships in view pre-transformed into the sector's coordinates, one indexed draw per model
// group (one texture each) for all ships together; the particle quads that reach into the view
// in one vertex array per texture. The GL state is the frame's: lit, depth-tested ships tinted
// by the star; additive particles without depth writes.
class TFloor {
  public:
    // Keeps what the frame of form just recorded drew (its calls still in the recorder).
    void Capture(TForm1& form, TRecordedFrames& frame);
    // Clears, draws the kept geometry under the form's camera, presents.
    void Draw(TForm1& form) const;
    size_t Ships = 0, Quads = 0, ShipVertices = 0;

  private:
    struct TVertex {
        float Position[3];
        float Normal[3];
        float TexCoord[2];
    };
    struct TBatch {
        int32_t Texture = -1;
        bool Additive = false;
        float Specular = 0, Shininess = 0;
        std::vector<TVertex> Vertices;
        std::vector<uint32_t> Indices;
    };
    struct TQuadVertex {
        float Position[3];
        float TexCoord[2];
        float Color[4];
    };
    struct TQuadRun {
        GLuint Texture = 0;
        std::vector<TQuadVertex> Vertices;
    };
    std::vector<TBatch> Batches;
    std::vector<TQuadRun> Runs;
};
