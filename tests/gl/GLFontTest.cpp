// GLFontTest.cpp -- glyph quads, advances, maxWidth cuts, list clipping and wrapping.
#include "tests/support/GLTestSupport.h"

#include "engine/graph/qxGraph.h"

#include <cmath>
#include <functional>

namespace {

// Made through the engine on the recording GL, then given fixed metrics so the geometry is
// known: every glyph 7 pixels wide, cells of 16 x 18 on a 256 texture, lines 14 high.
class GLFont : public RecordedGLTest {
  protected:
    void SetUp() override {
        RecordedGLTest::SetUp();
        OpenWindow();
        Engine->CreateDefaultFont();
        ASSERT_EQ(Engine->FontCount, 1) << LastErrorText();
        F = static_cast<TGLFont*>(Engine->Fonts[0].get());
        F->CharWidth.fill(0);
        for (int c = 32; c < 256; ++c)
            F->CharWidth[c] = 7;
        F->CellWidth = 16;
        F->CellHeight = 18;
        F->TextureSize = 256;
        F->LineHeight = 14;
        F->HalfHeight = 7;
        Rec->Clear();
    }
    // Top-left corners of the emitted glyph quads.
    std::vector<std::pair<int, int>> Corners() const {
        std::vector<std::pair<int, int>> out;
        auto v = Rec->Only("glVertex2i");
        for (size_t i = 0; i < v.size(); i += 4)
            out.emplace_back(int(v[i].Args[0]), int(v[i].Args[1]));
        return out;
    }
    TGLFont* F = nullptr;
};

using P = std::vector<std::pair<int, int>>;

} // namespace

TEST_F(GLFont, FontTextureIsUploadedAndOptionsRestored) {
    ResetGLModuleForTesting();
    Rec->Clear();
    Textures->Options = toMipMaps | toKeepData;
    Textures->TransparentColor = {1, 2, 3};
    Engine->CreateFont("Arial", 9, 256);
    EXPECT_EQ(Rec->Count("glTexImage2D"), 1); // with the options of the font builder only
    EXPECT_EQ(Rec->Count("gluBuild2DMipmaps"), 0);
    EXPECT_EQ(Textures->Options, toMipMaps | toKeepData);
    EXPECT_EQ(Textures->TransparentColor.B, 3);
    const TQXFont& f = *Engine->Fonts[0];
    EXPECT_EQ(Textures->Items[f.TextureIndex].GLFormat, GL_RGBA);
    EXPECT_EQ(f.Color.a, 1.0f);
}

TEST_F(GLFont, LargerSizesAreBuiltOnceEachIntoASlotOfTheirOwn) {
    ResetGLModuleForTesting();
    Engine->CreateFont("Arial", 9, 256);
    TQXFont* base = Engine->Fonts[0].get();
    const std::string baseName = Textures->Items[base->TextureIndex].Name;
    const GLuint baseTexture = Textures->Items[base->TextureIndex].GLTexture;
    struct Case {
        float Scale;
        int Points, TextureSize; // 0: font 0 itself
        float Magnify;
    };
    const Case cases[] = {
        {0.5f, 0, 0, 0.5f},                              // smaller: font 0 minified
        {1.0f, 0, 0, 1.0f},      {1.04f, 0, 0, 1.0f},    // rounds to 9 points
        {2.0f, 18, 512, 1.0f},   {2.5f, 23, 1024, 1.0f}, // 22.5 points, rounded half away from zero
        {5.0f, 36, 1024, 1.25f},                         // the most a 1024-pixel texture holds, magnified
    };
    for (const Case& c : cases) {
        Rec->Clear();
        const TQXGL::TScaledFont f = Engine->FontAtScale(0, c.Scale);
        EXPECT_FLOAT_EQ(f.Magnify, c.Magnify) << c.Scale;
        if (c.Points == 0) {
            EXPECT_EQ(f.Font, base) << c.Scale;
            EXPECT_EQ(Rec->Count("glTexImage2D"), 0) << c.Scale;
            continue;
        }
        ASSERT_NE(f.Font, base) << c.Scale;
        EXPECT_EQ(f.Font->PointSize, c.Points);
        EXPECT_EQ(f.Font->TextureSize, c.TextureSize);
        EXPECT_EQ(f.Font->CellHeight, c.TextureSize / 14);
        EXPECT_NE(f.Font->TextureIndex, base->TextureIndex);
        const std::vector<TGLCall> uploads = Rec->Only("glTexImage2D");
        ASSERT_EQ(uploads.size(), 1u) << c.Scale;
        EXPECT_EQ(uploads[0].Args[3], c.TextureSize); // its width and height
        EXPECT_EQ(uploads[0].Args[4], c.TextureSize);
        // A second use is the same font, not built again.
        Rec->Clear();
        EXPECT_EQ(Engine->FontAtScale(0, c.Scale).Font, f.Font);
        EXPECT_EQ(Rec->Count("glTexImage2D"), 0);
    }
    // Twice the size is twice the line, give or take the hinting of each size.
    const TQXFont& twice = *Engine->FontAtScale(0, 2).Font;
    EXPECT_NEAR(twice.LineHeight, 2 * base->LineHeight, 2);
    EXPECT_NEAR(twice.TextWidth("Population: 10.0/85.7"), 2 * base->TextWidth("Population: 10.0/85.7"), 8);
    // Font 0's own slot is as it was.
    const TTexture& slot = Textures->Items[base->TextureIndex];
    EXPECT_EQ(slot.Name, baseName);
    EXPECT_EQ(slot.GLTexture, baseTexture);
    EXPECT_EQ(slot.Width, 256u);
    Engine->ClearFonts();
    EXPECT_EQ(Engine->FontCount, 0);
}

