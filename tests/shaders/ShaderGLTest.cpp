// ShaderGLTest.cpp -- the shader layer against the driver's own GL 1.x: the same drawing on a
// compatibility context and through the layer on 3.3 core and ES 3.0 contexts, compared pixel
// by pixel (the legacy texture formats too); the same answers to queries; matrices and GLU
// arithmetic as the recording GL has them; unserved calls, failed installs and programs that do
// not build reported; a steady frame that allocates nothing.
#include "engine/gl/shaders/ShaderGL.h"

#include "engine/gl/recorder/GLRecorder.h"
#include "engine/gl/shaders/ShaderPrograms.h"
#include "engine/types/qxTypes.h"
#include "tests/support/CountingNew.h"
#include "tools/pngwriter/PNGWriter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int W = 256, H = 192;

enum class TProfile { Compatibility, Core, ES };

const char* Name(TProfile p) {
    return p == TProfile::Core ? "core" : p == TProfile::ES ? "es" : "gl1";
}

// An offscreen window with a context of one profile, current while it lives.
class TContext {
  public:
    explicit TContext(TProfile profile) {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        if (profile == TProfile::Core) {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        } else if (profile == TProfile::ES) {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        }
        Window = SDL_CreateWindow("shader layer test", 0, 0, W, H, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (Window) Context = SDL_GL_CreateContext(Window);
        if (!Context) {
            Problem = std::string("no ") + Name(profile) + " context: " + SDL_GetError();
            return;
        }
        SDL_GL_MakeCurrent(Window, Context);
        if (profile == TProfile::Compatibility) {
            LoadGLTable();
            Table = GL;
        } else {
            std::string problem;
            Installed = InstallShaderGL(Table, &problem);
            Problem = problem;
        }
    }
    ~TContext() {
        if (Installed) RemoveShaderGL();
        if (Context) SDL_GL_DeleteContext(Context);
        if (Window) SDL_DestroyWindow(Window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    TContext(const TContext&) = delete;
    TContext& operator=(const TContext&) = delete;

    bool Ready() const { return Context && (Installed || Table.glBegin); }
    // GL ES contexts are had where the system's GL offers them (Mesa does; Windows' does not).
    bool Unavailable(TProfile profile) const { return profile == TProfile::ES && !Context; }

    // RGB rows of the back buffer, top row first.
    std::vector<uint8_t> Read() const {
        Table.glFinish();
        Table.glPixelStorei(GL_PACK_ALIGNMENT, 1);
        std::vector<uint8_t> rgb(size_t(W) * H * 3), row(size_t(W) * 3);
        Table.glReadPixels(0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        for (int y = 0; y < H / 2; ++y) {
            uint8_t* a = &rgb[size_t(y) * W * 3];
            uint8_t* b = &rgb[size_t(H - 1 - y) * W * 3];
            std::memcpy(row.data(), a, row.size());
            std::memcpy(a, b, row.size());
            std::memcpy(b, row.data(), row.size());
        }
        return rgb;
    }

    SDL_Window* Window = nullptr;
    SDL_GLContext Context = nullptr;
    TGLTable Table;
    bool Installed = false;
    std::string Problem;
};

// The textures and lists of the test drawing, made once per context.
struct TSceneObjects {
    std::array<GLuint, 4> Textures{}; // mipmapped RGB checker, RGBA with holes, 3D, a copy
    GLuint Lists = 0;            // glyph-like lists 0..2, 3 calls 0 and 1, 4 a fan, 5 and 6 colourless shapes
    std::vector<uint8_t> Pixels; // 24 x 10 RGB for glDrawPixels
};

TSceneObjects MakeObjects(const TGLTable& g) {
    TSceneObjects o;
    g.glGenTextures(4, o.Textures.data());
    std::vector<uint8_t> checker(16 * 16 * 3), holes(8 * 8 * 4), volume(4 * 4 * 4 * 3);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool on = ((x / 4) + (y / 4)) % 2 == 0;
            uint8_t* p = &checker[size_t(y * 16 + x) * 3];
            p[0] = on ? 230 : 40;
            p[1] = on ? 200 : 90;
            p[2] = on ? 80 : 160;
        }
    for (int i = 0; i < 64; ++i) {
        uint8_t* p = &holes[size_t(i) * 4];
        p[0] = uint8_t(i * 4);
        p[1] = 255;
        p[2] = uint8_t(255 - i * 4);
        p[3] = (i % 3 == 0) ? 0 : 200;
    }
    for (size_t i = 0; i < volume.size(); ++i)
        volume[i] = uint8_t((i * 37) % 256);
    g.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    g.glBindTexture(GL_TEXTURE_2D, o.Textures[0]);
    g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    g.gluBuild2DMipmaps(GL_TEXTURE_2D, 3, 16, 16, GL_RGB, GL_UNSIGNED_BYTE, checker.data());
    g.glBindTexture(GL_TEXTURE_2D, o.Textures[1]);
    g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    g.glTexImage2D(GL_TEXTURE_2D, 0, 4, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, holes.data());
    g.glBindTexture(GL_TEXTURE_3D, o.Textures[2]);
    g.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    g.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    g.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    g.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    g.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_REPEAT);
    g.glTexImage3D(GL_TEXTURE_3D, 0, 3, 4, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, volume.data());

    o.Pixels.resize(24 * 10 * 3);
    for (size_t i = 0; i < o.Pixels.size(); ++i)
        o.Pixels[i] = uint8_t((i * 11) % 256);
    o.Lists = g.glGenLists(7);
    const float colors[3][3] = {{1, 0.3F, 0.2F}, {0.2F, 1, 0.4F}, {0.4F, 0.5F, 1}};
    for (GLuint i = 0; i < 3; ++i) {
        g.glNewList(o.Lists + i, GL_COMPILE);
        g.glColor3fv(colors[i]);
        g.glBegin(GL_QUADS);
        g.glVertex2f(0, 0);
        g.glVertex2f(8, 0);
        g.glVertex2f(8, float(6 + i * 3));
        g.glVertex2f(0, float(6 + i * 3));
        g.glEnd();
        g.glTranslatef(11, 0, 0);
        g.glEndList();
    }
    g.glNewList(o.Lists + 3, GL_COMPILE);
    g.glCallList(o.Lists);
    g.glCallList(o.Lists + 1);
    g.glEndList();
    g.glNewList(o.Lists + 4, GL_COMPILE);
    g.glBegin(GL_TRIANGLE_FAN);
    g.glColor3f(1, 1, 1);
    g.glVertex2f(0, 0);
    for (int i = 0; i <= 6; ++i) {
        g.glColor3f(float(i) / 6, 0.5F, 1 - float(i) / 6);
        g.glVertex2f(20 * std::cos(float(i) * 0.5F), 20 * std::sin(float(i) * 0.5F));
    }
    g.glEnd();
    g.glEndList();
    // Shapes that take the colour of the moment they run: immediate mode and client arrays.
    g.glNewList(o.Lists + 5, GL_COMPILE);
    g.glBegin(GL_QUADS);
    g.glVertex2f(0, 0);
    g.glVertex2f(10, 0);
    g.glVertex2f(10, 10);
    g.glVertex2f(0, 10);
    g.glEnd();
    g.glEndList();
    static const float triangles[] = {0, 0, 0, 12, 0, 0, 6, 10, 0, 12, 0, 0, 18, 10, 0, 6, 10, 0};
    static const GLuint order[] = {0, 1, 2, 3, 4, 5};
    g.glEnableClientState(GL_VERTEX_ARRAY);
    g.glVertexPointer(3, GL_FLOAT, 0, triangles);
    g.glNewList(o.Lists + 6, GL_COMPILE_AND_EXECUTE);
    g.glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, order);
    g.glEndList();
    g.glDisableClientState(GL_VERTEX_ARRAY);
    return o;
}

// A ball of latitude-longitude triangles, for client arrays and per-vertex lighting.
struct TBall {
    std::vector<float> Positions, Normals, TexCoords;
    std::vector<GLushort> Indices;
    TBall() {
        const int rings = 10, segments = 16;
        for (int r = 0; r <= rings; ++r)
            for (int s = 0; s <= segments; ++s) {
                const float th = float(r) / rings * 3.14159265F, ph = float(s) / segments * 6.2831853F;
                const float n[3] = {std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
                for (float c : n) {
                    Positions.push_back(c);
                    Normals.push_back(c * 2); // unnormalised on purpose: GL_NORMALIZE fixes it
                }
                TexCoords.push_back(float(s) / segments * 2);
                TexCoords.push_back(float(r) / rings);
            }
        for (int r = 0; r < rings; ++r)
            for (int s = 0; s < segments; ++s) {
                const auto a = GLushort(r * (segments + 1) + s), b = GLushort(a + segments + 1);
                for (GLushort i : {a, b, GLushort(a + 1), GLushort(a + 1), b, GLushort(b + 1)})
                    Indices.push_back(i);
            }
    }
};

void Lit3D(const TGLTable& g, const TSceneObjects& o, const TBall& ball) {
    g.glMatrixMode(GL_PROJECTION);
    g.glLoadIdentity();
    g.gluPerspective(50, double(W) / H, 1, 50);
    g.glMatrixMode(GL_MODELVIEW);
    g.glLoadIdentity();
    g.gluLookAt(0, 1, 6, 0, 0, 0, 0, 1, 0);
    g.glEnable(GL_DEPTH_TEST);
    g.glDepthFunc(GL_LEQUAL);
    g.glEnable(GL_CULL_FACE);
    g.glCullFace(GL_BACK);
    const float p0[] = {3, 4, 5, 1}, d0[] = {1, 0.9F, 0.8F, 1}, s0[] = {1, 1, 1, 1};
    const float p1[] = {-1, 0.5F, 1, 0}, d1[] = {0.3F, 0.3F, 0.7F, 1}, amb[] = {0.15F, 0.15F, 0.15F, 1};
    const float spec[] = {0.7F, 0.7F, 0.7F, 1};
    g.glLightfv(GL_LIGHT0, GL_POSITION, p0);
    g.glLightfv(GL_LIGHT0, GL_DIFFUSE, d0);
    g.glLightfv(GL_LIGHT0, GL_SPECULAR, s0);
    g.glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0.05F);
    g.glLightfv(GL_LIGHT1, GL_POSITION, p1);
    g.glLightfv(GL_LIGHT1, GL_DIFFUSE, d1);
    g.glLightModelfv(GL_LIGHT_MODEL_AMBIENT, amb);
    g.glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    g.glEnable(GL_LIGHTING);
    g.glEnable(GL_LIGHT0);
    g.glEnable(GL_LIGHT1);
    g.glEnable(GL_COLOR_MATERIAL);
    g.glEnable(GL_NORMALIZE);
    g.glMaterialfv(GL_FRONT, GL_SPECULAR, spec);
    g.glMaterialf(GL_FRONT, GL_SHININESS, 24);

