// The OBJ reader: corner forms, welding, groups, fan triangulation and regrouping, and the
// rejection of malformed files.
#include "engine/model/qxModel.h"
#include "tests/model/ModelFixtures.h"

namespace {

// The recorded error text is shared by all models, so it is cleared before each test; a message
// left by an earlier test could otherwise satisfy or spoil a LastErrorText check.
class OBJTest : public testing::Test {
  protected:
    void SetUp() override { ResetErrorForTesting(); }
};

// Three entries per list, all different, so a corner that reads the wrong list or the wrong index
// shows up in the values. Positions are divided by 100 on loading: v 100 200 300 becomes (1, 2,
// 3), while texture coordinates and normals keep their numbers.
const char* const Corners = "v 100 200 300\nv 0 100 0\nv 0 0 100\n"
                            "vt 0.1 0.2\nvt 0.3 0.4\nvt 0.5 0.6\n"
                            "vn 1 0 0\nvn 0 1 0\nvn 0 0 1\n";

TEST_F(OBJTest, PositionsOnlyGiveOneEmptyGroup) {
    TPolyModel p;
    ASSERT_TRUE(p.LoadOBJ(WriteFixture("points.obj", "# points\nv 100 200 300\nv 1 2 3\n")));
    EXPECT_EQ(p.FaceCount, 0);
    // The v lines only fill the list that corners refer to. Model vertices are made from face
    // corners, so two positions without a face leave none.
    EXPECT_EQ(p.VertexCount, 0);
    // The one group exists even without faces, and the conversion to triangles below keeps it.
    ASSERT_EQ(p.GroupCount, 1);
    EXPECT_EQ(p.Groups[0].Count, 0);
    EXPECT_EQ(p.Groups[0].Material, -1);
    EXPECT_FALSE(p.UseMaterials || p.UseColors);
    TTriModel t;
    p.ToTriModel(t);
    EXPECT_EQ(t.FaceCount, 0);
    EXPECT_EQ(t.GroupCount, 1);
}

TEST_F(OBJTest, CornerFormsReadWhatTheyName) {
    TPolyModel p;
    // Faces 0 to 2 name positions 1, 2, 3 in the same order but differ in texture or normal, so
    // they do not weld and take vertices 0-2, 3-5 and 6-8. The bare face 3 then starts at vertex
    // 9.
    ASSERT_TRUE(p.LoadOBJ(WriteFixture("corners.obj", std::string(Corners) + "f 1/2/3 2/3/1 3/1/2\n"
                                                                             "f 1//2 2//3 3//1\n"
                                                                             "f 1/3 2/1 3/2\n"
                                                                             "f 1 2 3\n"
                                                                             "F 1 2 3\n"
                                                                             "f 1 2 9\n")));
    ASSERT_EQ(p.FaceCount, 5); // the capital F is not a face
    // position/texture/normal
    EXPECT_TRUE(Near(p.Vertices[0], 1, 2, 3));
    // Indices count from 1: the corner 1/2/3 takes the second vt line (0.3 0.4) and the third vn
    // line (0 0 1).
    EXPECT_FLOAT_EQ(p.TexCoords[0].x, 0.3f);
    EXPECT_TRUE(Near(p.Normals[0], 0, 0, 1));
    // position//normal: no texture
    EXPECT_FLOAT_EQ(p.TexCoords[3].x, 0);
    EXPECT_TRUE(Near(p.Normals[3], 0, 1, 0));
    // position/texture: no normal
    EXPECT_FLOAT_EQ(p.TexCoords[6].y, 0.6f);
    // A corner without a normal gets the zero vector; none is computed from the face.
    EXPECT_TRUE(Near(p.Normals[6], 0, 0, 0));
    // a bare position, although the file has texture coordinates
    EXPECT_TRUE(Near(p.Vertices[10], 0, 1, 0));
    EXPECT_FLOAT_EQ(p.TexCoords[10].x, 0);
    // an index outside the list falls back to its first entry; the other corners weld with
    // the bare face before it
    EXPECT_EQ(p.Faces[4].Indices[0], 9);
    EXPECT_EQ(p.Faces[4].Indices[1], 10);
    // Index 9 exceeds the three positions, so the corner reads position 1. It gets a vertex of its
    // own because the third corner of the bare face sits at position 3.
    EXPECT_TRUE(Near(p.Vertices[p.Faces[4].Indices[2]], 1, 2, 3));
}

// Welding compares corner n of one face with corner n of another. It is no general search for
// equal vertices, so the same positions in another order or in a face of another size are stored
// again.
TEST_F(OBJTest, WeldingNeedsEqualCornerCountsAndPositions) {
    const std::string v = "v 0 0 0\nv 100 0 0\nv 0 100 0\nv 100 100 0\n";
    TPolyModel same, rotated, mixed;
    ASSERT_TRUE(same.LoadOBJ(WriteFixture("same.obj", v + "f 1 2 3\nf 1 2 3\n")));
    EXPECT_EQ(same.VertexCount, 3);
    EXPECT_EQ(same.Faces[1].Indices, (std::vector<uint16_t>{0, 1, 2}));
    // The same three positions, shifted by one corner: no corner matches the one in its place,
    // which gives 3 + 3 vertices.
    ASSERT_TRUE(rotated.LoadOBJ(WriteFixture("rotated.obj", v + "f 1 2 3\nf 2 3 1\n")));
    EXPECT_EQ(rotated.VertexCount, 6);
    // The first three corners agree, but a quad and a triangle never share: 4 + 3 vertices.
    ASSERT_TRUE(mixed.LoadOBJ(WriteFixture("mixed.obj", v + "f 1 2 3 4\nf 1 2 3\n")));
    EXPECT_EQ(mixed.VertexCount, 7);
}

TEST_F(OBJTest, GroupAndMaterialLinesStartGroupsOnlyAfterFaces) {
    TPolyModel p;
    // The two g lines before the first face open no extra group, while usemtl after a face does.
    // The closing lines, with no face behind them, leave the count at 2.
    ASSERT_TRUE(p.LoadOBJ(WriteFixture("groups.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\ng a\ng b\nf 1 2 3\n"
                                                     "usemtl red\nf 1 3 2\ns 1\nusemtl\n")));
    ASSERT_EQ(p.GroupCount, 2);
    EXPECT_EQ(p.Groups[0].First, 0);
    EXPECT_EQ(p.Groups[0].Count, 1);
    EXPECT_EQ(p.Groups[1].First, 1);
    EXPECT_EQ(p.Groups[1].Count, 1);
    // The name red is not resolved to a material; the group stays at -1.
    EXPECT_EQ(p.Groups[1].Material, -1);
}

TEST_F(OBJTest, FansSplitAndAppendedTrianglesAreSortedIntoTheirGroup) {
    const std::string v = "v 100 0 0\nv 200 0 0\nv 300 0 0\nv 400 0 0\nv 500 0 0\n";
    TTriModel quad;
    // The quad becomes two triangles around its first corner, and the second one must end up
    // before the triangle of group next. Otherwise group 0 would not be a contiguous range of
    // faces 0 and 1.
    ASSERT_TRUE(quad.LoadFromFile(WriteFixture("quad.obj", v + "f 1 2 3 4\ng next\nf 1 2 5\n")));
    ASSERT_EQ(quad.FaceCount, 3);
    EXPECT_EQ(quad.Faces[0], (TTriFaceIndices{0, 1, 2}));
    EXPECT_EQ(quad.Faces[1], (TTriFaceIndices{0, 2, 3}));
    // The triangle repeats positions 1 and 2 but does not weld with the four-cornered face, so it
    // starts at vertex 4.
    EXPECT_EQ(quad.Faces[2], (TTriFaceIndices{4, 5, 6}));
    ASSERT_EQ(quad.GroupCount, 2);
    EXPECT_EQ(quad.Groups[0].Count, 2);
    EXPECT_EQ(quad.Groups[1].First, 2);
    EXPECT_EQ(quad.Groups[1].Count, 1);
    EXPECT_FALSE(quad.UseMaterials || quad.UseColors);

    TTriModel pentagon;
    ASSERT_TRUE(pentagon.LoadFromFile(WriteFixture("pentagon.obj", v + "f 1 2 3 4 5\n")));
    ASSERT_EQ(pentagon.FaceCount, 3);
    // The x of each expected corner, equal to its position number after the division by 100. All
    // three triangles start at corner 1.
    const float expected[3][3] = {{1, 2, 3}, {1, 3, 4}, {1, 4, 5}};
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < 3; ++c)
            EXPECT_FLOAT_EQ(pentagon.Vertices[pentagon.Faces[f][c]].x, expected[f][c]);
}