// A larger size that cannot be built (here the builder has no texture set to put it in) is
// the font itself magnified, without the error that would stop the frames.
TEST_F(GLFont, ALargerSizeThatFailsFallsBackQuietly) {
    ResetGLModuleForTesting();
    Engine->CreateFont("Arial", 9, 256);
    TQXFont* base = Engine->Fonts[0].get();
    ASSERT_EQ(LastErrorText(), "");
    GraphTextures = nullptr;
    const TQXGL::TScaledFont failed = Engine->FontAtScale(0, 2);
    GraphTextures = Textures;
    EXPECT_EQ(failed.Font, base);
    EXPECT_FLOAT_EQ(failed.Magnify, 2.0f);
    EXPECT_EQ(LastErrorText(), "");
    // Not tried again, now that it could be built; another size still is.
    Rec->Clear();
    EXPECT_EQ(Engine->FontAtScale(0, 2).Font, base);
    EXPECT_EQ(Rec->Count("glTexImage2D"), 0);
    EXPECT_NE(Engine->FontAtScale(0, 3).Font, base);
    // Once the attempt is over, errors are recorded again.
    SetError("later");
    EXPECT_EQ(LastErrorText(), "later");
}

TEST_F(GLFont, GlyphQuadSitsInItsCell) {
    F->Draw("A", 0, 0, 0); // code 65: column 1, row 2
    const float texel = 1 / 256.0f;
    auto tc = Rec->Only("glTexCoord2f");
    ASSERT_EQ(tc.size(), 4u);
    EXPECT_FLOAT_EQ(float(tc[0].Args[0]), 16 * texel + texel);
    EXPECT_FLOAT_EQ(float(tc[0].Args[1]), 36 * texel);
    EXPECT_FLOAT_EQ(float(tc[2].Args[0]), 23 * texel + texel);
    EXPECT_FLOAT_EQ(float(tc[2].Args[1]), 53 * texel);
    EXPECT_TRUE(Rec->Has("glVertex2i", {7, 17}));
}

