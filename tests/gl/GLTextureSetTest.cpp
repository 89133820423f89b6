// GLTextureSetTest.cpp -- uploads, the binding cache, references, and display lists.
#include "tests/support/GLTestSupport.h"
#include "tests/support/ScratchFolder.h"

#include <SDL.h>

namespace {

// An 8 x 8 24-bit BMP in the program's scratch folder.
std::string WriteBMP(const std::string& name) {
    // Being static, the folder is made on the first call and shared by later ones, and it lasts
    // until the program ends.
    static const TScratchFolder folder("gl-texture-set-");
    std::string path = folder.File(name);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 200, 100, 50));
    SDL_SaveBMP(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}

std::vector<uint8_t> Pixels(int w, int h, int bpp) {
    // The cast widens the product before it is multiplied. The bytes count up from 0 and would
    // wrap after 255; the largest picture asked for here, 8 x 8 x 3, ends at 191.
    std::vector<uint8_t> p(size_t(w) * h * bpp);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = uint8_t(i);
    return p;
}

} // namespace

using GLTextureSet = RecordedGLTest;

TEST_F(GLTextureSet, SetTexBindsOnlyOnChangeUntilAListRuns) {
    int32_t a = AddPixelSlot("a", 4, 4, 4, Pixels(4, 4, 4));
    AddPixelSlot("b", 4, 4, 4, Pixels(4, 4, 4));
    Rec->Clear();
    Textures->SetTex(a, false);
    // The same index again is answered from CurrentTexture without a GL call, hence one bind for
    // two requests.
    Textures->SetTex(a, false);
    EXPECT_EQ(Rec->Count("glBindTexture"), 1);
    {
        TDisplayList list(false);
        list.CallList();
        // A list can bind textures of its own, which the cache cannot see. The marker matches no
        // slot, so the next SetTex binds again even for the index used last.
        EXPECT_EQ(Textures->CurrentTexture, ctAfterCallList);
    }
    Textures->SetTex(a, false);
    EXPECT_EQ(Rec->Count("glBindTexture"), 2);
    Textures->SetTexByName("b", false);
    Textures->SetTexByName("nothing", false);
    // "b" sits in slot 1 and accounts for the third bind. The unknown name changes neither the
    // current slot nor the GL binding.
    EXPECT_EQ(Textures->CurrentTexture, 1);
    EXPECT_EQ(Rec->Count("glBindTexture"), 3);
}

TEST_F(GLTextureSet, NegativeIndexUnbindsOnlyWhenForcedAtFirst) {
    Textures->SetTex(-1, false);
    EXPECT_EQ(Rec->Count("glBindTexture"), 0);
    // Forcing skips the comparison with the current state, so texture 0 is bound even though
    // nothing was bound before.
    Textures->SetTex(-1, true);
    EXPECT_TRUE(Rec->Has("glBindTexture", {GL_TEXTURE_2D, 0}));
}

TEST_F(GLTextureSet, AddingTwiceCountsTwoReferencesAndUploadsTwice) {
    std::string file = WriteBMP("twice.bmp");
    int32_t i = Textures->AddTexture("tex", file, false);
    int32_t j = Textures->AddTexture("tex", file, false);
    ASSERT_GE(i, 0) << LastErrorText();
    // The name decides the slot: the second call reuses it and its GL texture name, so there are
    // two uploads but one glGenTextures, and two releases are owed.
    EXPECT_EQ(i, j);
    EXPECT_EQ(Textures->Items[i].RefCount, 2);
    EXPECT_EQ(Rec->Count("glTexImage2D"), 2);
    EXPECT_EQ(Rec->Count("glGenTextures"), 1);
    EXPECT_EQ(Textures->Items[i].Data, nullptr); // freed after the upload
    Textures->ReleaseTexture(i, false);
    EXPECT_EQ(Rec->Count("glDeleteTextures"), 0);
    // The first release only counts down from 2 to 1; this one reaches 0 and deletes the GL
    // texture.
    Textures->ReleaseTexture(i, false);
    EXPECT_EQ(Rec->Count("glDeleteTextures"), 1);
}

