// The W3D reader: objects and positions, grouping with the exchange sort, vertex splitting,
// materials, the conversion to triangles, and the rejection of malformed files.
#include "engine/model/qxModel.h"
#include "tests/model/ModelFixtures.h"

#include <map>
#include <random>

namespace {

// One object as text, with each vertex and normal on a line of its own. The one default normal is
// what index 0 in Face refers to.
struct TObj {
    std::string Position = "0 0 0";
    std::vector<std::string> Vertices;
    std::vector<std::string> Normals = {"0 0 1"};
    std::vector<std::string> Faces; // three lines each
};

// A face whose corners all use normal 0 and texture coordinates (corner, 0.5).
std::string Face(int m, int k, const std::vector<int>& v) {
    // The first line holds m, the corner count, k and the vertex indices. Face(0, 1, {3, 4, 5})
    // gives "0 3 1 3 4 5", then "0 0 0 " and "0 0.5 1 0.5 2 0.5 ". The last two lines end in a
    // space, which BadW3DFiles relies on when it searches for the normal line.
    std::string a = std::to_string(m) + " " + std::to_string(v.size()) + " " + std::to_string(k);
    std::string b, c;
    for (size_t i = 0; i < v.size(); ++i) {
        a.append(" ").append(std::to_string(v[i]));
        b += "0 ";
        c += std::to_string(i) + " 0.5 ";
    }
    return a + "\n" + b + "\n" + c;
}

// Six lines: name, texture, alpha with shininess, a line the reader skips, colour, and specular
// values.
const char* const PlainMaterial = "Material\nskin.png\n1 20\n\n1 1 1\n0 0 0";

// The counts come from the lists, so they match the content; tests that need a wrong count or a
// cut file alter the text themselves.
std::string W3D(const std::vector<TObj>& objects, const std::vector<std::string>& materials = {}) {
    std::string t =
        "W3D model\n" + std::to_string(objects.size()) + "\n" + std::to_string(materials.size()) + "\n";
    for (const TObj& o : objects) {
        t += "Object\n" + std::to_string(o.Vertices.size()) + " " + std::to_string(o.Faces.size()) + " " +
             std::to_string(o.Normals.size()) + "\n" + o.Position + "\n";
        for (const auto& v : o.Vertices)
            t += v + "\n";
        for (const auto& n : o.Normals)
            t += n + "\n";
        for (const auto& f : o.Faces)
            t += f + "\n";
    }
    for (const auto& m : materials)
        t += m + "\n";
    return t;
}

// The side is 100 in file units, which the reader divides by 100, so the square loads with side 1.
TObj Square(int m = 0, int k = 0) {
    TObj o;
    o.Vertices = {"0 0 0", "100 0 0", "100 100 0", "0 100 0"};
    o.Faces = {Face(m, k, {0, 1, 2, 3})};
    return o;
}

class W3DTest : public testing::Test {
  protected:
    void SetUp() override { ResetErrorForTesting(); }
};

// Index -1 merges all objects, while 0 or more picks one. Even with no objects the materials load
// and both flags are set.
TEST_F(W3DTest, ZeroObjectsGiveAnEmptyModelWithItsMaterials) {
    TModelW3D m;
    ASSERT_TRUE(m.LoadFromFile(WriteFixture("empty.w3d", W3D({}, {PlainMaterial, PlainMaterial})), -1));
    EXPECT_EQ(m.VertexCount, 0);
    EXPECT_EQ(m.FaceCount, 0);
    EXPECT_EQ(m.GroupCount, 0);
    EXPECT_EQ(m.MaterialCount, 2);
    EXPECT_TRUE(m.UseMaterials && m.UseColors);
    EXPECT_EQ(LastErrorText(), "");
}

// Merged, vertex 1 becomes (100 + 100, 0 + 200, 0 + 300) / 100 = (2, 2, 3); loaded alone, the
// object ignores its position and gives (1, 0, 0).
TEST_F(W3DTest, ObjectPositionIsAddedOnlyWhenMerging) {
    TObj o = Square();
    o.Position = "100 200 300";
    const std::string file = WriteFixture("pos.w3d", W3D({o}));
    TModelW3D merged, single;
    ASSERT_TRUE(merged.LoadFromFile(file, -1));
    ASSERT_TRUE(single.LoadFromFile(file, 0));
    EXPECT_TRUE(Near(merged.Vertices[1], 2, 2, 3));
    EXPECT_TRUE(Near(single.Vertices[1], 1, 0, 0));
}

TEST_F(W3DTest, SecondObjectIndicesAreOffsetAndItsFacesFollow) {
    TObj a = Square(0), b = Square(0);
    b.Vertices.push_back("7 7 7");
    // Merging shifts these indices by the 4 vertices of a, so {4, 0, 1} becomes {8, 4, 5}; vertex
    // 8 is the extra "7 7 7", scaled to 0.07.
    b.Faces = {Face(0, 0, {4, 0, 1})};
    const std::string file = WriteFixture("two.w3d", W3D({a, b}));
    TModelW3D m;
    ASSERT_TRUE(m.LoadFromFile(file, -1));
    EXPECT_EQ(m.VertexCount, 9);
    ASSERT_EQ(m.FaceCount, 2);
    EXPECT_EQ(m.Faces[1].Indices, (std::vector<uint16_t>{8, 4, 5}));
    EXPECT_TRUE(Near(m.Vertices[8], 0.07f, 0.07f, 0.07f));
    // Only the second object: object-local indices.
    TModelW3D second;
    ASSERT_TRUE(second.LoadFromFile(file, 1));
    EXPECT_EQ(second.VertexCount, 5);
    ASSERT_EQ(second.FaceCount, 1);
    EXPECT_EQ(second.Faces[0].Indices, (std::vector<uint16_t>{4, 0, 1}));
}

// A group is a distinct (m, k) pair, numbered when first met, so the faces get groups 0, 1, 0, 2.
// Sorting swaps faces 1 and 2, giving the order 0, 2, 1, 3.
TEST_F(W3DTest, GroupsFollowFirstOccurrenceAndTheExchangeSortOrdersFaces) {
    TObj o;
    for (int i = 0; i < 12; ++i)
        o.Vertices.push_back(std::to_string(i) + " 0 0");
    // Pairs (0,1), (1,1), (0,1), (0,2); each face has its own vertices so none is split.
    o.Faces = {Face(0, 1, {0, 1, 2}), Face(1, 1, {3, 4, 5}), Face(0, 1, {6, 7, 8}), Face(0, 2, {9, 10, 11})};
    TModelW3D m;
    ASSERT_TRUE(m.LoadFromFile(WriteFixture("groups.w3d", W3D({o}, {PlainMaterial, PlainMaterial})), -1));
    ASSERT_EQ(m.GroupCount, 3);
    const int order[] = {0, 2, 1, 3};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m.Faces[i].Indices[0], order[i] * 3) << i;
    EXPECT_EQ(m.Groups[0].First, 0);
    EXPECT_EQ(m.Groups[0].Count, 2);
    EXPECT_EQ(m.Groups[0].Material, 0);
    EXPECT_EQ(m.Groups[1].First, 2);
    EXPECT_EQ(m.Groups[1].Count, 1);
    EXPECT_EQ(m.Groups[1].Material, 1);
    EXPECT_EQ(m.Groups[2].First, 3);
    EXPECT_EQ(m.Groups[2].Count, 1);
    EXPECT_EQ(m.VertexCount, 12);
}

