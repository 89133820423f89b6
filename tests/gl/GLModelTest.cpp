// The drawing model: shared, counted material textures, the calls a compiled display list
// holds, and a textured model drawn from its list on the offscreen Mesa context.
#include "engine/gl/GLModel.h"
#include "engine/gl/qxGL.h"
#include "tests/support/GLTestSupport.h"
#include "tests/model/CheckerTexture.h"
#include "tests/model/ModelFixtures.h"

namespace {

// Two triangles in group 0 (material 0) and one in group 1 (material -1).
void FillModel(TTriModel& m, const std::string& texture) {
    m.Clear();
    m.UseMaterials = true;
    m.UseColors = true;
    // The counts come before the contents: Faces is written by index just below, so its storage
    // must already hold three entries.
    m.SetVertexCount(6);
    m.SetFaceCount(3);
    m.Faces[0] = {0, 1, 2};
    m.Faces[1] = {0, 2, 3};
    m.Faces[2] = {3, 4, 5};
    // MaterialCount is kept apart from the size of Materials, as GroupCount is from Groups, so a
    // change to either vector needs its count changed too.
    m.MaterialCount = 1;
    m.Materials.resize(1);
    m.Materials[0].TextureName = texture;
    m.Materials[0].TextureIndex = -1;
    m.Materials[0].Color = TColor4b{10, 20, 30, 40};
    m.Materials[0].Specular = 0.01f;
    m.Materials[0].Shininess = 5;
    m.Materials[0].Additive = true;
    m.GroupCount = 2;
    // A group is first face, number of faces, material. {0, 2, 0} covers faces 0 and 1, {2, 1, -1}
    // covers face 2 alone.
    m.Groups = {TFaceGroup{0, 2, 0}, TFaceGroup{2, 1, -1}};
}

class GLModelTest : public RecordedGLTest {};

TEST_F(GLModelTest, ModelsNamingOneFileShareItsTexture) {
    WriteChecker("hull.png");
    // A texture goes up through one of two calls, depending on whether mipmaps are built, so the
    // sum of both counts uploads under either setting.
    const int uploadsBefore = Rec->Count("glTexImage2D") + Rec->Count("gluBuild2DMipmaps");
    auto a = std::make_unique<TGLModel>(), b = std::make_unique<TGLModel>();
    FillModel(*a, "hull.png");
    FillModel(*b, "hull.png");
    a->LoadTextures(FixtureDir());
    const int uploads = Rec->Count("glTexImage2D") + Rec->Count("gluBuild2DMipmaps");
    EXPECT_GT(uploads, uploadsBefore);
    // The added separator must not make this a different texture: b has to find the slot that a
    // filled.
    b->LoadTextures(FixtureDir() + "/");
    ASSERT_EQ(LastErrorText(), "");
    const int idx = a->Materials[0].TextureIndex;
    ASSERT_GE(idx, 0);
    EXPECT_EQ(b->Materials[0].TextureIndex, idx);
    EXPECT_EQ(Rec->Count("glTexImage2D") + Rec->Count("gluBuild2DMipmaps"), uploads); // not loaded again
    EXPECT_EQ(Textures->Items[idx].RefCount, 2);
    // Destroying a gives back its reference, 2 to 1, and b still needs the GL texture, so nothing
    // may be deleted yet.
    a.reset();
    EXPECT_EQ(Textures->Items[idx].RefCount, 1);
    EXPECT_TRUE(Textures->Items[idx].InUse);
    EXPECT_EQ(Rec->Count("glDeleteTextures"), 0);
    b->ReleaseTextures();
    EXPECT_EQ(Rec->Count("glDeleteTextures"), 1);
    // The index returns to -1 with the release, which leaves the destructor below no slot to count
    // down a second time.
    EXPECT_EQ(b->Materials[0].TextureIndex, -1);
    b.reset(); // releases nothing twice
    EXPECT_EQ(Rec->Count("glDeleteTextures"), 1);
}

TEST_F(GLModelTest, PathWithOrWithoutSeparatorNamesTheSameFile) {
    for (const std::string& path :
         {std::string("textures"), std::string("textures/"), std::string("textures\\")}) {
        // The text is emptied on each pass so that the one compared belongs to this spelling of
        // the path.
        ResetErrorForTesting();
        TGLModel m;
        FillModel(m, "none.png");
        m.LoadTextures(path);
        EXPECT_LT(m.Materials[0].TextureIndex, 0);
        EXPECT_EQ(LastErrorText(), "[AddTexture2] File \"textures/none.png\" not found.") << path;
        m.ReleaseTextures(); // nothing to give back for a missing file
        EXPECT_LT(m.Materials[0].TextureIndex, 0);
    }
    TGLModel empty;
    FillModel(empty, "");
    empty.LoadTextures("textures");
    // An empty name is no error and leaves the index at exactly -1; for a missing file the test
    // asks only for a negative one.
    EXPECT_EQ(empty.Materials[0].TextureIndex, -1);
}

TEST_F(GLModelTest, DisplayListDrawsEachGroupWithItsMaterial) {
    WriteChecker("hull.png");
    TGLModel m;
    FillModel(m, "hull.png");
    m.LoadTextures(FixtureDir());
    const int idx = m.Materials[0].TextureIndex;
    ASSERT_GE(idx, 0);
    // Forgets the calls made while loading, so the counts below cover the compilation alone.
    Rec->Clear();
    std::unique_ptr<TDisplayList> list;
    m.MakeDisplayList(list);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->ListTextureCount, 1);
    // One reference is the model's, the other the list's, so either may go first without taking
    // the texture from the other.
    EXPECT_EQ(Textures->Items[idx].RefCount, 2);
    EXPECT_TRUE(Rec->Has("glNewList", {double(list->ListId), GL_COMPILE})) << Rec->Trace();
    // Client array state is not stored in a display list but changes at once, so what is enabled
    // for compiling has to be disabled again.
    EXPECT_EQ(Rec->Count("glEnableClientState"), 3);
    EXPECT_EQ(Rec->Count("glDisableClientState"), 3);
    EXPECT_TRUE(Rec->Has("glBindTexture", {GL_TEXTURE_2D, double(Textures->Items[idx].GLTexture)}));
    // Specular of exactly 0.01 stays off.
    EXPECT_TRUE(Rec->Has("glLightModeli", {GL_LIGHT_MODEL_COLOR_CONTROL, GL_SINGLE_COLOR}));
    EXPECT_TRUE(Rec->Has("glBlendFunc", {GL_SRC_ALPHA, GL_ONE})) << Rec->Trace();
    EXPECT_TRUE(Rec->Has("glColor4ubv", {10, 20, 30, 40}));
    const auto draws = Rec->Only("glDrawElements");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].Args[0], GL_TRIANGLES);
    // Group 0 has two faces of three corners, 6 indices; group 1 has one face, 3 indices.
    EXPECT_EQ(draws[0].Args[1], 6);
    EXPECT_EQ(draws[0].Args[2], GL_UNSIGNED_SHORT);
    EXPECT_EQ(draws[1].Args[1], 3);
    // The group without material sets nothing of its own: one bind, one colour.
    EXPECT_EQ(Rec->Count("glColor4ubv"), 1);
    EXPECT_EQ(Rec->Names().back(), "glEndList");
    EXPECT_EQ(Engine->RenderSettings->Level, 0);

    // Recompiling into the same list keeps one reference; without colours none is sent.
    m.UseColors = false;
    Rec->Clear();
    m.MakeDisplayList(list);
    // Still 2 and not 3: the reference from the first compilation is given back before or as the
    // new one is taken.
    EXPECT_EQ(Textures->Items[idx].RefCount, 2);
    EXPECT_EQ(Rec->Count("glColor4ubv"), 0);
    EXPECT_EQ(Rec->Count("glGenLists"), 0);
    list.reset();
    EXPECT_EQ(Textures->Items[idx].RefCount, 1);
}