    // the ball: client arrays, 16-bit indices, lit and textured
    g.glEnable(GL_TEXTURE_2D);
    g.glBindTexture(GL_TEXTURE_2D, o.Textures[0]);
    g.glColor3f(0.9F, 0.8F, 0.7F);
    g.glEnableClientState(GL_VERTEX_ARRAY);
    g.glEnableClientState(GL_NORMAL_ARRAY);
    g.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    g.glVertexPointer(3, GL_FLOAT, 0, ball.Positions.data());
    g.glNormalPointer(GL_FLOAT, 0, ball.Normals.data());
    g.glTexCoordPointer(2, GL_FLOAT, 0, ball.TexCoords.data());
    g.glPushMatrix();
    g.glTranslatef(-1.2F, 0.2F, 0);
    g.glRotatef(30, 0.3F, 1, 0.2F);
    g.glScalef(1.1F, 1.1F, 1.1F);
    g.glDrawElements(GL_TRIANGLES, GLsizei(ball.Indices.size()), GL_UNSIGNED_SHORT, ball.Indices.data());
    g.glPopMatrix();
    g.glDisableClientState(GL_VERTEX_ARRAY);
    g.glDisableClientState(GL_NORMAL_ARRAY);
    g.glDisableClientState(GL_TEXTURE_COORD_ARRAY);

    // a lit floor of quad strips, immediate mode, under a spot light seen from close by, in fog
    g.glDisable(GL_TEXTURE_2D);
    const float p2[] = {1.5F, 1.5F, 1, 1}, d2[] = {1, 0.4F, 0.4F, 1}, s2[] = {0.3F, -1, -0.2F};
    g.glLightfv(GL_LIGHT2, GL_POSITION, p2);
    g.glLightfv(GL_LIGHT2, GL_DIFFUSE, d2);
    g.glLightfv(GL_LIGHT2, GL_SPOT_DIRECTION, s2);
    g.glLightf(GL_LIGHT2, GL_SPOT_CUTOFF, 35);
    g.glLightf(GL_LIGHT2, GL_SPOT_EXPONENT, 6);
    g.glLightf(GL_LIGHT2, GL_QUADRATIC_ATTENUATION, 0.1F);
    g.glEnable(GL_LIGHT2);
    g.glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    const float fog[] = {0.3F, 0.3F, 0.35F, 1};
    g.glFogi(GL_FOG_MODE, GL_LINEAR);
    g.glFogf(GL_FOG_START, 4);
    g.glFogf(GL_FOG_END, 11);
    g.glFogfv(GL_FOG_COLOR, fog);
    g.glEnable(GL_FOG);
    g.glColor3f(0.4F, 0.7F, 0.5F);
    for (int z = -3; z < 3; ++z) {
        g.glBegin(GL_QUAD_STRIP);
        g.glNormal3f(0, 1, 0);
        for (int x = -4; x <= 4; ++x) {
            g.glVertex3f(float(x), -1, float(z + 1));
            g.glVertex3f(float(x), -1, float(z));
        }
        g.glEnd();
    }
    g.glDisable(GL_FOG);
    g.glDisable(GL_LIGHT2);
    g.glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_FALSE);

