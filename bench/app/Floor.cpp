// Floor.cpp -- the floor of a crowded frame: its ships and particles captured from a recorded
// frame, drawn again with the least work a GL needs.
#include "bench/app/Floor.h"

#include "app/MainForm.h"
#include "engine/gl/GLModel.h"
#include "engine/gl/qxGL.h"
#include "game/GameUnit.h"
#include "tests/support/RecordedFrames.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
// A matrix of the recording GL as the engine's matrix type.
TMatrix4f ToMatrix(const TGLRecorder::TMatrix& m) {
    TMatrix4f out;
    // The sixteen values keep their order, four to a row of m: value 13 lands in m[3][1].
    for (size_t i = 0; i < m.size(); ++i)
        out.m[i / 4][i % 4] = static_cast<float>(m[i]);
    return out;
}
} // namespace

void TFloor::Capture(TForm1& form, TRecordedFrames& frame) {
    std::vector<TGLCall> calls;
    std::vector<TGLArrayVertex> vertices;
    TMatrix4f projection, modelView;
    // Swapping takes the logs without copying and leaves the recorder's two lists empty, so a
    // caller that needs them must read them before Capture.
    calls.swap(frame.Rec().Calls);
    vertices.swap(frame.Rec().ArrayVertices);
    projection = ToMatrix(frame.Rec().Top(GL_PROJECTION));

    // The particle quads, with the texture bound at each draw.
    Runs.clear();
    GLuint bound = 0;
    // Index in vertices of the current draw's first vertex. The vertices of all glDrawArrays calls
    // lie in one list, so draws that are not quads must advance it too: after a 6-vertex triangle
    // draw, an 8-vertex quad draw reads 6 to 13.
    size_t next = 0;
    for (const TGLCall& c : calls) {
        if (c.Name == "glBindTexture") bound = static_cast<GLuint>(c.Args[1]);
        if (c.Name != "glDrawArrays") continue;
        const auto count = static_cast<size_t>(c.Args[2]);
        if (c.Args[0] == GL_QUADS) {
            // Only neighbouring draws with the same texture are joined; a texture that comes back
            // after another one starts a new run, which keeps the frame's drawing order.
            if (Runs.empty() || Runs.back().Texture != bound) Runs.push_back(TQuadRun{bound, {}});
            for (size_t k = next; k < next + count && k < vertices.size(); ++k) {
                const TGLArrayVertex& v = vertices[k];
                TQuadVertex q{};
                std::copy(v.Position, v.Position + 3, q.Position);
                std::copy(v.TexCoord, v.TexCoord + 2, q.TexCoord);
                std::copy(v.Color, v.Color + 4, q.Color);
                Runs.back().Vertices.push_back(q);
            }
        }
        next += count;
    }
    // Those wholly outside the view are left out: the sector's camera as the frame sets it.
    {
        // The camera calls are made here only for the model-view matrix they leave in scratch,
        // which has to be read before the block ends.
        TGLRecorder scratch;
        form.SetCamera();
        form.EnterSector();
        modelView = ToMatrix(scratch.Top(GL_MODELVIEW));
    }
    const TFrustum view = TFrustum::FromMatrices(projection, modelView);
    Quads = 0;
    for (TQuadRun& run : Runs) {
        std::vector<TQuadVertex> kept;
        // Written as k + 3 < size so that an empty run or an incomplete last quad is passed over:
        // with 10 vertices, k takes 0 and 4 only.
        for (size_t k = 0; k + 3 < run.Vertices.size(); k += 4) {
            float cx = 0, cy = 0, cz = 0;
            for (size_t j = 0; j < 4; ++j) {
                cx += run.Vertices[k + j].Position[0] / 4;
                cy += run.Vertices[k + j].Position[1] / 4;
                cz += run.Vertices[k + j].Position[2] / 4;
            }
            // Radius of a sphere around the mean of the corners, reaching the farthest one; a flat
            // square with corners at ±1 gets about 1.41. The sphere encloses the quad, so a quad
            // partly in view is kept.
            float r = 0;
            for (size_t j = 0; j < 4; ++j) {
                const float dx = run.Vertices[k + j].Position[0] - cx,
                            dy = run.Vertices[k + j].Position[1] - cy,
                            dz = run.Vertices[k + j].Position[2] - cz;
                r = std::max(r, std::sqrt(dx * dx + dy * dy + dz * dz));
            }
            float depth = 0;
            if (view.Holds(cx, cy, cz, r, depth))
                kept.insert(kept.end(), &run.Vertices[k], &run.Vertices[k] + 4);
        }
        run.Vertices.swap(kept);
        Quads += run.Vertices.size() / 4;
    }

    // The ships in view, each model's groups batched over all of them.
    Batches.clear();
    Ships = form.ShipsInView.size();
    ShipVertices = 0;
    for (int model = 0; model < 2; ++model) {
        TGLModel m;
        m.LoadFromFile("objects\\ship" + std::to_string(model) + ".w3d");
        // Group g of this model is Batches[first + g]. A batch is therefore added for every group,
        // even one without a valid material, which keeps the defaults of TBatch.
        const size_t first = Batches.size();
        for (int g = 0; g < m.GroupCount; ++g) {
            TBatch b;
            const TFaceGroup& group = m.Groups[static_cast<size_t>(g)];
            if (group.Material >= 0 && group.Material < m.MaterialCount) {
                const TMaterial& mat = m.Materials[static_cast<size_t>(group.Material)];
                b.Texture = Textures->IndexOf(mat.TextureName);
                b.Additive = mat.Additive;
                b.Specular = mat.Specular;
                b.Shininess = mat.Shininess;
            }
            Batches.push_back(std::move(b));
        }
        for (const TSceneForm::TShipInView& v : form.ShipsInView) {
            const TShip& s = *v.Ship;
            if (ShipModel(s.ShipClass) != model) continue;
            float t[16];
            TSceneForm::ShipMatrix(s, t);
            for (int g = 0; g < m.GroupCount; ++g) {
                const TFaceGroup& group = m.Groups[static_cast<size_t>(g)];
                TBatch& b = Batches[first + static_cast<size_t>(g)];
                // Each ship appends the model's whole vertex list to every group's batch, so its
                // face indices shift by what is already there: for the second ship of a 100-vertex
                // model, index 7 becomes 107.
                const auto base = static_cast<uint32_t>(b.Vertices.size());
                for (int i = 0; i < m.VertexCount; ++i) {
                    const TVector3f& p = m.Vertices[static_cast<size_t>(i)];
                    const TVector3f& n = m.Normals[static_cast<size_t>(i)];
                    TVertex out{};
                    for (int r = 0; r < 3; ++r) {
                        // The matrix is stored by columns with the translation in t[12] to t[14];
                        // normals are directions and leave the translation out.
                        out.Position[r] = t[r] * p.x + t[4 + r] * p.y + t[8 + r] * p.z + t[12 + r];
                        out.Normal[r] = t[r] * n.x + t[4 + r] * n.y + t[8 + r] * n.z;
                    }
                    out.TexCoord[0] = m.TexCoords[static_cast<size_t>(i)].x;
                    out.TexCoord[1] = m.TexCoords[static_cast<size_t>(i)].y;
                    b.Vertices.push_back(out);
                }
                for (int f = group.First; f < group.First + group.Count; ++f)
                    for (uint16_t idx : m.Faces[static_cast<size_t>(f)])
                        b.Indices.push_back(base + idx);
                // Added once per group and before the compacting below: a ship of 500 vertices and
                // 3 groups adds 1500.
                ShipVertices += static_cast<size_t>(m.VertexCount);
            }
        }
    }
    // Only the vertices a group's faces use are shaded: compact each batch to them.
    for (TBatch& b : Batches) {
        // -1 marks a vertex not yet kept; the others hold their new place, given in order of first
        // use. Indices 5, 2, 5 become 0, 1, 0, with old vertices 5 and 2 kept.
        std::vector<int64_t> remap(b.Vertices.size(), -1);
        std::vector<TVertex> used;
        for (uint32_t& idx : b.Indices) {
            if (remap[idx] < 0) {
                remap[idx] = static_cast<int64_t>(used.size());
                used.push_back(b.Vertices[idx]);
            }
            idx = static_cast<uint32_t>(remap[idx]);
        }
        b.Vertices.swap(used);
    }
}

