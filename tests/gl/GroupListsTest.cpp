// GroupListsTest.cpp -- a model's groups as lists of their own, in full and low detail.
#include "tests/support/GLTestSupport.h"

#include "engine/gl/GLModel.h"
#include "engine/gl/GroupLists.h"

namespace {
// Two groups: a fan of four triangles within 0.1 units of (0.25, 0.25), and one triangle a
// unit away.
void FanAndTriangle(TGLModel& m) {
    const TVector3f points[] = {{0.25f, 0.25f, 0}, {0.35f, 0.25f, 0}, {0.25f, 0.35f, 0}, {0.15f, 0.25f, 0},
                                {0.25f, 0.15f, 0}, {1, 0, 0},         {2, 0, 0},         {1, 1, 0}};
    m.SetVertexCount(8);
    for (int i = 0; i < 8; ++i) {
        m.Vertices[i] = points[i];
        m.Normals[i] = TVector3f{0, 0, 1};
        m.TexCoords[i] = TVector2f{0, 0};
    }
    m.SetFaceCount(5);
    m.Faces[0] = {0, 1, 2};
    m.Faces[1] = {0, 2, 3};
    m.Faces[2] = {0, 3, 4};
    m.Faces[3] = {0, 4, 1};
    m.Faces[4] = {5, 6, 7};
    m.Groups = {TFaceGroup{0, 4, -1}, TFaceGroup{4, 1, -1}};
    m.GroupCount = 2;
}
} // namespace

TEST_F(RecordedGLTest, LowDetailMergesTheCornersOfEachCell) {
    TGLModel model;
    FanAndTriangle(model);
    // Cells smaller than the corners' spacing keep every triangle; half-unit cells merge the
    // fan into one corner and keep the lone triangle.
    const struct {
        float Cell;
        int32_t Fan, Lone;
    } cases[] = {{0.01f, 4, 1}, {0.5f, 0, 1}};
    for (const auto& c : cases) {
        TGroupLists lists;
        lists.Make(model, c.Cell);
        ASSERT_EQ(lists.GroupCount(), 2);
        EXPECT_EQ(lists.LowDetailTriangles(0), c.Fan) << c.Cell;
        EXPECT_EQ(lists.LowDetailTriangles(1), c.Lone) << c.Cell;
    }

    // Low-detail copies go to the GL together: one indexed draw per group for all of them.
    TGroupLists lists;
    lists.Make(model, 0.5f);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, -10, 1};
    lists.ClearLowDetailCopies();
    lists.AddLowDetailCopy(identity);
    lists.AddLowDetailCopy(moved);
    Rec->Clear();
    lists.DrawLowDetailCopies(0); // the fan merged away: nothing to draw
    lists.DrawLowDetailCopies(1);
    const std::vector<TGLCall> draws = Rec->Only("glDrawElements");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].Args[1], 6); // the lone triangle twice
    EXPECT_EQ(Rec->Count("glCallList"), 0);
    EXPECT_EQ(Rec->Count("glBindTexture"), 0);
    EXPECT_EQ(Rec->Depth(GL_MODELVIEW), 1);

    lists.ClearLowDetailCopies();
    Rec->Clear();
    lists.DrawLowDetailCopies(1);
    EXPECT_EQ(Rec->Count("glDrawElements"), 0);
}