    // a two-sided lit fan seen from both sides, its back with a material of its own
    const float backDiffuse[] = {0.9F, 0.2F, 0.6F, 1};
    g.glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    g.glColorMaterial(GL_FRONT, GL_DIFFUSE);
    g.glMaterialfv(GL_BACK, GL_DIFFUSE, backDiffuse);
    g.glDisable(GL_CULL_FACE);
    g.glColor3f(0.3F, 0.8F, 0.9F);
    for (const float side : {-1.0F, 1.0F}) {
        g.glPushMatrix();
        g.glTranslatef(2.4F, -0.2F + side * 0.1F, -1);
        g.glRotatef(side * 60, 0, 1, 0);
        g.glBegin(GL_TRIANGLE_FAN);
        g.glNormal3f(0, 0, 1);
        g.glVertex3f(0, 0, 0);
        for (int i = 0; i <= 5; ++i)
            g.glVertex3f(0.6F * std::cos(float(i) * 1.2F), 0.6F * std::sin(float(i) * 1.2F), 0);
        g.glEnd();
        g.glPopMatrix();
    }
    g.glEnable(GL_CULL_FACE);
    g.glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    g.glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    g.glDisable(GL_LIGHTING);

    // alpha-tested, blended sprite
    g.glEnable(GL_TEXTURE_2D);
    g.glBindTexture(GL_TEXTURE_2D, o.Textures[1]);
    g.glEnable(GL_ALPHA_TEST);
    g.glAlphaFunc(GL_GREATER, 0.05F);
    g.glEnable(GL_BLEND);
    g.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    g.glColor4f(1, 1, 1, 0.9F);
    g.glBegin(GL_QUADS);
    g.glTexCoord2f(0, 0);
    g.glVertex3f(0.4F, -0.6F, 0.5F);
    g.glTexCoord2f(1, 0);
    g.glVertex3f(2.2F, -0.6F, 0.5F);
    g.glTexCoord2f(1, 1);
    g.glVertex3f(2.2F, 1.2F, 0.5F);
    g.glTexCoord2f(0, 1);
    g.glVertex3f(0.4F, 1.2F, 0.5F);
    g.glEnd();
    g.glDisable(GL_ALPHA_TEST);
    g.glDisable(GL_BLEND);
    g.glDisable(GL_TEXTURE_2D);

    // a 3D-textured polygon
    g.glEnable(GL_TEXTURE_3D);
    g.glBindTexture(GL_TEXTURE_3D, o.Textures[2]);
    g.glColor3f(1, 1, 1);
    g.glBegin(GL_POLYGON);
    const float corners[5][2] = {{-2.6F, 1.2F}, {-1.6F, 1.0F}, {-1.4F, 1.9F}, {-2.1F, 2.4F}, {-2.8F, 1.9F}};
    for (const auto& c : corners) {
        g.glTexCoord3f(c[0] * 0.7F, c[1] * 0.6F, 0.3F);
        g.glVertex3f(c[0], c[1], 0);
    }
    g.glEnd();
    g.glDisable(GL_TEXTURE_3D);
    g.glDisable(GL_CULL_FACE);
    g.glDisable(GL_DEPTH_TEST);
}

// Every texture environment mode on each of textures, in a row of small quads from (4, y).
void EnvRow(const TGLTable& g, std::initializer_list<GLuint> textures, int y) {
    const float envColor[] = {0.2F, 0.9F, 0.3F, 1};
    g.glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, envColor);
    g.glEnable(GL_TEXTURE_2D);
    g.glColor4f(0.8F, 0.5F, 0.9F, 0.7F);
    int x = 4;
    for (const GLuint texture : textures)
        for (const GLint mode : {GL_MODULATE, GL_REPLACE, GL_DECAL, GL_BLEND, GL_ADD}) {
            g.glBindTexture(GL_TEXTURE_2D, texture);
            g.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
            g.glBegin(GL_QUADS);
            g.glTexCoord2f(0, 0);
            g.glVertex2i(x, y);
            g.glTexCoord2f(1, 0);
            g.glVertex2i(x + 14, y);
            g.glTexCoord2f(1, 1);
            g.glVertex2i(x + 14, y + 14);
            g.glTexCoord2f(0, 1);
            g.glVertex2i(x, y + 14);
            g.glEnd();
            x += 16;
        }
    g.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

// The texture environment modes on an RGB and an RGBA texture, a copied texture and a patch.
void EnvModes(const TGLTable& g, const TSceneObjects& o) {
    EnvRow(g, {o.Textures[0], o.Textures[1]}, 100);
    // a corner of the 3D picture copied into a texture, and part of a texture replaced
    g.glBindTexture(GL_TEXTURE_2D, o.Textures[2 + 1]);
    g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    g.glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 40, 60, 32, 32, 0);
    const std::array<uint8_t, 4 * 4 * 3> patch = {
        255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0,
        255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
    g.glTexSubImage2D(GL_TEXTURE_2D, 0, 4, 4, 4, 4, GL_RGB, GL_UNSIGNED_BYTE, patch.data());
    g.glColor3f(1, 1, 1);
    g.glBegin(GL_QUADS);
    g.glTexCoord2f(0, 1);
    g.glVertex2i(200, 80);
    g.glTexCoord2f(1, 1);
    g.glVertex2i(248, 80);
    g.glTexCoord2f(1, 0);
    g.glVertex2i(248, 128);
    g.glTexCoord2f(0, 0);
    g.glVertex2i(200, 128);
    g.glEnd();
    // the checker scrolled and stretched by the texture matrix, which is then set back
    g.glMatrixMode(GL_TEXTURE);
    g.glTranslatef(0.25F, 0.5F, 0);
    g.glScalef(2, 1.5F, 1);
    g.glMatrixMode(GL_MODELVIEW);
    g.glBindTexture(GL_TEXTURE_2D, o.Textures[0]);
    g.glBegin(GL_QUADS);
    g.glTexCoord2f(0, 0);
    g.glVertex2i(205, 2);
    g.glTexCoord2f(1, 0);
    g.glVertex2i(245, 2);
    g.glTexCoord2f(1, 1);
    g.glVertex2i(245, 26);
    g.glTexCoord2f(0, 1);
    g.glVertex2i(205, 26);
    g.glEnd();
    g.glMatrixMode(GL_TEXTURE);
    g.glLoadIdentity();
    g.glMatrixMode(GL_MODELVIEW);
    g.glDisable(GL_TEXTURE_2D);
}