TEST_F(GLTextureSet, MissingFileGivesTheBaseResultAndNoGLCall) {
    EXPECT_LT(Textures->AddTexture("none", "textures/none.png", true), 0);
    EXPECT_NE(LastErrorText().find("[AddTexture2]"), std::string::npos);
    // The file is looked for before a GL name is generated, so a failure leaves none behind.
    EXPECT_EQ(Rec->Count("glGenTextures"), 0);
}

TEST_F(GLTextureSet, ForcedReleaseDeletesWhateverTheCount) {
    int32_t i = AddPixelSlot("a", 2, 2, 3, Pixels(2, 2, 3));
    // Set by hand to stand for three holders; the forced release ignores them, so it suits only a
    // caller who knows that the slot is finished with.
    Textures->Items[i].RefCount = 3;
    Textures->ReleaseTexture(i, true);
    EXPECT_EQ(Rec->Count("glDeleteTextures"), 1);
    EXPECT_EQ(Textures->Count, 0);
}

TEST_F(GLTextureSet, MipmapsAlwaysMinifyLinearMipmapNearest) {
    int32_t i = AddPixelSlot("a", 4, 4, 4, Pixels(4, 4, 4));
    // Filter governs magnification alone once mipmaps are on: minification stays at
    // GL_LINEAR_MIPMAP_NEAREST although GL_NEAREST is chosen here.
    Textures->Filter = GL_NEAREST;
    Textures->Options = toMipMaps;
    Textures->Upload2D(Textures->Items[i]);
    EXPECT_TRUE(
        Rec->Has("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST}));
    EXPECT_TRUE(Rec->Has("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST}));
    EXPECT_EQ(Rec->Count("gluBuild2DMipmaps"), 1);
    EXPECT_EQ(Rec->Count("glTexImage2D"), 0);
    // The flag must be down again once the upload has ended, also when it was refused, as the 3D
    // test below checks.
    EXPECT_FALSE(Engine->Uploading);
}

TEST_F(GLTextureSet, Upload3DCutsTheGridIntoSlices) {
    // 256 x 128 pixels hold 4 columns and 2 rows of 64 x 64 frames, which become 4 * 2 = 8 slices.
    int32_t i = AddPixelSlot("grid", 256, 128, 4, std::vector<uint8_t>(256 * 128 * 4));
    TTexture& t = Textures->Items[i];
    // Frame (row r, column c) of 64 x 64 pixels is filled with 10 * r + c.
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x)
            for (int k = 0; k < 4; ++k)
                t.Data[(size_t(y) * 256 + x) * 4 + k] = uint8_t(10 * (y / 64) + x / 64);
    t.Is3D = true;
    Textures->Tiles3DX = 4;
    Textures->Tiles3DY = 2;
    // Keeps the rearranged pixels after the upload, so that the slices can be read back below.
    Textures->Options = toKeepData;
    Textures->Upload3D(t);
    EXPECT_EQ(t.Width, 64);
    EXPECT_EQ(t.Height, 64);
    EXPECT_EQ(t.Depth, 8);
    ASSERT_TRUE(t.Data);
    // One slice takes 64 * 64 * 4 = 16384 bytes. In the grid a frame's rows lie 256 pixels apart;
    // in a slice they must follow one another without a gap.
    const size_t slice = 64 * 64 * 4;
    // Slices run along a grid row first: 5 = 1 * 4 + 1, so the value is 10 * 1 + 1 = 11. Checking
    // the last byte as well shows that no neighbouring frame leaked in.
    EXPECT_EQ(t.Data[5 * slice], 11); // slice 5: grid row 1, column 1
    EXPECT_EQ(t.Data[5 * slice + slice - 1], 11);
    EXPECT_EQ(t.Data[3 * slice + 100], 3);
    EXPECT_TRUE(Rec->Has("glTexParameteri", {GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_REPEAT}));
    auto img = Rec->Only("glTexImage3D");
    ASSERT_EQ(img.size(), 1u);
    EXPECT_EQ(std::vector<double>(img[0].Args.begin(), img[0].Args.begin() + 6),
              (std::vector<double>{GL_TEXTURE_3D, 0, 4, 64, 64, 8}));
}

TEST_F(GLTextureSet, Upload3DWithoutAGridIsRefused) {
    // A frame's size is the picture's divided by the grid, so zero or a negative number in either
    // direction has no usable answer.
    for (auto [tx, ty] : {std::pair{0, 2}, std::pair{4, 0}, std::pair{-1, 1}}) {
        ResetErrorForTesting();
        Rec->Clear();
        int32_t i = AddPixelSlot("grid", 8, 8, 3, Pixels(8, 8, 3));
        Textures->Tiles3DX = tx;
        Textures->Tiles3DY = ty;
        Textures->Upload3D(Textures->Items[i]);
        EXPECT_NE(LastErrorText().find("[Upload3D]"), std::string::npos) << tx << "x" << ty;
        EXPECT_EQ(Rec->Count("glTexImage3D"), 0);
        // The refusal comes before the slot is changed: the width is still the whole picture's.
        EXPECT_EQ(Textures->Items[i].Width, 8);
        EXPECT_FALSE(Engine->Uploading);
    }
}

TEST_F(GLTextureSet, Set3DSwitchesTheEnabledTarget) {
    Textures->Set3D(true, false);
    // 3553 is GL_TEXTURE_2D and 32879 GL_TEXTURE_3D. The old target is switched off first, so the
    // two are not enabled together.
    EXPECT_EQ(Rec->Trace(), "glDisable(3553)\nglEnable(32879)\n");
    Rec->Clear();
    Textures->Set3D(true, false);
    EXPECT_TRUE(Rec->Calls.empty());
    Textures->Set3D(false, false);
    EXPECT_EQ(Rec->Trace(), "glDisable(32879)\nglEnable(3553)\n");
}

using DisplayList = RecordedGLTest;

TEST_F(DisplayList, HoldsEachTextureOnceAndDropsWithoutDeleting) {
    for (const char* name : {"t0", "t1", "t2", "t3"})
        AddPixelSlot(name, 2, 2, 3, Pixels(2, 2, 3));
    auto list = std::make_unique<TDisplayList>(true);
    EXPECT_EQ(Textures->CurrentTexture, ctListRecording);
    EXPECT_TRUE(Rec->Has("glNewList", {double(list->ListId), GL_COMPILE}));
    list->AddTexture(3, true);
    // A list counts a texture once however often it is used, so one release at the end is enough.
    list->AddTexture(3, true);
    list->AddTexture(9, true); // outside the set
    list->AddTexture(-1, true);
    EXPECT_EQ(list->ListTextureCount, 1);
    EXPECT_EQ(Textures->Items[3].RefCount, 1);
    // Taking a texture out only lowers its count: even at 0 the GL texture stays, unlike the
    // release when the list is destroyed.
    list->AddTexture(3, false);
    EXPECT_EQ(list->ListTextureCount, 0);
    EXPECT_EQ(Textures->Items[3].RefCount, 0);
    EXPECT_EQ(Rec->Count("glDeleteTextures"), 0);

    list->AddTexture(1, true);
    list->AddTexture(2, true);
    list->EndList();
    list->BeginList(true); // recording again starts with nothing held
    EXPECT_EQ(list->ListTextureCount, 0);
    // Beginning again gave back what the first recording held, 1 to 0; otherwise each
    // recompilation would leave a reference behind.
    EXPECT_EQ(Textures->Items[1].RefCount, 0);
    list->AddTexture(2, true);
    // Set to 1 by hand, then raised to 2 by the next line, so that destroying the list has
    // something to leave.
    Textures->Items[1].RefCount = 1; // the game's own reference
    list->AddTexture(1, true);
    list->EndList();
    Rec->Clear();
    list.reset();
    // Texture 2 lost its last reference and goes; texture 1 keeps the game's.
    EXPECT_EQ(Rec->Count("glDeleteTextures"), 1);
    EXPECT_EQ(Textures->Items[1].RefCount, 1);
    EXPECT_EQ(Rec->Count("glDeleteLists"), 1);
}
