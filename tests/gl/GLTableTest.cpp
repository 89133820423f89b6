// GLTableTest.cpp -- the run-time GL loader and the recording fake.
#include "tests/gl/GLTestSupport.h"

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
    EXPECT_EQ(depth, 16);
}

TEST(GLRecorder, RecordsCallsWithArgumentsAndRestoresTheTable) {
    TGLTable before = GL;
    {
        TGLRecorder rec;
        const GLfloat c[4] = {0.25f, 0.5f, 0.75f, 1};
        GL.glBegin(GL_QUADS);
        GL.glColor4fv(c);
        GL.glLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, c);
        GL.glEnd();
        GLuint names[2];
        GL.glGenTextures(2, names);
        EXPECT_EQ(names[0], 1u);
        EXPECT_EQ(names[1], 2u);
        EXPECT_EQ(rec.Names(),
                  (std::vector<std::string>{"glBegin", "glColor4fv", "glLightfv", "glEnd", "glGenTextures"}));
        EXPECT_TRUE(rec.Has("glBegin", {GL_QUADS}));
        EXPECT_TRUE(rec.Has("glColor4fv", {0.25, 0.5, 0.75, 1}));
        EXPECT_TRUE(rec.Has("glLightfv", {GL_LIGHT1, GL_SPOT_DIRECTION, 0.25, 0.5, 0.75}));
        GL.glEnable(GL_BLEND);
        EXPECT_TRUE(GL.glIsEnabled(GL_BLEND));
        EXPECT_EQ(rec.Count("glEnable"), 1);
    }
    EXPECT_EQ(GL.glBegin, before.glBegin);
    EXPECT_EQ(TGLRecorder::Active(), nullptr);
}

TEST(GLRecorder, UnProjectInvertsProject) {
    TGLRecorder rec;
    const GLdouble model[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, -10, 1};
    const GLdouble proj[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, -1.2, -1, 0, 0, -2.2, 0};
    const GLint view[4] = {0, 0, 200, 100};
    GLdouble wx, wy, wz, x, y, z;
    ASSERT_TRUE(GL.gluProject(3, -1, 2, model, proj, view, &wx, &wy, &wz));
    ASSERT_TRUE(GL.gluUnProject(wx, wy, wz, model, proj, view, &x, &y, &z));
    EXPECT_NEAR(x, 3, 1e-9);
    EXPECT_NEAR(y, -1, 1e-9);
    EXPECT_NEAR(z, 2, 1e-9);
}