TEST_F(W3DTest, FirstGroupTakesTheFirstFacesMaterialAndMinusOneMeansNone) {
    TObj o;
    o.Vertices = {"0 0 0", "1 0 0", "0 1 0", "1 1 0", "2 2 0", "3 3 0"};
    o.Faces = {Face(1, 0, {0, 1, 2}), Face(-1, 0, {3, 4, 5})};
    TModelW3D m;
    ASSERT_TRUE(m.LoadFromFile(WriteFixture("mat.w3d", W3D({o}, {PlainMaterial, PlainMaterial})), -1));
    ASSERT_EQ(m.GroupCount, 2);
    EXPECT_EQ(m.Groups[0].Material, 1);
    EXPECT_EQ(m.Groups[1].Material, -1);
    // The face holds -1 as its low byte, 255, while the group keeps the signed -1.
    EXPECT_EQ(m.Faces[1].Material, 255);
}

// Faces in the earlier group get the new vertices; the later group keeps the original numbers.
// Splitting works per corner, so vertex 2 is copied twice, as 5 and 6, even though faces 0 and 1
// share a group. Vertex 0, used only inside that group, stays shared.
TEST_F(W3DTest, VertexSharedAcrossGroupsIsSplitAndInsideOneGroupKept) {
    TObj o;
    o.Vertices = {"0 0 0", "100 0 0", "200 0 0", "300 0 0", "400 0 0"};
    o.Faces = {Face(0, 0, {0, 1, 2}), Face(0, 0, {0, 2, 3}), Face(0, 1, {2, 3, 4})};
    TModelW3D m;
    ASSERT_TRUE(m.LoadFromFile(WriteFixture("split.w3d", W3D({o}, {PlainMaterial})), -1));
    // Face 0's corner on vertex 2 splits first (new 5), then face 1's corners on 2 and 3.
    EXPECT_EQ(m.Faces[0].Indices, (std::vector<uint16_t>{0, 1, 5}));
    EXPECT_EQ(m.Faces[1].Indices, (std::vector<uint16_t>{0, 6, 7}));
    EXPECT_EQ(m.Faces[2].Indices, (std::vector<uint16_t>{2, 3, 4}));
    ASSERT_EQ(m.VertexCount, 8);
    EXPECT_TRUE(Near(m.Vertices[5], 2, 0, 0));
    EXPECT_TRUE(Near(m.Vertices[6], 2, 0, 0));
    EXPECT_TRUE(Near(m.Vertices[7], 3, 0, 0));
}