void Overlay2D(const TGLTable& g, const TSceneObjects& o) {
    g.glMatrixMode(GL_PROJECTION);
    g.glLoadIdentity();
    g.gluOrtho2D(0, W, H, 0);
    g.glMatrixMode(GL_MODELVIEW);
    g.glLoadIdentity();
    // "text": lists through glCallLists and glListBase, one of them nested
    g.glPushMatrix();
    g.glTranslatef(8, 8, 0);
    g.glListBase(o.Lists);
    const GLubyte text[] = {0, 1, 2, 3, 2, 0};
    g.glCallLists(6, GL_UNSIGNED_BYTE, text);
    g.glPopMatrix();
    g.glPushMatrix();
    g.glTranslatef(200, 40, 0);
    g.glCallList(o.Lists + 4);
    g.glPopMatrix();
    for (int i = 0; i < 2; ++i) {
        g.glColor3f(i ? 0.2F : 1.0F, 0.6F, i ? 1.0F : 0.1F);
        g.glPushMatrix();
        g.glTranslatef(90 + float(i) * 24, 60, 0);
        g.glCallList(o.Lists + 5);
        g.glTranslatef(0, 14, 0);
        g.glCallList(o.Lists + 6);
        g.glPopMatrix();
    }
    // wide and thin lines
    g.glLineWidth(3);
    g.glColor3f(1, 0.9F, 0.2F);
    g.glBegin(GL_LINES);
    g.glVertex2f(10, 170);
    g.glVertex2f(120, 160);
    g.glVertex2f(140, 120);
    g.glVertex2f(150, 185);
    g.glEnd();
    g.glLineWidth(1.6F); // two pixels, as a whole number
    g.glBegin(GL_LINE_STRIP);
    g.glVertex2f(20, 150);
    g.glVertex2f(60, 140);
    g.glVertex2f(70, 120);
    g.glEnd();
    g.glLineWidth(1);
    g.glBegin(GL_LINE_LOOP);
    g.glColor3f(0.2F, 1, 1);
    g.glVertex2i(170, 130);
    g.glVertex2i(240, 130);
    g.glColor3f(1, 0.2F, 1);
    g.glVertex2i(240, 180);
    g.glVertex2i(170, 180);
    g.glEnd();
    // points from colour and vertex arrays
    static const float points[] = {180, 140, 0, 190, 150, 0, 200, 160, 0, 210, 170, 0, 220, 140, 0};
    static const float colors[] = {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1};
    g.glPointSize(2.6F); // three pixels, as a whole number
    g.glEnableClientState(GL_VERTEX_ARRAY);
    g.glEnableClientState(GL_COLOR_ARRAY);
    g.glVertexPointer(3, GL_FLOAT, 0, points);
    g.glColorPointer(4, GL_FLOAT, 0, colors);
    g.glDrawArrays(GL_POINTS, 0, 5);
    g.glDisableClientState(GL_VERTEX_ARRAY);
    g.glDisableClientState(GL_COLOR_ARRAY);
    g.glPointSize(1);
    EnvModes(g, o);
    // a strip with byte colours and a rectangle; a flat strip, quad and polygon beside them
    for (const GLenum shade : {GL_SMOOTH, GL_FLAT}) {
        g.glShadeModel(shade);
        g.glPushMatrix();
        g.glTranslatef(0, shade == GL_FLAT ? 40 : 0, 0);
        for (const GLenum mode : {GL_QUADS, GL_POLYGON}) {
            g.glBegin(mode);
            const float corners[4][2] = {{0, 0}, {14, 0}, {14, 14}, {0, 14}};
            for (int i = 0; i < 4; ++i) {
                g.glColor3f(i == 0 ? 1.0F : 0.0F, i == 1 || i == 3 ? 1.0F : 0.0F, i >= 2 ? 1.0F : 0.0F);
                g.glVertex2f(160 + (mode == GL_POLYGON ? 18 : 0) + corners[i][0], 20 + corners[i][1]);
            }
            g.glEnd();
        }
        g.glPopMatrix();
    }
    g.glShadeModel(GL_FLAT);
    g.glBegin(GL_TRIANGLE_STRIP);
    const GLubyte strip[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    for (int i = 0; i < 4; ++i) {
        g.glColor4ubv(strip[i]);
        g.glVertex2f(90 + float(i % 2) * 30, i < 2 ? 20 : 45);
    }
    g.glEnd();
    g.glShadeModel(GL_SMOOTH);
    g.glColor3f(0.6F, 0.3F, 0.1F);
    g.glRectf(130, 20, 150, 45);
    // pixels under everything turned off by an attribute push
    g.glPushAttrib(GL_ALL_ATTRIB_BITS);
    g.glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    g.glDisable(GL_BLEND);
    g.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    g.glRasterPos2f(160, 70);
    g.glDrawPixels(24, 10, GL_RGB, GL_UNSIGNED_BYTE, o.Pixels.data());
    g.glPopClientAttrib();
    g.glPopAttrib();
}

// A quad over the middle of the viewport, in immediate mode with the current attributes.
void CentredQuad(const TGLTable& g) {
    g.glBegin(GL_QUADS);
    g.glVertex2f(-0.5F, -0.5F);
    g.glVertex2f(0.5F, -0.5F);
    g.glVertex2f(0.5F, 0.5F);
    g.glVertex2f(-0.5F, 0.5F);
    g.glEnd();
}

void DrawFrame(const TGLTable& g, const TSceneObjects& o, const TBall& ball) {
    g.glViewport(0, 0, W, H);
    g.glClearColor(0.08F, 0.08F, 0.16F, 1);
    g.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Lit3D(g, o, ball);
    Overlay2D(g, o);
}

// The share of pixels whose channels differ by more than tolerance.
double Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance, int* largest) {
    size_t count = 0;
    *largest = 0;
    for (size_t i = 0; i < a.size(); i += 3) {
        int d = 0;
        for (size_t k = 0; k < 3; ++k)
            d = std::max(d, std::abs(int(a[i + k]) - int(b[i + k])));
        *largest = std::max(*largest, d);
        if (d > tolerance) ++count;
    }
    return double(count) * 3 / double(a.size());
}

std::vector<uint8_t> Draw(TProfile profile, std::string* problem = nullptr, bool* unavailable = nullptr) {
    TContext c(profile);
    if (unavailable) *unavailable = c.Unavailable(profile);
    if (!c.Ready()) {
        if (problem) *problem = c.Problem;
        return {};
    }
    const TBall ball;
    const TSceneObjects o = MakeObjects(c.Table);
    DrawFrame(c.Table, o, ball);
    EXPECT_EQ(c.Table.glGetError(), GLenum(GL_NO_ERROR)) << Name(profile);
    std::vector<uint8_t> rgb = c.Read();
    std::filesystem::create_directories(VELMORA_TEST_PICTURES);
    WritePNG(std::string(VELMORA_TEST_PICTURES) + "/shader-layer-" + Name(profile) + ".png", W, H, rgb);
    return rgb;
}

class ShaderGLPictures : public ::testing::TestWithParam<TProfile> {};

TEST_P(ShaderGLPictures, SceneMatchesTheFixedPipeline) {
    std::string problem;
    const std::vector<uint8_t> reference = Draw(TProfile::Compatibility, &problem);
    ASSERT_FALSE(reference.empty()) << problem;
    bool unavailable = false;
    const std::vector<uint8_t> layer = Draw(GetParam(), &problem, &unavailable);
    if (unavailable) GTEST_SKIP() << problem;
    ASSERT_FALSE(layer.empty()) << problem;
    int largest = 0;
    const double share = Differing(reference, layer, 16, &largest);
    EXPECT_LE(share, 0.005) << "largest difference " << largest;
    // Nothing is left black or blank: the drawing has many colours on both paths.
    EXPECT_GT(Differing(layer, std::vector<uint8_t>(layer.size(), 0), 40, &largest), 0.3);
}

