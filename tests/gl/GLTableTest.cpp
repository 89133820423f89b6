// GLTableTest.cpp -- the run-time GL loader and the recording fake.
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
        EXPECT_TRUE(GLTableInstalled());
    }
    EXPECT_EQ(GL.glBegin, before.glBegin);
    EXPECT_EQ(TGLRecorder::Active(), nullptr);
    EXPECT_FALSE(GLTableInstalled());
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

namespace {
// A camera, a push/pop pair, a model transform and a 2D overlay's projection, as a frame does.
void MatrixWork() {
    GL.glMatrixMode(GL_PROJECTION);
    GL.glLoadIdentity();
    GL.gluPerspective(45, 4.0 / 3, 0.1, 50000);
    GL.glMatrixMode(GL_MODELVIEW);
    GL.glLoadIdentity();
    GL.glTranslatef(0, 0, -30);
    GL.glRotatef(35, 1, 0, 0);
    GL.glRotatef(-120, 0, 1, 0);
    GL.glPushMatrix();
    GL.glScalef(1000, 1000, 1000);
    GL.glRotatef(90, 0, 1, 0);
    GL.glPopMatrix();
    GL.glTranslatef(-50000, 0, -49000);
    GL.glPushMatrix();
    GL.glTranslatef(50100, 0, 48950);
    GL.glRotatef(12.5f, 0, 0, 1);
    GL.glRotatef(270 - 33, 0, 1, 0);
    const GLfloat tilt[16] = {1, 0, 0, 0, 0, 0.8f, 0.6f, 0, 0, -0.6f, 0.8f, 0, 1, 2, 3, 1};
    GL.glMultMatrixf(tilt);
    GL.glMatrixMode(GL_TEXTURE);
    GL.glPushMatrix();
    GL.glTranslatef(0, -0.25f, 0);
    GL.glScalef(0.5f, 0.25f, 1);
    GL.glMatrixMode(GL_PROJECTION);
    GL.glPushMatrix();
    GL.glLoadIdentity();
    GL.gluOrtho2D(0, 640, 480, 0);
    GL.glOrtho(-1, 1, -2, 2, -3, 3);
    GL.glFrustum(-1, 2, -1, 1, 1, 10);
    GL.glMatrixMode(GL_MODELVIEW);
}

std::vector<float> Matrices() {
    std::vector<float> m(48);
    GL.glGetFloatv(GL_MODELVIEW_MATRIX, &m[0]);
    GL.glGetFloatv(GL_PROJECTION_MATRIX, &m[16]);
    GL.glGetFloatv(GL_TEXTURE_MATRIX, &m[32]);
    return m;
}
} // namespace

TEST(GLRecorder, KeepsTheMatricesAsTheRealGLDoes) {
    THostWindow w("matrices", 32, 32);
    TGLControl* c = w.InsertControl(std::make_unique<TGLControl>(w));
    ASSERT_TRUE(c->MakeCurrent());
    ASSERT_TRUE(LoadGLTable());
    MatrixWork();
    const std::vector<float> real = Matrices();
    std::vector<float> recorded;
    {
        TGLRecorder rec;
        MatrixWork();
        recorded = Matrices();
        EXPECT_EQ(rec.Depth(GL_MODELVIEW), 2);
        EXPECT_EQ(rec.Depth(GL_PROJECTION), 2);
        EXPECT_EQ(rec.Depth(GL_TEXTURE), 2);
        GL.glPopMatrix();
        GL.glPopMatrix(); // one too many: the last matrix stays, as on a GL
        EXPECT_EQ(rec.Depth(GL_MODELVIEW), 1);
        GL.glViewport(3, 4, 50, 60);
        GLint view[4] = {};
        GL.glGetIntegerv(GL_VIEWPORT, view);
        EXPECT_EQ(std::vector<GLint>(view, view + 4), (std::vector<GLint>{3, 4, 50, 60}));
    }
    ASSERT_EQ(real.size(), recorded.size());
    for (size_t i = 0; i < real.size(); ++i)
        EXPECT_NEAR(recorded[i], real[i], 1e-6 * (1 + std::fabs(real[i]))) << "element " << i;
}