// The grouping, sort and split written out exactly as the format's definition states them
// (quadratic, on whole face records), checked against the reader on random models.
TEST_F(W3DTest, GroupingSortAndSplitMatchTheLiteralDefinition) {
    // The seed is fixed and the raw generator output is used, so the 30 models are the same on
    // every platform and a failing round can be repeated.
    std::mt19937 rng(7);
    for (int round = 0; round < 30; ++round) {
        const int V = 3 + static_cast<int>(rng() % 12), F = 1 + static_cast<int>(rng() % 14);
        struct TRaw {
            int m, k;
            std::vector<int> v;
        };
        std::vector<TRaw> faces;
        TObj o;
        for (int i = 0; i < V; ++i)
            o.Vertices.push_back(std::to_string(i * 100) + " 0 0");
        for (int f = 0; f < F; ++f) {
            TRaw r{static_cast<int>(rng() % 2), static_cast<int>(rng() % 3), {}};
            const int n = 3 + static_cast<int>(rng() % 3);
            for (int c = 0; c < n; ++c)
                r.v.push_back(static_cast<int>(rng() % V));
            faces.push_back(r);
            o.Faces.push_back(Face(r.m, r.k, r.v));
        }
        // Literal definition.
        std::vector<int> g(F);
        std::vector<std::pair<int, int>> groups = {{faces[0].m, faces[0].k}};
        for (int i = 1; i < F; ++i) {
            int j = 0;
            while (j < static_cast<int>(groups.size()) && groups[j] != std::make_pair(faces[i].m, faces[i].k))
                ++j;
            if (j == static_cast<int>(groups.size())) groups.push_back({faces[i].m, faces[i].k});
            g[i] = j;
        }
        // This sort is not stable, and the reader must match its exact order. Groups 0, 1, 1, 0
        // swap faces 1 and 3, giving faces 0, 3, 2, 1; a stable sort would give 0, 3, 1, 2.
        for (int i = 0; i + 1 < F; ++i)
            for (int j = i + 1; j < F; ++j)
                if (g[i] > g[j]) {
                    // g[i] must go on describing faces[i], because the split below uses both.
                    std::swap(g[i], g[j]);
                    std::swap(faces[i], faces[j]);
                }
        // Only x differs between vertices: i * 100 in the file loads as i, so x tells which vertex
        // a copy came from.
        std::vector<float> xs;
        xs.reserve(static_cast<size_t>(V));
        for (int i = 0; i < V; ++i)
            xs.push_back(static_cast<float>(i));
        for (int i = 0; i + 1 < F; ++i)
            for (int j = i + 1; j < F; ++j)
                if (g[i] != g[j])
                    for (int& a : faces[i].v)
                        for (int e : faces[j].v)
                            if (a == e) {
                                xs.push_back(xs[a]);
                                // The new index is at least V, while the later faces are still
                                // unchanged and hold only indices below V, so a corner is split at
                                // most once.
                                a = static_cast<int>(xs.size()) - 1;
                            }

        TModelW3D m;
        ASSERT_TRUE(m.LoadFromFile(WriteFixture("random.w3d", W3D({o}, {PlainMaterial, PlainMaterial})), -1));
        // Indices are compared exactly below, so the order in which copies are made must agree,
        // not just their number. This count also keeps the xs access in the last loop in range.
        ASSERT_EQ(m.VertexCount, static_cast<int>(xs.size())) << round;
        for (int f = 0; f < F; ++f)
            for (size_t c = 0; c < faces[f].v.size(); ++c)
                EXPECT_EQ(m.Faces[f].Indices[c], faces[f].v[c]) << round << " face " << f;
        for (int i = 0; i < m.VertexCount; ++i)
            EXPECT_TRUE(Near(m.Vertices[i], xs[i], 0, 0)) << round;
    }
}