// Textures of the legacy formats a core context keeps in fewer channels (luminance, luminance
// and alpha, alpha, intensity) and an RGB one given RGBA bytes, a row of every texture
// environment mode each, blended over the background so that their alpha shows.
std::vector<uint8_t> DrawLegacyFormats(TProfile profile, std::string* problem, bool* unavailable) {
    TContext c(profile);
    *unavailable = c.Unavailable(profile);
    if (!c.Ready()) {
        *problem = c.Problem;
        return {};
    }
    const TGLTable& g = c.Table;
    struct TFormat {
        GLint Internal;
        GLenum Format;
        std::vector<uint8_t> Texels; // 2 x 2
    };
    const TFormat formats[] = {
        {1, GL_LUMINANCE, {40, 200, 120, 250}},
        {2, GL_LUMINANCE_ALPHA, {40, 255, 200, 100, 120, 0, 250, 180}},
        {GL_ALPHA, GL_ALPHA, {255, 100, 0, 180}},
        {GL_INTENSITY, GL_LUMINANCE, {40, 200, 120, 250}},
        {3, GL_RGBA, {230, 40, 80, 0, 20, 200, 90, 100, 70, 60, 220, 255, 250, 250, 30, 10}},
    };
    std::array<GLuint, std::size(formats)> names{};
    g.glGenTextures(GLsizei(names.size()), names.data());
    g.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (size_t i = 0; i < names.size(); ++i) {
        g.glBindTexture(GL_TEXTURE_2D, names[i]);
        g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        g.glTexImage2D(GL_TEXTURE_2D, 0, formats[i].Internal, 2, 2, 0, formats[i].Format, GL_UNSIGNED_BYTE,
                       formats[i].Texels.data());
    }
    g.glViewport(0, 0, W, H);
    g.glClearColor(0.1F, 0.3F, 0.2F, 1);
    g.glClear(GL_COLOR_BUFFER_BIT);
    g.glMatrixMode(GL_PROJECTION);
    g.glLoadIdentity();
    g.gluOrtho2D(0, W, H, 0);
    g.glMatrixMode(GL_MODELVIEW);
    g.glLoadIdentity();
    g.glEnable(GL_BLEND);
    g.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (size_t i = 0; i < names.size(); ++i)
        EnvRow(g, {names[i]}, 4 + int(i) * 16);
    EXPECT_EQ(g.glGetError(), GLenum(GL_NO_ERROR)) << Name(profile);
    std::vector<uint8_t> rgb = c.Read();
    WritePNG(std::string(VELMORA_TEST_PICTURES) + "/shader-layer-formats-" + Name(profile) + ".png", W, H,
             rgb);
    return rgb;
}

// Each format under each mode as the fixed pipeline reads it, texel for texel.
TEST_P(ShaderGLPictures, LegacyTextureFormatsMatchTheFixedPipeline) {
    std::filesystem::create_directories(VELMORA_TEST_PICTURES);
    std::string problem;
    bool unavailable = false;
    const std::vector<uint8_t> reference = DrawLegacyFormats(TProfile::Compatibility, &problem, &unavailable);
    ASSERT_FALSE(reference.empty()) << problem;
    const std::vector<uint8_t> layer = DrawLegacyFormats(GetParam(), &problem, &unavailable);
    if (unavailable) GTEST_SKIP() << problem;
    ASSERT_FALSE(layer.empty()) << problem;
    // The first pixel off in each quad: its row is a format, its column a mode.
    std::map<std::pair<size_t, size_t>, std::string> off;
    for (size_t i = 0; i < layer.size(); i += 3) {
        int d = 0;
        for (size_t k = 0; k < 3; ++k)
            d = std::max(d, std::abs(int(layer[i + k]) - int(reference[i + k])));
        if (d <= 2) continue;
        const size_t x = i / 3 % W, y = i / 3 / W;
        off.emplace(std::pair((y - 4) / 16, (x - 4) / 16),
                    std::to_string(int(layer[i])) + " " + std::to_string(int(layer[i + 1])) + " " +
                        std::to_string(int(layer[i + 2])) + " for " + std::to_string(int(reference[i])) +
                        " " + std::to_string(int(reference[i + 1])) + " " +
                        std::to_string(int(reference[i + 2])));
    }
    for (const auto& [cell, what] : off)
        ADD_FAILURE() << "format " << cell.first << ", mode " << cell.second << ": " << what;
}

INSTANTIATE_TEST_SUITE_P(Profiles, ShaderGLPictures, ::testing::Values(TProfile::Core, TProfile::ES),
                         [](const auto& param) { return std::string(Name(param.param)); });

// Answers the engine reads back, after calls whose effects only a query shows.
std::vector<double> Answers(const TGLTable& g) {
    std::vector<double> out;
    auto floats = [&](GLenum pname, int n) {
        std::array<GLfloat, 16> v{};
        g.glGetFloatv(pname, v.data());
        out.insert(out.end(), v.begin(), v.begin() + n);
    };
    g.glColor4f(0.25F, 0.5F, 0.75F, 1);
    const GLuint lists = g.glGenLists(3);
    out.push_back(lists != 0);
    out.push_back(g.glIsList(lists + 2));
    g.glNewList(lists, GL_COMPILE);
    g.glColor3f(1, 0, 0); // compiled, not run
    g.glTranslatef(5, 0, 0);
    g.glEndList();
    floats(GL_CURRENT_COLOR, 4);
    floats(GL_MODELVIEW_MATRIX, 16);
    g.glCallList(lists);
    floats(GL_CURRENT_COLOR, 4);
    floats(GL_MODELVIEW_MATRIX, 16);
    g.glNewList(lists + 1, GL_COMPILE_AND_EXECUTE);
    g.glColor3f(0, 1, 0);
    g.glEndList();
    floats(GL_CURRENT_COLOR, 4);
    g.glDeleteLists(lists, 2);
    out.push_back(g.glIsList(lists));
    out.push_back(g.glIsList(lists + 2));
    g.glEnable(GL_LIGHTING);
    g.glEnable(GL_BLEND);
    g.glPushAttrib(GL_ENABLE_BIT);
    g.glDisable(GL_LIGHTING);
    g.glDisable(GL_BLEND);
    out.push_back(g.glIsEnabled(GL_LIGHTING));
    g.glPopAttrib();
    out.push_back(g.glIsEnabled(GL_LIGHTING));
    out.push_back(g.glIsEnabled(GL_BLEND));
    g.glMatrixMode(GL_PROJECTION);
    g.glPopMatrix(); // the stack is at its bottom
    out.push_back(g.glGetError());
    out.push_back(g.glGetError());
    g.glMatrixMode(GL_MODELVIEW);
    g.glViewport(3, 4, 50, 60);
    std::array<GLint, 4> view{};
    g.glGetIntegerv(GL_VIEWPORT, view.data());
    out.insert(out.end(), view.begin(), view.end());
    GLboolean mask = GL_TRUE;
    g.glDepthMask(GL_FALSE);
    g.glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    out.push_back(mask);
    out.push_back(g.gluErrorString(GL_STACK_UNDERFLOW) != nullptr);
    return out;
}

