// The MS3D reader and its conversion: group order, materials, optional tail data, and the
// rejection of truncated files and indices outside their arrays.
#include "engine/model/qxModel.h"
#include "tests/model/ModelFixtures.h"

#include <cstring>

namespace {

// Builds an MS3D file byte by byte, little-endian.
struct TMS3DWriter {
    std::string Bytes;
    // The mask keeps the low eight bits, so a group material of -1 is stored as 0xFF, which the
    // reader gives back as -1.
    void U8(int v) { Bytes += static_cast<char>(v & 0xFF); }
    void U16(int v) {
        U8(v);
        U8(v >> 8);
    }
    void F32(float f) {
        uint32_t b;
        std::memcpy(&b, &f, 4);
        U16(static_cast<int>(b & 0xFFFF));
        U16(static_cast<int>(b >> 16));
    }
    void Text(const std::string& s, size_t size) {
        // Fixed-width field: shorter text is padded with zero bytes and longer text is cut, so
        // later offsets stay predictable.
        std::string t = s;
        t.resize(size, '\0');
        Bytes += t;
    }
};

struct TGroupSpec {
    std::vector<int> Triangles;
    int Material;
};

// Each vertex takes 15 bytes: a flag byte, three floats and two single bytes. The malformed-file
// cases build their offsets and sizes on this.
void WriteVertices(TMS3DWriter& w, int vertices) {
    w.U16(vertices);
    for (int i = 0; i < vertices; ++i) {
        w.U8(0);
        w.F32(static_cast<float>(i));
        w.F32(10.0f * i);
        w.F32(100.0f * i);
        w.U8(0xFF);
        w.U8(1);
    }
}

// Each triangle takes 70 bytes: 8 up to the vertex numbers' end, 36 for normals, 24 for texture
// coordinates and 2 more. Vertex numbers run up to triangles + 1, so a valid file needs at least
// triangles + 2 vertices.
void WriteTriangles(TMS3DWriter& w, int triangles) {
    w.U16(triangles);
    for (int t = 0; t < triangles; ++t) {
        w.U16(0);
        for (int c = 0; c < 3; ++c)
            w.U16(t + c);
        for (int c = 0; c < 3; ++c) {
            w.F32(static_cast<float>(t));
            w.F32(0);
            w.F32(0);
        }
        // The three s values are stored together, then the three t values, not as pairs per
        // corner.
        for (int c = 0; c < 3; ++c)
            w.F32(t + c / 10.0f);
        for (int c = 0; c < 3; ++c)
            w.F32(0.5f);
        w.U8(1);
        w.U8(0);
    }
}

// A group takes 36 bytes plus 2 for each triangle it lists.
void WriteGroups(TMS3DWriter& w, const std::vector<TGroupSpec>& groups) {
    w.U16(static_cast<int>(groups.size()));
    for (const TGroupSpec& g : groups) {
        w.U8(0);
        w.Text("group", 32);
        w.U16(static_cast<int>(g.Triangles.size()));
        for (int t : g.Triangles)
            w.U16(t);
        w.U8(g.Material);
    }
}

void WriteMaterials(TMS3DWriter& w, const std::vector<std::string>& textures) {
    w.U16(static_cast<int>(textures.size()));
    for (const std::string& tex : textures) {
        w.Text("material", 32);
        for (int i = 0; i < 16; ++i)
            w.F32(0.5f);
        w.F32(8);
        w.F32(1);
        w.U8(0);
        w.Text(tex, 128);
        w.Text("", 128);
    }
}

// Animation values and one joint with one rotation key.
void WriteTail(TMS3DWriter& w) {
    w.F32(24);
    w.F32(1);
    // 30 and 0 are the low and high halves of one 32-bit frame count.
    w.U16(30);
    w.U16(0);
    w.U16(1);
    w.U8(0);
    w.Text("root", 32);
    w.Text("", 32);
    for (int i = 0; i < 6; ++i)
        w.F32(0);
    // One rotation key and no position keys; the key that follows is a time and three values, 16
    // bytes.
    w.U16(1);
    w.U16(0);
    for (int i = 0; i < 4; ++i)
        w.F32(1);
}

// Vertices at (i, 10i, 100i); triangle t names vertices (t, t+1, t+2) with normal (t, 0, 0) at
// every corner and texture coordinates s = t + corner/10, t = 0.5.
std::string MS3D(int vertices, int triangles, const std::vector<TGroupSpec>& groups,
                 const std::vector<std::string>& textures, bool tail = true) {
    TMS3DWriter w;
    w.Text("MS3D000000", 10);
    w.U16(4);
    w.U16(0);
    WriteVertices(w, vertices);
    WriteTriangles(w, triangles);
    WriteGroups(w, groups);
    WriteMaterials(w, textures);
    if (tail) WriteTail(w);
    return w.Bytes;
}

// The recorded error outlives a test, so it is cleared first; otherwise a check for empty text
// would depend on test order.
class MS3DTest : public testing::Test {
  protected:
    void SetUp() override { ResetErrorForTesting(); }
};

// The groups list triangles 2, 0 and then 1, and the faces must come out in that order. Corners
// are not shared after conversion: 3 faces give 9 vertices although the file has 5.
TEST_F(MS3DTest, FacesFollowTheGroupsListsWithACornerVertexEach) {
    const std::string file =
        WriteFixture("order.ms3d", MS3D(5, 3, {{{2, 0}, 0}, {{1}, -1}}, {"hull.png", ""}));
    TModelMS3D raw(file);
    ASSERT_TRUE(raw.Loaded);
    EXPECT_FLOAT_EQ(raw.AnimationFPS, 24);
    EXPECT_EQ(raw.TotalFrames, 30);
    ASSERT_EQ(raw.NumJoints, 1);
    EXPECT_EQ(raw.Joints[0].Name, "root");
    EXPECT_FLOAT_EQ(raw.Joints[0].KeyFramesRot[0].Time, 1);

    TTriModel t;
    ASSERT_TRUE(t.LoadFromFile(file));
    EXPECT_TRUE(t.UseMaterials);
    EXPECT_FALSE(t.UseColors);
    ASSERT_EQ(t.FaceCount, 3);
    ASSERT_EQ(t.VertexCount, 9);
    const int order[] = {2, 0, 1};
    for (int f = 0; f < 3; ++f) {
        for (int c = 0; c < 3; ++c) {
            const int v = t.Faces[f][c];
            EXPECT_EQ(v, 3 * f + c);
            // Face 0, corner 1 comes from triangle 2, so source is 3: position (3, 30, 300),
            // normal (2, 0, 0), s = 2.1.
            const int source = order[f] + c;
            EXPECT_TRUE(Near(t.Vertices[v], static_cast<float>(source), 10.0f * source, 100.0f * source));
            EXPECT_TRUE(Near(t.Normals[v], static_cast<float>(order[f]), 0, 0));
            EXPECT_FLOAT_EQ(t.TexCoords[v].x, order[f] + c / 10.0f);
            EXPECT_FLOAT_EQ(t.TexCoords[v].y, 0.5f);
        }
    }
    ASSERT_EQ(t.GroupCount, 2);
    EXPECT_EQ(t.Groups[0].First, 0);
    EXPECT_EQ(t.Groups[0].Count, 2);
    EXPECT_EQ(t.Groups[0].Material, 0);
    EXPECT_EQ(t.Groups[1].First, 2);
    EXPECT_EQ(t.Groups[1].Count, 1);
    EXPECT_EQ(t.Groups[1].Material, -1);
    ASSERT_EQ(t.MaterialCount, 2);
    EXPECT_EQ(t.Materials[0].TextureName, "hull.png");
    EXPECT_EQ(t.Materials[1].TextureName, "");
    EXPECT_EQ(t.Materials[0].TextureIndex, 0);
    // The file's colours are all 0.5, so 0 shows they are not carried into the converted material.
    EXPECT_EQ(t.Materials[0].Color.R, 0);
}

// Without the tail the animation fields stay zero, and its absence records no error.
TEST_F(MS3DTest, FileEndingAfterTheMaterialsConverts) {
    const std::string file = WriteFixture("short.ms3d", MS3D(3, 1, {{{0}, 0}}, {"a.png"}, false));
    TModelMS3D raw(file);
    ASSERT_TRUE(raw.Loaded);
    EXPECT_FLOAT_EQ(raw.AnimationFPS, 0);
    EXPECT_EQ(raw.TotalFrames, 0);
    EXPECT_EQ(raw.NumJoints, 0);
    TTriModel t;
    ASSERT_TRUE(t.LoadFromFile(file));
    EXPECT_EQ(t.FaceCount, 1);
    EXPECT_EQ(LastErrorText(), "");
}

struct TBadMS3D {
    const char* Name;
    std::string Bytes;
    const char* Message;
};

TEST_F(MS3DTest, MalformedFilesAreRejectedAndTheModelKept) {
    // This file has 746 bytes: vertex count at 14, triangle count at 76, group count at 218,
    // material count at 260 and a 123-byte tail from 623. The offsets patched below hold only for
    // this exact model.
    const std::string full = MS3D(4, 2, {{{0, 1}, 0}}, {"a.png"});
    std::string hugeVertices = full;
    // 65535 vertices * 15 bytes = 983025 needed, against 746 - 16 = 730 left.
    hugeVertices[14] = '\xFF';
    hugeVertices[15] = '\xFF';
    std::string hugeGroups = full;
    hugeGroups[218] = hugeGroups[219] = '\xFF';
    std::string hugeJoints = full;
    // The joint count sits 12 bytes into the tail, at 635 = 746 - 111. A joint takes 93 bytes
    // before its keys, and 65535 * 93 = 6094755.
    hugeJoints[full.size() - 111] = hugeJoints[full.size() - 110] = '\xFF';
    std::string hugeKeys = full;
    // Only the low byte changes, making 255 position keys; with the one rotation key that is 256 *
    // 16 = 4096 bytes.
    hugeKeys[hugeKeys.size() - 18] = '\xFF'; // the joint's position key count
    const size_t materialsEnd = full.size() - (12 + 2 + 1 + 64 + 24 + 4 + 16);
    // In the corners case 21846 triangles * 3 = 65538, just over the limit, while 21848 vertices
    // keep the vertex numbers valid. The bytes \x56\x55 in cornersEarly are the same 21846, low
    // byte first, with no triangle data behind them.
    const TBadMS3D cases[] = {
        {"header", full.substr(0, 10), " ends early: the header and vertex count: 16 bytes needed, 10 left."},
        {"vertices", hugeVertices, " ends early: the vertices: 983025 bytes needed, 730 left."},
        {"triangles", full.substr(0, 16 + 60 + 2 + 69),
         " ends early: the triangles: 140 bytes needed, 69 left."},
        {"materials", full.substr(0, materialsEnd - 1),
         " ends early: the materials: 361 bytes needed, 360 left."},
        {"joint", full.substr(0, full.size() - 16),
         " ends early: a joint's key frames: 16 bytes needed, 0 left."},
        {"keys", hugeKeys, " ends early: a joint's key frames: 4096 bytes needed, 16 left."},
        {"vertexIndex", MS3D(3, 2, {{{0, 1}, 0}}, {"a.png"}), ": triangle 1 names vertex 3 of 3."},
        {"triangleIndex", MS3D(4, 2, {{{0, 2}, 0}}, {"a.png"}), ": group 0 names triangle 2 of 2."},
        {"material", MS3D(4, 2, {{{0, 1}, 1}}, {"a.png"}), ": group 0 names material 1 of 1."},
        {"listed", MS3D(4, 2, {{{0, 1}, 0}, {{1}, 0}}, {"a.png"}),
         ": its groups list 3 triangles, the file has 2."},
        {"corners", MS3D(21848, 21846, {}, {}), " has more than 65535 triangle corners."},
        // Counts the rest of the file cannot hold are refused before anything is read or sized.
        {"cornersEarly", full.substr(0, 76) + "\x56\x55", " has more than 65535 triangle corners."},
        {"groups", hugeGroups, " ends early: the groups: 2359260 bytes needed, 526 left."},
        {"joints", hugeJoints, " ends early: the joints: 6094755 bytes needed, 109 left."},
    };
    const std::string good = WriteFixture("good.ms3d", full);
    for (const TBadMS3D& bad : cases) {
        ResetErrorForTesting();
        const std::string file = WriteFixture(std::string("bad-") + bad.Name + ".ms3d", bad.Bytes);
        TTriModel t;
        // These are the opposite of what a successful load sets, so a failed load that touched
        // either flag would show.
        t.UseColors = true;
        t.UseMaterials = false;
        EXPECT_FALSE(t.LoadFromFile(file)) << bad.Name;
        EXPECT_EQ(LastErrorText(), "[LoadMS3D] File \"" + file + "\"" + bad.Message) << bad.Name;
        EXPECT_TRUE(t.UseColors && !t.UseMaterials) << bad.Name;
        EXPECT_EQ(t.FaceCount, 0) << bad.Name;
        TModelMS3D raw;
        // A valid file goes in first so there is content to keep: the failed load must leave its 2
        // triangles.
        ASSERT_TRUE(raw.LoadFromFile(good));
        EXPECT_FALSE(raw.LoadFromFile(file)) << bad.Name;
        EXPECT_EQ(raw.NumTriangles, 2) << bad.Name;
    }
}

} // namespace
