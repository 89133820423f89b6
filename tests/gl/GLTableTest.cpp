// GLTableTest.cpp -- the run-time GL loader on a real offscreen context.
#include "tests/support/GLTestSupport.h"
#include "tests/support/SystemFacts.h"

TEST(GLTable, LoadsEveryEntryOnTheOffscreenContext) {
    THostWindow w("table", 32, 32);
    TGLControl* c = w.InsertControl(std::make_unique<TGLControl>(w));
    ASSERT_TRUE(c->MakeCurrent());
    std::vector<std::string> missing;
    EXPECT_TRUE(LoadGLTable(&missing));
    EXPECT_TRUE(missing.empty()) << missing.front();
    EXPECT_TRUE(GLTableLoaded());
    ASSERT_NE(GL.glGetString, nullptr);
    EXPECT_NE(GL.glGetString(GL_VERSION), nullptr);
    GLint depth = 0;
    GL.glGetIntegerv(GL_DEPTH_BITS, &depth);
    // The 16 bits the host window asks for; some drivers give more than they are asked.
    if (GLGivesDepthAsked) {
        EXPECT_EQ(depth, 16);
    } else {
        EXPECT_GE(depth, 16);
    }
}