TEST(ShaderGL, AnswersQueriesAsTheFixedPipeline) {
    std::vector<double> reference;
    {
        TContext c(TProfile::Compatibility);
        ASSERT_TRUE(c.Ready()) << c.Problem;
        reference = Answers(c.Table);
    }
    for (TProfile p : {TProfile::Core, TProfile::ES}) {
        TContext c(p);
        if (c.Unavailable(p)) continue;
        ASSERT_TRUE(c.Ready()) << c.Problem;
        EXPECT_EQ(Answers(c.Table), reference) << Name(p);
    }
}

// The same matrix calls on the recording GL (single precision, as a GL keeps them) and on the
// layer give the same matrices, and GLU's projections agree with them.
std::array<std::vector<double>, 3> MatrixRun(const TGLTable& g) {
    g.glMatrixMode(GL_PROJECTION);
    g.glLoadIdentity();
    g.gluPerspective(60, 1.5, 0.5, 200);
    g.glMatrixMode(GL_MODELVIEW);
    g.glLoadIdentity();
    g.gluLookAt(1, 2, 8, 0, 0.5, 0, 0, 1, 0);
    g.glTranslatef(0.5F, -1, 2);
    g.glRotatef(37, 1, 2, 3);
    g.glRotatef(90, 0, 0, 1);
    g.glRotatef(-45, 1, 0, 0);
    g.glPushMatrix();
    g.glRotatef(10, 0, 1, 0);
    g.glPopMatrix();
    g.glScalef(2, 0.5F, 1);
    g.glMatrixMode(GL_TEXTURE);
    g.glLoadIdentity();
    g.glOrtho(-2, 2, -1, 1, -3, 3);
    g.glFrustum(-1, 1, -1, 1, 1, 10);
    g.glMatrixMode(GL_MODELVIEW);
    std::array<std::vector<double>, 3> m;
    const GLenum names[3] = {GL_MODELVIEW_MATRIX, GL_PROJECTION_MATRIX, GL_TEXTURE_MATRIX};
    for (size_t i = 0; i < 3; ++i) {
        m[i].resize(16);
        g.glGetDoublev(names[i], m[i].data());
    }
    return m;
}

TEST(ShaderGL, MatricesAndProjectionsMatchTheRecorder) {
    std::array<std::vector<double>, 3> recorded;
    {
        TGLRecorder rec;
        recorded = MatrixRun(GL);
    }
    TContext c(TProfile::Core);
    ASSERT_TRUE(c.Ready()) << c.Problem;
    const auto layer = MatrixRun(c.Table);
    for (size_t i = 0; i < 3; ++i)
        for (size_t k = 0; k < 16; ++k)
            EXPECT_NEAR(layer[i][k], recorded[i][k], 1e-5 * (1 + std::fabs(recorded[i][k]))) << i << " " << k;

    const GLint view[4] = {10, 20, 640, 480};
    double wx = 0, wy = 0, wz = 0, x = 0, y = 0, z = 0;
    ASSERT_EQ(c.Table.gluProject(0.3, -0.2, 0.7, layer[0].data(), layer[1].data(), view, &wx, &wy, &wz),
              GL_TRUE);
    EXPECT_GT(wx, 10);
    EXPECT_LT(wx, 650);
    EXPECT_GT(wz, 0);
    EXPECT_LT(wz, 1);
    ASSERT_EQ(c.Table.gluUnProject(wx, wy, wz, layer[0].data(), layer[1].data(), view, &x, &y, &z), GL_TRUE);
    EXPECT_NEAR(x, 0.3, 1e-9);
    EXPECT_NEAR(y, -0.2, 1e-9);
    EXPECT_NEAR(z, 0.7, 1e-9);
    // The identity maps normalised device coordinates straight onto the viewport.
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ASSERT_EQ(c.Table.gluProject(0.5, -0.5, 0, identity, identity, view, &wx, &wy, &wz), GL_TRUE);
    EXPECT_DOUBLE_EQ(wx, 10 + 0.75 * 640);
    EXPECT_DOUBLE_EQ(wy, 20 + 0.25 * 480);
    EXPECT_DOUBLE_EQ(wz, 0.5);
    const double singular[16] = {};
    EXPECT_EQ(c.Table.gluUnProject(1, 1, 0, singular, identity, view, &x, &y, &z), GL_FALSE);
}

