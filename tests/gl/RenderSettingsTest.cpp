// RenderSettingsTest.cpp -- the render-state stack issues GL calls only on real changes.
#include "tests/support/GLTestSupport.h"

// Checks a stack of render flags against a recorder of GL calls. A setter that changes nothing and
// a pop that finds equal values must issue no call, while a real change must issue the right one.
// The tests make their setup calls, clear the record where those would get in the way, and judge
// what the next step adds.
class RenderSettings : public ::testing::Test {
  protected:
    TGLRecorder Rec;
    TRenderSettings RS;
};

TEST_F(RenderSettings, RedundantChangesIssueNoCalls) {
    RS.SetAddBlend(false);
    RS.SetSubBlend(false);
    RS.SetCullBack(false);
    RS.SetCullFront(false);
    RS.SetDepthTest(false);
    RS.SetLighting(false);
    // The Clear below wipes whatever this call issues, so the record holds only what repeating the
    // same value does.
    RS.SetDepthTest(true);
    Rec.Clear();
    RS.SetDepthTest(true);
    EXPECT_TRUE(Rec.Calls.empty()) << Rec.Trace();
}

TEST_F(RenderSettings, PopReappliesOnlyWhatDiffers) {
    RS.SetDepthTest(true);
    RS.SetCullBack(true);
    Rec.Clear();
    ASSERT_TRUE(RS.Push());
    ASSERT_TRUE(RS.Pop());
    EXPECT_TRUE(Rec.Calls.empty()) << Rec.Trace();

    RS.Push();
    RS.SetDepthTest(false);
    RS.SetLighting(true);
    Rec.Clear();
    RS.Pop();
    // Depth test went off and lighting went on since the push, so the pop issues one enable and
    // one disable, in that order. Back culling did not change and adds nothing.
    EXPECT_EQ(Rec.Names(), (std::vector<std::string>{"glEnable", "glDisable"}));
    EXPECT_TRUE(Rec.Has("glEnable", {GL_DEPTH_TEST}));
    EXPECT_TRUE(Rec.Has("glDisable", {GL_LIGHTING}));
    EXPECT_EQ(RS.Level, 0);
    EXPECT_TRUE(RS.DepthTest());
}

TEST_F(RenderSettings, BlendingSwitchesExcludeEachOther) {
    RS.SetSubBlend(true);
    EXPECT_TRUE(Rec.Has("glBlendEquation", {GL_FUNC_REVERSE_SUBTRACT}));
    EXPECT_TRUE(Rec.Has("glBlendFunc", {GL_SRC_ALPHA, GL_ONE}));
    Rec.Clear();
    // The subtract equation must be replaced as well; the blend factors are the same for both
    // modes.
    RS.SetAddBlend(true);
    EXPECT_FALSE(RS.SubBlend());
    EXPECT_TRUE(Rec.Has("glBlendEquation", {GL_FUNC_ADD}));
    EXPECT_TRUE(Rec.Has("glBlendFunc", {GL_SRC_ALPHA, GL_ONE}));
    Rec.Clear();
    RS.SetAddBlend(false);
    EXPECT_TRUE(Rec.Has("glBlendFunc", {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
}

TEST_F(RenderSettings, CullFlagsPickTheFace) {
    RS.SetCullBack(true);
    EXPECT_TRUE(Rec.Has("glCullFace", {GL_BACK}));
    RS.SetCullFront(true);
    EXPECT_TRUE(Rec.Has("glCullFace", {GL_FRONT_AND_BACK}));
    RS.SetCullBack(false);
    EXPECT_TRUE(Rec.Has("glCullFace", {GL_FRONT}));
    Rec.Clear();
    RS.SetCullFront(false);
    EXPECT_EQ(Rec.Trace(), "glDisable(2884)\n");
}

TEST_F(RenderSettings, StackHoldsEightLevels) {
    // Seven pushes take Level from 0 to 7, the last of eight levels. The eighth is refused and
    // leaves Level as it is.
    for (int i = 1; i < 8; ++i)
        EXPECT_TRUE(RS.Push());
    EXPECT_FALSE(RS.Push());
    EXPECT_EQ(RS.Level, 7);
    for (int i = 1; i < 8; ++i)
        EXPECT_TRUE(RS.Pop());
    EXPECT_FALSE(RS.Pop());
    EXPECT_EQ(RS.Level, 0);
}