TEST_F(W3DTest, MaterialLinesAreReadLeniently) {
    // A third value on the number line, here 7, makes the reader skip two lines before the colour;
    // with two values, as in plain, it skips one.
    const std::string extraLine =
        "Shiny\n  metal.png\n0.5 12 7\nskipped because of the third value\nskipped\n"
        "1 0.5 x\n0.25 0.75 0.5";
    const std::string plain = "Plain\n\n1 3\nskipped\n0 0 0.2\n0 0 0";
    TModelW3D m;
    ASSERT_TRUE(m.LoadFromFile(WriteFixture("materials.w3d", W3D({}, {extraLine, plain})), -1));
    ASSERT_EQ(m.MaterialCount, 2);
    const TMaterial& a = m.Materials[0];
    // Leading spaces count as part of the texture name.
    EXPECT_EQ(a.TextureName, "  metal.png");
    EXPECT_EQ(a.TextureIndex, -1);
    EXPECT_FALSE(a.Additive || a.TextureAlpha);
    EXPECT_EQ(a.Color.R, 255);
    EXPECT_EQ(a.Color.G, 128); // 127.5 rounds to even
    EXPECT_EQ(a.Color.B, 0);   // not a number
    EXPECT_EQ(a.Color.A, 128);
    EXPECT_FLOAT_EQ(a.Shininess, 12);
    EXPECT_FLOAT_EQ(a.Specular, 0.75f);
    const TMaterial& b = m.Materials[1];
    EXPECT_EQ(b.TextureName, "");
    EXPECT_EQ(b.Color.A, 255);
    EXPECT_EQ(b.Color.B, 51);
    EXPECT_FLOAT_EQ(b.Shininess, 3);
}

// A carriage return left in the text would show up in the texture name or spoil the last number of
// a line.
TEST_F(W3DTest, CarriageReturnLineEndsReadAlike) {
    std::string text;
    for (char c : W3D({Square()}, {PlainMaterial})) {
        if (c == '\n') text.push_back('\r');
        text.push_back(c);
    }
    TModelW3D m;
    ASSERT_TRUE(m.LoadFromFile(WriteFixture("crlf.w3d", text), -1)) << LastErrorText();
    EXPECT_EQ(m.FaceCount, 1);
    EXPECT_TRUE(Near(m.Vertices[2], 1, 1, 0));
    EXPECT_EQ(m.Materials[0].TextureName, "skin.png");
    EXPECT_FLOAT_EQ(m.Faces[0].TexCoords[3].y, 0.5f);
}

// Capacity is not simply the count rounded up: 100 gives 100 on a new model, but 200 gives 300
// when the capacity is already 200. A lower count shrinks it again, and the arrays are sized by
// capacity, not count.
TEST_F(W3DTest, CapacityGrowsInStepsOfHundred) {
    TModelW3D m;
    m.SetVertexCount(100);
    EXPECT_EQ(m.VertexCapacity, 100);
    m.SetVertexCount(101);
    EXPECT_EQ(m.VertexCapacity, 200);
    EXPECT_EQ(m.Normals.size(), 200u);
    m.SetVertexCount(200);
    EXPECT_EQ(m.VertexCapacity, 300);
    m.SetVertexCount(100);
    EXPECT_EQ(m.VertexCapacity, 100);
    EXPECT_EQ(m.TexCoords.size(), 100u);
    m.SetFaceCount(150);
    EXPECT_EQ(m.FaceCapacity, 200);
}