TEST_F(OBJTest, LineEndsAndBlanksAroundLinesAreIgnored) {
    TPolyModel p;
    // Covers a leading tab, a blank before the carriage return, an empty line and an indented
    // face. Naming one position three times is still a valid face.
    ASSERT_TRUE(p.LoadOBJ(WriteFixture("crlf.obj", "\tv 100 200 300 \r\n\r\n  f 1 1 1\r\n")));
    ASSERT_EQ(p.FaceCount, 1);
    EXPECT_TRUE(Near(p.Vertices[0], 1, 2, 3));
}

// Gives faces of 127 corners, each splitting into 125 triangles. With distinct, face i sits at
// position i and nothing welds, so vertices grow by 127 a face; without it all faces repeat
// position 1 and weld onto the first one's 127 vertices.
std::string ManyCornerFaces(int faces, bool distinct) {
    std::string t;
    for (int i = 1; i <= faces; ++i)
        t += "v " + std::to_string(i * 100) + " 0 0\n";
    for (int i = 1; i <= faces; ++i) {
        t += "f";
        for (int c = 0; c < 127; ++c)
            t.append(" ").append(std::to_string(distinct ? i : 1));
        t += "\n";
    }
    return t;
}

struct TBadOBJ {
    const char* Name;
    std::string Text;
    std::string Message;
};