// Ships go first, so that their depth is in place when the particles are tested against it.
void TFloor::Draw(TForm1& form) const {
    TRenderSettings& rs = *Engine->RenderSettings;
    Engine->Clear(true, true);
    form.SetCamera();
    form.EnterSector();
    // OpenGL transforms a light's position by the model-view matrix current at the call, so this
    // has to follow the camera set-up.
    Engine->SetLight(0, GL_POSITION, 50000, 500, 50000, 1);
    Engine->SetLight(1, GL_AMBIENT, 0.4f, 0.4f, 0.4f, 1);
    TSceneForm::SetShipColor(Game->CurrentSector());
    GL.glEnableClientState(GL_VERTEX_ARRAY);
    GL.glEnableClientState(GL_NORMAL_ARRAY);
    GL.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    rs.Push();
    for (const TBatch& b : Batches) {
        // A model with no ship in view leaves its batches empty, and Vertices[0] below needs at
        // least one vertex.
        if (b.Indices.empty()) continue;
        Textures->SetTex(b.Texture, false);
        Engine->SetSpecular(b.Specular > 0.01f, b.Specular, b.Specular, b.Specular, b.Shininess);
        rs.SetAddBlend(b.Additive);
        // The pointers lead straight into the batch's vector, which must stay unchanged until the
        // draw call has read it.
        GL.glVertexPointer(3, GL_FLOAT, sizeof(TVertex), b.Vertices[0].Position);
        GL.glNormalPointer(GL_FLOAT, sizeof(TVertex), b.Vertices[0].Normal);
        GL.glTexCoordPointer(2, GL_FLOAT, sizeof(TVertex), b.Vertices[0].TexCoord);
        GL.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.Indices.size()), GL_UNSIGNED_INT,
                          b.Indices.data());
    }
    rs.Pop();
    // The particle vertices have no normals; the position and texture coordinate arrays stay
    // enabled for them.
    GL.glDisableClientState(GL_NORMAL_ARRAY);

    rs.Push();
    rs.SetLighting(false);
    rs.SetAddBlend(true);
    GL.glDepthMask(GL_FALSE);
    GL.glEnableClientState(GL_COLOR_ARRAY);
    for (const TQuadRun& run : Runs) {
        if (run.Vertices.empty()) continue;
        // A run holds the GL texture name seen in the recording, while a batch holds an index into
        // Textures; the two are not interchangeable.
        GL.glBindTexture(GL_TEXTURE_2D, run.Texture);
        GL.glVertexPointer(3, GL_FLOAT, sizeof(TQuadVertex), run.Vertices[0].Position);
        GL.glTexCoordPointer(2, GL_FLOAT, sizeof(TQuadVertex), run.Vertices[0].TexCoord);
        GL.glColorPointer(4, GL_FLOAT, sizeof(TQuadVertex), run.Vertices[0].Color);
        GL.glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(run.Vertices.size()));
    }
    GL.glDisableClientState(GL_COLOR_ARRAY);
    GL.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    GL.glDisableClientState(GL_VERTEX_ARRAY);
    // Clearing the depth buffer obeys this mask too: left off, the next frame's clear would keep
    // the old depths.
    GL.glDepthMask(GL_TRUE);
    rs.Pop();
    // The runs bound their textures directly, without going through Textures, so its note of the
    // current texture must not be relied on by the next SetTex.
    Textures->CurrentTexture = ctAfterCallList;
    Engine->Flip();
    // Waits until the GL has finished the drawing, so that a time taken around Draw includes the
    // rendering and not just the submission.
    GL.glFinish();
}