TEST(ShaderGL, FillsEveryEntryAndReportsAnUnservedCall) {
    TContext c(TProfile::Core);
    ASSERT_TRUE(c.Ready()) << c.Problem;
    std::vector<std::string> empty;
#define VELMORA_CHECK_FILLED(ret, name, params, args)                                                        \
    if (!c.Table.name) empty.emplace_back(#name);
    VELMORA_GL_FUNCTIONS(VELMORA_CHECK_FILLED)
    VELMORA_GLU_FUNCTIONS(VELMORA_CHECK_FILLED)
    VELMORA_GL_OPTIONAL_FUNCTIONS(VELMORA_CHECK_FILLED)
#undef VELMORA_CHECK_FILLED
    EXPECT_TRUE(empty.empty()) << empty.front();
    const std::string renderer = reinterpret_cast<const char*>(c.Table.glGetString(GL_RENDERER));
    EXPECT_NE(renderer.find("(Velmora shader path)"), std::string::npos) << renderer;

    // Each unserved call is kept once, with the value that made it unserved; in a debug build
    // it is named once on standard error too, and the first is the error text.
    ResetErrorForTesting();
    testing::internal::CaptureStderr();
    c.Table.glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    EXPECT_EQ(c.Table.glGetError(), GLenum(GL_INVALID_OPERATION));
    EXPECT_EQ(c.Table.glGetError(), GLenum(GL_NO_ERROR));
    c.Table.glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    c.Table.glBindTexture(GL_TEXTURE_CUBE_MAP, 1);
    EXPECT_EQ(c.Table.glGetError(), GLenum(GL_INVALID_OPERATION));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(TakeUnservedShaderGLCalls(),
              (std::vector<std::string>{"glBindTexture of this target (0x8513)", "glTexGeni"}));
    EXPECT_TRUE(TakeUnservedShaderGLCalls().empty());
#ifdef NDEBUG
    EXPECT_EQ(said, "");
    EXPECT_EQ(LastErrorText(), "");
#else
    EXPECT_EQ(said, "ShaderGL: glTexGeni is not served by the shader path\n"
                    "ShaderGL: glBindTexture of this target (0x8513) is not served by the shader path\n");
    EXPECT_EQ(LastErrorText(), "[ShaderGL] glTexGeni is not served by the shader path");
#endif
    ResetErrorForTesting();
}

// A fault put into the sources of the programs the layer builds, on the real driver: a shader
// that does not compile, or shaders that compile and do not link.
struct TShaderFault {
    const char* Name;
    GLenum Stage;
    bool Link;           // the shader loses its main (it compiles, the program does not link)
    const char* Failure; // what the problem says of the failure, after the program's name
};

class ShaderGLFaults : public ::testing::TestWithParam<TShaderFault> {
  protected:
    // Breaks the sources of the programs of keys for which broken says so; Broken is the last.
    void Break(std::function<bool(const TShaderKey&)> broken) {
        SetShaderSourceHookForTesting([this, fault = GetParam(), broken = std::move(broken)](
                                          uint64_t key, GLenum stage, std::string& source) {
            if (stage != fault.Stage || !broken(TShaderKey::Unpack(key))) return;
            Broken = key;
            if (fault.Link)
                source.replace(source.find("void main()"), 11, "void unused()");
            else
                source += "\nnot a line of GLSL\n";
        });
    }
    void TearDown() override {
        SetShaderSourceHookForTesting(nullptr);
        ResetErrorForTesting();
    }
    // The text starts so and names the broken program, "program 0x<key>", and what failed.
    void ExpectNamesTheFailure(const std::string& text, const std::string& start) const {
        std::array<char, 24> hex{};
        char* end = std::to_chars(hex.data(), hex.data() + hex.size(), Broken, 16).ptr;
        const std::string program = "rogram 0x" + std::string(hex.data(), end) + GetParam().Failure;
        EXPECT_TRUE(text.starts_with(start)) << text;
        EXPECT_NE(text.find(program), std::string::npos) << program << " in " << text;
    }
    uint64_t Broken = ~uint64_t(0);
};

// Every program broken: the install fails with the first program's problem, the driver's
// log on standard error, and the table left as it was.
TEST_P(ShaderGLFaults, AProgramThatDoesNotBuildStopsTheInstall) {
    const TShaderFault& f = GetParam();
    Break([](const TShaderKey&) { return true; });
    testing::internal::CaptureStderr();
    TContext c(TProfile::Core);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(c.Context) << c.Problem;
    EXPECT_FALSE(c.Installed);
    EXPECT_EQ(c.Table.glBegin, nullptr);
    EXPECT_EQ(Broken, TShaderKey().Pack()); // the layer's first program
    ExpectNamesTheFailure(c.Problem, f.Link ? "ShaderGL: program 0x" : "ShaderGL: the ");
    EXPECT_NE(said.find(std::string(f.Link ? "does not link:\n" : "does not compile:\n")), std::string::npos)
        << said;
    EXPECT_NE(said.find("error"), std::string::npos) << "no log from the driver: " << said;
}

// A program first needed by a draw (fog on here) and broken: each draw under it fails and draws
// nothing, the error text names it, the driver is asked for it once (warming it again gives
// the same problem); draws without fog go on.
TEST_P(ShaderGLFaults, ADrawWhoseProgramDoesNotBuildRecordsTheErrorText) {
    TContext c(TProfile::Core);
    ASSERT_TRUE(c.Ready()) << c.Problem;
    const TGLTable& g = c.Table;
    ResetErrorForTesting();
    Break([](const TShaderKey& k) { return k.Fog != TShaderKey::NoFog; });
    auto quad = [&g, &c] {
        g.glClear(GL_COLOR_BUFFER_BIT);
        CentredQuad(g);
        return c.Read()[(size_t(H / 2) * W + W / 2) * 3];
    };
    g.glColor3f(1, 1, 1);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 2; ++i) {
        g.glEnable(GL_FOG);
        for (int draw = 0; draw < 2; ++draw) {
            EXPECT_EQ(quad(), 0) << i;
            EXPECT_EQ(g.glGetError(), GLenum(GL_INVALID_OPERATION)) << i;
        }
        g.glDisable(GL_FOG);
        EXPECT_EQ(quad(), 255) << i;
        EXPECT_EQ(g.glGetError(), GLenum(GL_NO_ERROR)) << i;
    }
    std::string problem;
    EXPECT_FALSE(WarmShaderPrograms({Broken}, &problem));
    const std::string said = testing::internal::GetCapturedStderr();
    ExpectNamesTheFailure(LastErrorText(), GetParam().Link ? "[ShaderGL] Program 0x" : "[ShaderGL] The ");
    ExpectNamesTheFailure(problem, "ShaderGL: ");
    ASSERT_NE(said.find("ShaderGL: "), std::string::npos);
    EXPECT_EQ(said.find("ShaderGL: "), said.rfind("ShaderGL: ")) << "built more than once: " << said;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ShaderGLFaults,
    ::testing::Values(TShaderFault{"vertex", GL_VERTEX_SHADER, false, " does not compile ("},
                      TShaderFault{"fragment", GL_FRAGMENT_SHADER, false, " does not compile ("},
                      TShaderFault{"link", GL_VERTEX_SHADER, true, " does not link ("}),
    [](const ::testing::TestParamInfo<TShaderFault>& f) { return std::string(f.param.Name); });