TEST_F(OBJTest, MalformedFilesAreRejectedAndTheModelKept) {
    // 65536 equal faces weld to three vertices, so the face limit is passed while the vertex count
    // stays tiny.
    std::string manyFaces = "v 0 0 0\n";
    for (int i = 0; i < 65536; ++i)
        manyFaces += "f 1 1 1\n";
    // Errors in a line give its number and the offending text, with unprintable bytes escaped and
    // long text cut after 40 characters; the size limits name no line. The binary case passes its
    // length of 10 because the text holds a zero byte that would end it early. The vertices case
    // needs 517 * 127 = 65659 vertices.
    const TBadOBJ cases[] = {
        {"position", "v 1 x 3\n", ", line 1: \"x\" is not a number."},
        {"texture", "vt 0,5 1\n", ", line 1: \"0,5\" is not a number."},
        {"binary", std::string("v 1 a\0\x01 3\n", 10), ", line 1: \"a\\x00\\x01\" is not a number."},
        {"long", "v 1 2 3\nf 1 1 " + std::string(100000, '9') + "x\n",
         ", line 2: \"" + std::string(40, '9') + "...\" is not a whole number."},
        {"normal", "v 1 2 3\nvn 0 0 -\n", ", line 2: \"-\" is not a number."},
        {"faceIndex", "v 1 2 3\nf 1 2 b\n", ", line 2: \"b\" is not a whole number."},
        {"faceTexture", "v 1 2 3\nvt 0 0\nf 1/a 1 1\n", ", line 3: \"a\" is not a whole number."},
        {"faceDecimal", "v 1 2 3\nf 1 2.0 1\n", ", line 2: \"2.0\" is not a whole number."},
        {"emptyCorner", "v 1 2 3\nf 1 / 1\n", ", line 2: the corner \"/\" has no position index."},
        {"vertices", ManyCornerFaces(517, true), " has more than 65535 vertices."},
        {"faces", manyFaces, " has more than 65535 faces."},
    };
    const std::string good = WriteFixture("good.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    for (const TBadOBJ& bad : cases) {
        ResetErrorForTesting();
        const std::string file = WriteFixture(std::string("bad-") + bad.Name + ".obj", bad.Text);
        TPolyModel p;
        // A valid model is loaded first, so the counts checked after the failure show that the
        // rejected file replaced nothing.
        ASSERT_TRUE(p.LoadOBJ(good));
        EXPECT_FALSE(p.LoadOBJ(file)) << bad.Name;
        EXPECT_EQ(LastErrorText(), "[LoadOBJ] File \"" + file + "\"" + bad.Message) << bad.Name;
        EXPECT_EQ(p.FaceCount, 1) << bad.Name;
        EXPECT_EQ(p.VertexCount, 3) << bad.Name;
    }
}