TEST_F(W3DTest, ConvertsToTrianglesWithCornerNormalsAndTexCoords) {
    TObj o = Square(0);
    o.Normals = {"0 0 1", "0 1 0"};
    // The corners use normals 0, 1, 0, 1 and texture coordinates (0, 0), (1, 0), (1, 1), (0, 1).
    o.Faces = {"0 4 0 0 1 2 3\n0 1 0 1\n0 0 1 0 1 1 0 1"};
    const std::string file = WriteFixture("quad.w3d", W3D({o}, {PlainMaterial}));
    TTriModel t;
    ASSERT_TRUE(t.LoadFromFile(file));
    ASSERT_EQ(t.FaceCount, 2);
    // The quad is cut as a fan from its first corner, so one polygon becomes two triangles, which
    // is also what the group counts.
    EXPECT_EQ(t.Faces[0], (TTriFaceIndices{0, 1, 2}));
    EXPECT_EQ(t.Faces[1], (TTriFaceIndices{0, 2, 3}));
    EXPECT_TRUE(Near(t.Normals[1], 0, 1, 0));
    EXPECT_FLOAT_EQ(t.TexCoords[2].x, 1);
    EXPECT_FLOAT_EQ(t.TexCoords[2].y, 1);
    ASSERT_EQ(t.GroupCount, 1);
    EXPECT_EQ(t.Groups[0].Count, 2);
    EXPECT_TRUE(t.UseMaterials && t.UseColors);
    EXPECT_EQ(t.Materials[0].TextureName, "skin.png");

    // The extension's letter case does not matter; other extensions load nothing, silently.
    TTriModel upper;
    EXPECT_TRUE(upper.LoadFromFile(WriteFixture("QUAD.W3D", W3D({o}, {PlainMaterial}))));
    EXPECT_EQ(upper.FaceCount, 2);
    TTriModel other;
    EXPECT_FALSE(other.LoadFromFile(WriteFixture("quad.txt", W3D({o}))));
    EXPECT_EQ(other.FaceCount, 0);
    EXPECT_EQ(LastErrorText(), "");
}

// The two classes word it differently: TTriModel puts [TriModel] in front, TModelW3D nothing. The
// square loaded first must survive the failed load as 2 triangles.
TEST_F(W3DTest, MissingFilesRecordTheirMessages) {
    TTriModel t;
    ASSERT_TRUE(t.LoadFromFile(WriteFixture("keep.w3d", W3D({Square()}))));
    const std::string missing = FixtureDir() + "/none.w3d";
    EXPECT_FALSE(t.LoadFromFile(missing));
    EXPECT_EQ(LastErrorText(), "[TriModel] File \"" + missing + "\" not found.");
    EXPECT_EQ(t.FaceCount, 2);
    ResetErrorForTesting();
    TModelW3D w;
    EXPECT_FALSE(w.LoadFromFile(missing, -1));
    EXPECT_EQ(LastErrorText(), "File \"" + missing + "\" not found.");
}

// 64 is the most corners a face may have; its texture coordinate line then holds 128 numbers. A
// fan over n corners gives n - 2 triangles, here 62.
TEST_F(W3DTest, SixtyFourCornersFitTheValueLines) {
    TObj o;
    std::vector<int> v;
    for (int i = 0; i < 64; ++i) {
        o.Vertices.push_back(std::to_string(i) + " 0 0");
        v.push_back(i);
    }
    o.Faces = {Face(0, 0, v)};
    TTriModel t;
    ASSERT_TRUE(t.LoadFromFile(WriteFixture("corners64.w3d", W3D({o}))));
    EXPECT_EQ(t.FaceCount, 62);
}

struct TBadW3D {
    const char* Name;
    std::string Text;
    std::string Message; // after the file name
};