TEST_F(GLFont, DrawAdvancesRoundsAndCuts) {
    struct Case {
        std::string Text;
        int MaxWidth;
        float X, Y;
        P Expect;
    };
    const Case cases[] = {
        {"abc", 20, 0, 0, {{0, 0}, {7, 0}}},             // the third would make 21
        {"ab", 0, 10.5f, 3.5f, {{10, 4}, {17, 4}}},      // half to even
        {"a b\tc", 0, 0, 0, {{0, 0}, {14, 0}, {21, 0}}}, // space advances, tab does not
        {"", 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        Rec->Clear();
        F->Draw(c.Text, c.MaxWidth, c.X, c.Y);
        EXPECT_EQ(Corners(), c.Expect) << c.Text;
        EXPECT_EQ(Rec->Count("glBegin"), 1);
        EXPECT_EQ(Rec->Count("glEnd"), 1);
    }
}

TEST_F(GLFont, CentredTextShiftsByAtMostHalfTheCut) {
    F->CharWidth['x'] = 10;
    F->DrawC("xxxxxxxxxx", 40, 50, 50); // measured 100, cut at 40: shifted by 20
    EXPECT_EQ(Corners().front(), std::make_pair(30, 43));
    Rec->Clear();
    F->DrawCRotate("xx", 0, 5, 6, 2, 3, 45);
    EXPECT_EQ(Rec->Names().front(), "glPushMatrix");
    EXPECT_TRUE(Rec->Has("glRotatef", {45, 0, 0, 1}));
    EXPECT_TRUE(Rec->Has("glScalef", {2, 3, 1}));
    EXPECT_EQ(Corners().front(), std::make_pair(-10, -7));
    EXPECT_EQ(Rec->Names().back(), "glPopMatrix");
    Rec->Clear();
    F->DrawScale("xx", 0, 5, 6, 2, 2);
    EXPECT_EQ(Corners().front(), std::make_pair(0, 0));
}

TEST_F(GLFont, ListScrollsAndClipsEachLine) {
    TTextBounds b{0, 0, 40, 28};
    F->DrawList(b, {"abcdefghijklmnop", "ab"}, 30, 0);
    // Glyphs starting left of the bounds are skipped but advanced over; the one crossing
    // the right edge ends its line only.
    EXPECT_EQ(Corners(), (P{{5, 0}, {12, 0}, {19, 0}, {26, 0}, {33, 0}}));
}

TEST_F(GLFont, ListAndWrapStopAtTheBottom) {
    const std::vector<std::string> lines = {"ab", "cd", "ef"};
    for (auto [height, rows] : {std::pair{28, 2}, std::pair{21, 1}}) {
        TTextBounds b{0, 0, 100, height};
        Rec->Clear();
        F->DrawList(b, lines, 0, 0);
        EXPECT_EQ(int(Corners().size()), 2 * rows) << height;
        Rec->Clear();
        F->DrawWrap(b, lines, 0);
        EXPECT_EQ(int(Corners().size()), 2 * rows) << height;
    }
    TTextBounds b{0, 0, 100, 100};
    Rec->Clear();
    F->DrawList(b, lines, 0, 5);
    EXPECT_EQ(Rec->Names(), (std::vector<std::string>{"glBegin", "glEnd"}));
}

TEST_F(GLFont, WrapBreaksPerCharacter) {
    TTextBounds b{10, 0, 40, 42};
    F->DrawWrap(b, {"abcdefghij"}, 0);
    P expect;
    for (int k = 0; k < 10; ++k)
        expect.emplace_back(10 + 7 * (k % 5), 14 * (k / 5));
    EXPECT_EQ(Corners(), expect);
    Rec->Clear();
    TTextBounds low{10, 0, 40, 21};
    F->DrawWrap(low, {"abcdefghij"}, 0);
    EXPECT_EQ(Corners().size(), 5u);
    EXPECT_EQ(Rec->Names().back(), "glEnd");
}

TEST_F(GLFont, SetFontBindsThroughTheCache) {
    Textures->CurrentTexture = ctNone;
    Engine->SetFont(0);
    Engine->SetFont(0);
    EXPECT_EQ(Rec->Count("glBindTexture"), 1);
}

// A name far longer than any window costs no more than the glyphs that reach the window:
// the walk stops at the first glyph wholly past the edge the text runs towards, and a
// centred one is measured only up to the window's width. 320 x 240 window, glyphs 7 wide.
TEST_F(GLFont, LongTextStopsAtTheWindowEdge) {
    const std::string huge(200'000, 'a'); // kept small enough to record when the walk runs on
    struct Case {
        const char* What;
        std::function<void()> Call;
        size_t Quads;
        int FirstX, FirstY;
    };
    const Case cases[] = {
        // Pens 0, 7, ... 315; the glyph at 322 starts past x = 320.
        {"Draw", [&] { F->Draw(huge, 0, 0, 0); }, 46, 0, 0},
        // Overlay name at (120, 20), scale 2: 100 font pixels reach the window, 15 glyphs.
        {"DrawScale", [&] { F->DrawScale(huge, 0, 120, 20, 2, 2); }, 15, 0, 0},
        // Centred on the middle, measured as 329 wide (the window and a glyph of slack): it
        // starts half of that left of x and runs to the right edge.
        {"DrawC", [&] { F->DrawC(huge, 0, 160, 120); }, 47, -4, 113},
        // Turned to run downwards from the top edge, centred there: the part below the top
        // edge reaches down to y = 240.
        {"DrawCRotate", [&] { F->DrawCRotate(huge, 0, 160, 0, 1, 1, 90); }, 53, -124, -7},
        // A row below the window shows nothing at all.
        {"below", [&] { F->Draw(huge, 0, 0, 300); }, 0, 0, 0},
    };
    // The recorder keeps the matrices as a GL does: pixels with y down, and each call's own
    // translate, scale and rotate on an identity model-view.
    GL.glMatrixMode(GL_PROJECTION);
    GL.glLoadIdentity();
    GL.gluOrtho2D(0, 320, 240, 0);
    GL.glMatrixMode(GL_MODELVIEW);
    for (const Case& c : cases) {
        GL.glLoadIdentity();
        Rec->Clear();
        c.Call();
        const auto corners = Corners();
        EXPECT_EQ(corners.size(), c.Quads) << c.What;
        if (!corners.empty()) {
            EXPECT_EQ(corners.front(), std::make_pair(c.FirstX, c.FirstY)) << c.What;
        }
        EXPECT_EQ(Rec->Count("glGetDoublev"), 2) << c.What; // both matrices, once
    }
}

// Ordinary texts are drawn as they always were: whole, without asking the GL anything, even
// where they run out of the window.
TEST_F(GLFont, OrdinaryTextIsWalkedWholeWithoutQueries) {
    const std::string name(TGLFont::LongText, 'a');
    F->Draw(name, 0, 300, 0);
    EXPECT_EQ(Corners().size(), name.size());
    EXPECT_EQ(Rec->Count("glGetDoublev"), 0);
}