TEST_F(GLModelTest, GroupsOutsideTheModelAreNotDrawn) {
    TGLModel m;
    FillModel(m, "");
    // With six vertices the valid indices are 0 to 5. Face 2 is all that group 1 has, so that
    // whole group drops out.
    m.Faces[2] = {3, 4, 6};                   // vertex 6 does not exist
    m.Groups.push_back(TFaceGroup{3, 1, -1}); // past the last face
    m.GroupCount = 3;
    m.Groups[0].Material = 5; // no such material: drawn without one
    std::unique_ptr<TDisplayList> list;
    m.MakeDisplayList(list);
    // Of three groups only group 0 is left: group 1 names a missing vertex and group 2 starts at
    // face 3 of a model whose faces are 0 to 2.
    EXPECT_EQ(Rec->Count("glDrawElements"), 1);
    EXPECT_EQ(Rec->Count("glColor4ubv"), 0);
}

TEST_F(GLModelTest, EmptyModelOnlyPushesAndPopsTheRenderState) {
    TGLModel m;
    std::unique_ptr<TDisplayList> list;
    m.MakeDisplayList(list);
    EXPECT_EQ(Rec->Count("glDrawElements"), 0);
    EXPECT_EQ(Engine->RenderSettings->Level, 0);
}

} // namespace