TEST(ShaderGL, EntriesDoNothingOnceTheLayerIsRemoved) {
    TContext c(TProfile::Core);
    ASSERT_TRUE(c.Ready()) << c.Problem;
    const GLuint list = c.Table.glGenLists(1);
    RemoveShaderGL();
    c.Installed = false;
    EXPECT_FALSE(ShaderGLInstalled());
    c.Table.glDeleteLists(list, 1); // as an owner freeing its names late does
    EXPECT_EQ(c.Table.glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(c.Table.glGetString(GL_RENDERER), nullptr);
}

TEST(ShaderGL, InstallWithoutAContextFailsAndLeavesTheTable) {
    TContext c(TProfile::Core);
    ASSERT_TRUE(c.Ready()) << c.Problem;
    SDL_GL_MakeCurrent(c.Window, nullptr);
    TGLTable table;
    table.glBegin = c.Table.glBegin;
    const TGLTable before = table;
    std::string problem;
    EXPECT_FALSE(InstallShaderGL(table, &problem));
    EXPECT_NE(problem.find("lacks glEnable"), std::string::npos) << problem;
    EXPECT_EQ(std::memcmp(&table, &before, sizeof table), 0);
    EXPECT_TRUE(ShaderGLInstalled()); // the layer already in stays in
    SDL_GL_MakeCurrent(c.Window, c.Context);
}

TEST(ShaderGL, SteadyFrameAllocatesNothing) {
    TContext c(TProfile::Core);
    ASSERT_TRUE(c.Ready()) << c.Problem;
    const TBall ball;
    const TSceneObjects o = MakeObjects(c.Table);
    DrawFrame(c.Table, o, ball);
    DrawFrame(c.Table, o, ball);
    const long before = NewCount().Calls;
    CountNew(true);
    DrawFrame(c.Table, o, ball);
    CountNew(false);
    EXPECT_EQ(NewCount().Calls, before) << CountedStacks();
    // Building the programs again from their keys finds them all cached.
    const std::vector<uint64_t> keys = ShaderProgramKeys();
    EXPECT_GT(keys.size(), 3U);
    EXPECT_TRUE(WarmShaderPrograms(keys));
    EXPECT_EQ(ShaderProgramKeys().size(), keys.size());
}

// Changes that no program depends on (colour, matrices, blending, depth) switch no program;
// a change of the features on (texturing) switches once, and back once.
TEST(ShaderGL, OnlyAFeatureChangeSwitchesThePrograms) {
    TContext c(TProfile::Core);
    ASSERT_TRUE(c.Ready()) << c.Problem;
    const TGLTable& g = c.Table;
    const TSceneObjects o = MakeObjects(g);
    auto quad = [&g] { CentredQuad(g); };
    g.glBindTexture(GL_TEXTURE_2D, o.Textures[0]);
    quad();
    const TShaderGLCounts start = ShaderGLCounts();
    for (int i = 0; i < 10; ++i) {
        g.glColor3f(float(i) / 10, 0, 1);
        g.glRotatef(5, 0, 0, 1);
        (i % 2 ? g.glEnable : g.glDisable)(GL_BLEND);
        g.glDepthMask(i % 2 ? GL_TRUE : GL_FALSE);
        quad();
    }
    TShaderGLCounts now = ShaderGLCounts();
    EXPECT_EQ(now.ProgramSwitches, start.ProgramSwitches);
    EXPECT_EQ(now.MatrixUploads, start.MatrixUploads + 10);
    EXPECT_EQ(now.Draws, start.Draws + 10);
    g.glEnable(GL_TEXTURE_2D);
    quad();
    quad();
    g.glDisable(GL_TEXTURE_2D);
    quad();
    now = ShaderGLCounts();
    EXPECT_EQ(now.ProgramSwitches, start.ProgramSwitches + 2);
    EXPECT_EQ(now.MatrixUploads, start.MatrixUploads + 11); // the textured program's first draw
}

// A light's kind (placed or directional, spotlight, attenuated) is part of the program: a draw
// after a change of kind alone takes the program of the new kind, and a change that keeps the
// kind (a placed light moved) switches nothing.
TEST(ShaderGL, ALightsKindSwitchesTheProgramAndItsPlaceDoesNot) {
    TContext c(TProfile::Core);
    ASSERT_TRUE(c.Ready()) << c.Problem;
    const TGLTable& g = c.Table;
    auto quad = [&g] {
        g.glNormal3f(0, 0, 1);
        CentredQuad(g);
    };
    g.glEnable(GL_LIGHTING);
    g.glEnable(GL_LIGHT0);
    quad();
    struct TStep {
        const char* What;
        GLenum Name;
        std::array<float, 4> Value;
        uint64_t Switches;
    };
    const TStep steps[] = {
        {"placed", GL_POSITION, {0, 0, 2, 1}, 1},
        {"moved", GL_POSITION, {1, 0, 2, 1}, 0},
        {"spotlight", GL_SPOT_CUTOFF, {30}, 1},
        {"spot narrowed", GL_SPOT_CUTOFF, {20}, 0},
        {"attenuated", GL_LINEAR_ATTENUATION, {0.5F}, 1},
        {"attenuated more", GL_LINEAR_ATTENUATION, {0.7F}, 0},
        {"directional again", GL_POSITION, {0, 0, 1, 0}, 1},
    };
    for (const TStep& s : steps) {
        const uint64_t before = ShaderGLCounts().ProgramSwitches;
        g.glLightfv(GL_LIGHT0, s.Name, s.Value.data());
        quad();
        EXPECT_EQ(ShaderGLCounts().ProgramSwitches - before, s.Switches) << s.What;
    }
    EXPECT_EQ(g.glGetError(), GLenum(GL_NO_ERROR));
}

// Triangles compiled into a list by index keep their indices: the list draws the pixels its
// calls draw at once, for a shape whose indices start past 0 and for one after it in the same
// list, with the colour of the moment where the list sets none and its own where it does.
TEST(ShaderGL, AnIndexedListDrawsAsItsCallsDo) {
    for (TProfile p : {TProfile::Core, TProfile::ES}) {
        TContext c(p);
        if (c.Unavailable(p)) continue;
        ASSERT_TRUE(c.Ready()) << c.Problem;
        const TGLTable& g = c.Table;
        // a row of quads sharing their edges (vertices 2..13), and a fan from vertex 0
        std::vector<float> points = {60, 150, 90, 170};
        for (int i = 0; i < 6; ++i)
            points.insert(points.end(), {float(10 + i * 20), 20, float(14 + i * 20), 50 + float(i % 2) * 9});
        static const GLushort row[] = {2, 3, 4, 4, 3, 5, 4, 5, 6,  6,  5, 7,
                                       6, 7, 8, 8, 7, 9, 8, 9, 10, 10, 9, 11};
        static const GLubyte fan[] = {0, 1, 12, 0, 12, 13, 0, 13, 1};
        auto shapes = [&g] {
            g.glDrawElements(GL_TRIANGLES, GLsizei(std::size(row)), GL_UNSIGNED_SHORT, row);
            g.glColor3f(0.2F, 0.9F, 0.4F);
            g.glDrawElements(GL_TRIANGLES, GLsizei(std::size(fan)), GL_UNSIGNED_BYTE, fan);
        };
        auto frame = [&g](const auto& draw) {
            g.glClearColor(0, 0, 0, 1);
            g.glClear(GL_COLOR_BUFFER_BIT);
            g.glMatrixMode(GL_PROJECTION);
            g.glLoadIdentity();
            g.gluOrtho2D(0, W, 0, H);
            g.glMatrixMode(GL_MODELVIEW);
            g.glLoadIdentity();
            g.glColor3f(0.9F, 0.3F, 0.1F);
            draw();
            g.glTranslatef(120, 10, 0);
            g.glColor3f(0.3F, 0.3F, 1);
            draw();
        };
        g.glEnableClientState(GL_VERTEX_ARRAY);
        g.glVertexPointer(2, GL_FLOAT, 0, points.data());
        frame(shapes);
        const std::vector<uint8_t> direct = c.Read();
        const GLuint list = g.glGenLists(1);
        g.glNewList(list, GL_COMPILE);
        shapes();
        g.glEndList();
        g.glDisableClientState(GL_VERTEX_ARRAY);
        frame([&g, list] { g.glCallList(list); });
        EXPECT_EQ(c.Read(), direct) << Name(p);
        int largest = 0;
        EXPECT_GT(Differing(direct, std::vector<uint8_t>(direct.size(), 0), 40, &largest), 0.02) << Name(p);
        EXPECT_EQ(g.glGetError(), GLenum(GL_NO_ERROR)) << Name(p);
    }
}

TEST(ShaderGL, EveryEngineProgramBuilds) {
    for (TProfile p : {TProfile::Core, TProfile::ES}) {
        TContext c(p);
        if (c.Unavailable(p)) continue;
        ASSERT_TRUE(c.Ready()) << c.Problem;
        const std::vector<uint64_t> keys = EngineShaderKeys();
        std::string problem;
        EXPECT_TRUE(WarmShaderPrograms(keys, &problem)) << Name(p) << ": " << problem;
        EXPECT_GE(ShaderProgramKeys().size(), keys.size());
    }
}

} // namespace