std::vector<TBadW3D> BadW3DFiles() {
    TObj good = Square();
    // The lines of this text are: 1 to 3 title and counts, 4 to 6 object header and position, 7 to
    // 10 vertices, 11 normal, 12 to 14 face, 15 to 20 material. The line numbers in the messages
    // follow from this.
    std::string base = W3D({good}, {PlainMaterial});
    // Changes the first match only. If from does not occur, find returns npos and string::replace
    // throws, so a case cannot silently test an unchanged file.
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string t = base;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    TObj bigFace = good;
    bigFace.Vertices.resize(65, "0 0 0");
    std::vector<int> corners(65);
    for (int i = 0; i < 65; ++i)
        corners[i] = i;
    bigFace.Faces = {Face(0, 0, corners)};
    // binaryCount passes its length, 10, because its zero byte would end a plain C string.
    // Messages show such bytes as \x codes and cut a long value after 40 characters. The two
    // tooMany files stop after the position line, so the limit has to be checked before the data
    // is read.
    return {
        {"count", "W3D\nx1\n0\n", ", line 2: \"x1\" is not a whole number."},
        {"binaryCount", std::string("W3D\n\x01\0\xFF\n0\n", 10),
         ", line 2: \"\\x01\\x00\\xFF\" is not a whole number."},
        {"longCoordinate", replace("100 100 0", "100 " + std::string(4000, '1') + "e 0"),
         ", line 9: \"" + std::string(40, '1') + "...\" is not a number."},
        {"negative", "W3D\n-1\n0\n", ", line 2: the count -1 is negative."},
        {"coordinate", replace("100 100 0", "100 1OO 0"), ", line 9: \"1OO\" is not a number."},
        {"position", replace("0 0 0\n0 0 0", "0 zero 0\n0 0 0"), ", line 6: \"zero\" is not a number."},
        {"positionShort", replace("0 0 0\n0 0 0", "0 0\n0 0 0"), ", line 6: value 3 is missing."},
        {"texcoords", replace("0 0.5 1 0.5 2 0.5 3 0.5", "0 0.5 1 0.5 2 0.5 3"),
         ", line 14: value 8 is missing."},
        {"faceIndex", replace("0 4 0 0 1 2 3", "0 4 0 0 1 2 x"), ", line 12: \"x\" is not a whole number."},
        {"vertexIndex", replace("0 4 0 0 1 2 3", "0 4 0 0 1 2 4"),
         ", line 12: vertex index 4 is outside the object's 4 vertices."},
        {"normalIndex", replace("0 0 0 0 \n", "0 0 1 0 \n"),
         ", line 13: normal index 1 is outside the object's 1 normals."},
        {"corners", W3D({bigFace}), ", line 73: a face has 65 corners (at most 64)."},
        {"endInVertices", base.substr(0, base.find("100 100 0")),
         " ends early: a number is missing at the end."},
        {"endInFaces", base.substr(0, base.find("0 0.5 1")), " ends early: line 14 is missing."},
        {"endInMaterial", base.substr(0, base.rfind("0 0 0")), " ends early: line 20 is missing."},
        {"tooManyVertices", "W3D\n1\n0\nObject\n70000 0 0\n0 0 0\n", " has more than 65535 vertices."},
        {"tooManyFaces", "W3D\n1\n0\nObject\n3 70000 0\n0 0 0\n", " has more than 65535 faces."},
    };
}

TEST_F(W3DTest, MalformedFilesAreRejectedAndTheModelKept) {
    const std::string good = WriteFixture("good.w3d", W3D({Square()}, {PlainMaterial}));
    for (const TBadW3D& bad : BadW3DFiles()) {
        ResetErrorForTesting();
        TModelW3D m;
        // A valid model comes first so there is something to lose: its 4 vertices, 1 face and 1
        // material must survive each failure.
        ASSERT_TRUE(m.LoadFromFile(good, -1));
        const std::string file = WriteFixture(std::string("bad-") + bad.Name + ".w3d", bad.Text);
        EXPECT_FALSE(m.LoadFromFile(file, -1)) << bad.Name;
        EXPECT_EQ(LastErrorText(), "[LoadW3D] File \"" + file + "\"" + bad.Message) << bad.Name;
        EXPECT_EQ(m.VertexCount, 4) << bad.Name;
        EXPECT_EQ(m.FaceCount, 1) << bad.Name;
        EXPECT_EQ(m.MaterialCount, 1) << bad.Name;

        // Both classes must give the same text, so without this reset the message left by m could
        // pass for the one expected from t.
        ResetErrorForTesting();
        TTriModel t;
        ASSERT_TRUE(t.LoadFromFile(good));
        EXPECT_FALSE(t.LoadFromFile(file)) << bad.Name;
        EXPECT_EQ(LastErrorText(), "[LoadW3D] File \"" + file + "\"" + bad.Message) << bad.Name;
        EXPECT_EQ(t.FaceCount, 2) << bad.Name;
    }
}

} // namespace