// Faces of 127 corners, each at a position of its own, then a face of `rest` corners at one
// more position: 127 * faces127 + rest kept vertices. `extra` lines follow.
std::string KeptVertices(int faces127, int rest, const std::string& extra = "") {
    std::string t;
    for (int i = 1; i <= faces127 + 1; ++i)
        t += "v " + std::to_string(i * 100) + " 0 0\n";
    for (int i = 1; i <= faces127 + 1; ++i) {
        t += "f";
        // A last face with fewer than 127 corners cannot weld with the others. With 516 and 3 the
        // total is 65532 + 3 = 65535.
        for (int c = 0; c < (i <= faces127 ? 127 : rest); ++c)
            t.append(" ").append(std::to_string(i));
        t += "\n";
    }
    return t + extra;
}

std::string Repeated(const std::string& line, int times) {
    std::string t;
    for (int i = 0; i < times; ++i)
        t += line;
    return t;
}

TEST_F(OBJTest, LimitsCountKeptVerticesAndTrianglesAfterFanSplitting) {
    // Repeats the first face of KeptVertices corner by corner, so it welds completely and adds 125
    // triangles but no vertex.
    const std::string face127 = "f" + Repeated(" 1", 127) + "\n";
    struct TLimitCase {
        const char* Name;
        std::string Text;
        const char* Message; // "" when the file loads
        int Vertices;
        int Triangles;
    };
    // The vertex limit counts what is left after welding: the third case adds 130 corners to a
    // full model and still loads. The triangle limit counts after splitting: 32767 quads and one
    // triangle give 65535, while 32768 quads give 65536.
    const TLimitCase cases[] = {
        {"keptAtTheLimit", KeptVertices(516, 3), "", 65535, 516 * 125 + 1},
        {"keptPastTheLimit", KeptVertices(516, 4), " has more than 65535 vertices.", 0, 0},
        {"weldedCornersAtTheLimit", KeptVertices(516, 3, face127 + "f 517 517 517\n"), "", 65535,
         516 * 125 + 127},
        {"trianglesAtTheLimit", "v 0 0 0\n" + Repeated("f 1 1 1\n", 65535), "", 3, 65535},
        {"fansAtTheLimit", "v 0 0 0\n" + Repeated("f 1 1 1 1\n", 32767) + "f 1 1 1\n", "", 7, 65535},
        {"fansPastTheLimit", "v 0 0 0\n" + Repeated("f 1 1 1 1\n", 32768), " has more than 65535 triangles.",
         0, 0},
    };
    for (const TLimitCase& c : cases) {
        ResetErrorForTesting();
        const std::string file = WriteFixture(std::string("limit-") + c.Name + ".obj", c.Text);
        TPolyModel p;
        const bool read = p.LoadOBJ(file);
        if (*c.Message == 0) {
            ASSERT_TRUE(read) << c.Name << ": " << LastErrorText();
            EXPECT_EQ(p.VertexCount, c.Vertices) << c.Name;
            EXPECT_EQ(p.TriangleCount(), c.Triangles) << c.Name;
            continue;
        }
        // The cases past a limit are judged through the triangle model, whose loading includes the
        // fan splitting; the message still carries the LoadOBJ tag.
        TTriModel t;
        EXPECT_FALSE(t.LoadFromFile(file)) << c.Name;
        EXPECT_EQ(LastErrorText(), "[LoadOBJ] File \"" + file + "\"" + c.Message) << c.Name;
    }
}

TEST_F(OBJTest, TooManyTrianglesAfterFanSplittingAreRejected) {
    // 600 welded 127-gons: 127 vertices, 75000 triangles.
    const std::string file = WriteFixture("fans.obj", ManyCornerFaces(600, false));
    TTriModel t;
    // The earlier model has one face, which must survive the rejected load.
    ASSERT_TRUE(t.LoadFromFile(WriteFixture("small.obj", "v 0 0 0\nf 1 1 1\n")));
    EXPECT_FALSE(t.LoadFromFile(file));
    EXPECT_EQ(LastErrorText(), "[LoadOBJ] File \"" + file + "\" has more than 65535 triangles.");
    EXPECT_EQ(t.FaceCount, 1);
}

} // namespace
