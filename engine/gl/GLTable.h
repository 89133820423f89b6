// GLTable.h -- the one table of GL and GLU entry points the whole program calls through.
// Nothing links libGL or libGLU: LoadGLTable resolves every entry at run time, and tests may
// swap the table for the recording fake (recorder/GLRecorder.h) to see which calls an operation issues.
#pragma once

#include "engine/gl/GLHeaders.h"

#include <string>
#include <vector>

// X(return type, name, (parameter list), (argument names)) for every entry point, GL first.
// The argument-name column lets the recording fake forward a call without knowing its type.
#define VELMORA_GL_FUNCTIONS(X)                                                                              \
    /* immediate mode */                                                                                     \
    X(void, glBegin, (GLenum mode), (mode))                                                                  \
    X(void, glEnd, (), ())                                                                                   \
    X(void, glVertex2f, (GLfloat x, GLfloat y), (x, y))                                                      \
    X(void, glVertex2i, (GLint x, GLint y), (x, y))                                                          \
    X(void, glVertex2fv, (const GLfloat* v), (v))                                                            \
    X(void, glVertex3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))                                        \
    X(void, glVertex3d, (GLdouble x, GLdouble y, GLdouble z), (x, y, z))                                     \
    X(void, glVertex3fv, (const GLfloat* v), (v))                                                            \
    X(void, glVertex4f, (GLfloat x, GLfloat y, GLfloat z, GLfloat w), (x, y, z, w))                          \
    X(void, glTexCoord1f, (GLfloat s), (s))                                                                  \
    X(void, glTexCoord2f, (GLfloat s, GLfloat t), (s, t))                                                    \
    X(void, glTexCoord2fv, (const GLfloat* v), (v))                                                          \
    X(void, glTexCoord3f, (GLfloat s, GLfloat t, GLfloat r), (s, t, r))                                      \
    X(void, glTexCoord3fv, (const GLfloat* v), (v))                                                          \
    X(void, glColor3f, (GLfloat r, GLfloat g, GLfloat b), (r, g, b))                                         \
    X(void, glColor3fv, (const GLfloat* v), (v))                                                             \
    X(void, glColor4f, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a))                           \
    X(void, glColor4fv, (const GLfloat* v), (v))                                                             \
    X(void, glColor3ub, (GLubyte r, GLubyte g, GLubyte b), (r, g, b))                                        \
    X(void, glColor3ubv, (const GLubyte* v), (v))                                                            \
    X(void, glColor4ub, (GLubyte r, GLubyte g, GLubyte b, GLubyte a), (r, g, b, a))                          \
    X(void, glColor4ubv, (const GLubyte* v), (v))                                                            \
    X(void, glNormal3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))                                        \
    X(void, glNormal3fv, (const GLfloat* v), (v))                                                            \
    X(void, glRasterPos2f, (GLfloat x, GLfloat y), (x, y))                                                   \
    X(void, glRectf, (GLfloat x1, GLfloat y1, GLfloat x2, GLfloat y2), (x1, y1, x2, y2))                     \
    /* matrices */                                                                                           \
    X(void, glMatrixMode, (GLenum mode), (mode))                                                             \
    X(void, glLoadIdentity, (), ())                                                                          \
    X(void, glLoadMatrixf, (const GLfloat* m), (m))                                                          \
    X(void, glLoadMatrixd, (const GLdouble* m), (m))                                                         \
    X(void, glMultMatrixf, (const GLfloat* m), (m))                                                          \
    X(void, glPushMatrix, (), ())                                                                            \
    X(void, glPopMatrix, (), ())                                                                             \
    X(void, glTranslatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))                                      \
    X(void, glRotatef, (GLfloat angle, GLfloat x, GLfloat y, GLfloat z), (angle, x, y, z))                   \
    X(void, glScalef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))                                          \
    X(void, glOrtho, (GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f),               \
      (l, r, b, t, n, f))                                                                                    \
    X(void, glFrustum, (GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f),             \
      (l, r, b, t, n, f))                                                                                    \
    /* queries */                                                                                            \
    X(void, glGetFloatv, (GLenum pname, GLfloat * params), (pname, params))                                  \
    X(void, glGetDoublev, (GLenum pname, GLdouble * params), (pname, params))                                \
    X(void, glGetIntegerv, (GLenum pname, GLint * params), (pname, params))                                  \
    X(void, glGetBooleanv, (GLenum pname, GLboolean * params), (pname, params))                              \
    X(GLenum, glGetError, (), ())                                                                            \
    X(const GLubyte*, glGetString, (GLenum name), (name))                                                    \
    X(GLboolean, glIsEnabled, (GLenum cap), (cap))                                                           \
    X(GLboolean, glIsTexture, (GLuint texture), (texture))                                                   \
    X(GLboolean, glIsList, (GLuint list), (list))                                                            \
    /* frame buffer */                                                                                       \
    X(void, glViewport, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))                              \
    X(void, glScissor, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))                               \
    X(void, glClear, (GLbitfield mask), (mask))                                                              \
    X(void, glClearColor, (GLclampf r, GLclampf g, GLclampf b, GLclampf a), (r, g, b, a))                    \
    X(void, glClearDepth, (GLclampd depth), (depth))                                                         \
    X(void, glClearStencil, (GLint s), (s))                                                                  \
    X(void, glColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a), (r, g, b, a))                 \
    X(void, glReadPixels,                                                                                    \
      (GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, GLvoid * pixels),                 \
      (x, y, w, h, format, type, pixels))                                                                    \
    X(void, glDrawPixels, (GLsizei w, GLsizei h, GLenum format, GLenum type, const GLvoid* pixels),          \
      (w, h, format, type, pixels))                                                                          \
    X(void, glReadBuffer, (GLenum mode), (mode))                                                             \
    X(void, glDrawBuffer, (GLenum mode), (mode))                                                             \
    X(void, glPixelStorei, (GLenum pname, GLint param), (pname, param))                                      \
    X(void, glFinish, (), ())                                                                                \
    X(void, glFlush, (), ())                                                                                 \
    /* render state */                                                                                       \
    X(void, glEnable, (GLenum cap), (cap))                                                                   \
    X(void, glDisable, (GLenum cap), (cap))                                                                  \
    X(void, glBlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor))                               \
    X(void, glBlendEquation, (GLenum mode), (mode))                                                          \
    X(void, glAlphaFunc, (GLenum func, GLclampf ref), (func, ref))                                           \
    X(void, glDepthFunc, (GLenum func), (func))                                                              \
    X(void, glDepthMask, (GLboolean flag), (flag))                                                           \
    X(void, glDepthRange, (GLclampd n, GLclampd f), (n, f))                                                  \
    X(void, glStencilFunc, (GLenum func, GLint ref, GLuint mask), (func, ref, mask))                         \
    X(void, glStencilOp, (GLenum fail, GLenum zfail, GLenum zpass), (fail, zfail, zpass))                    \
    X(void, glCullFace, (GLenum mode), (mode))                                                               \
    X(void, glFrontFace, (GLenum mode), (mode))                                                              \
    X(void, glShadeModel, (GLenum mode), (mode))                                                             \
    X(void, glPolygonMode, (GLenum face, GLenum mode), (face, mode))                                         \
    X(void, glPolygonOffset, (GLfloat factor, GLfloat units), (factor, units))                               \
    X(void, glLineWidth, (GLfloat width), (width))                                                           \
    X(void, glPointSize, (GLfloat size), (size))                                                             \
    X(void, glHint, (GLenum target, GLenum mode), (target, mode))                                            \
    X(void, glPushAttrib, (GLbitfield mask), (mask))                                                         \
    X(void, glPopAttrib, (), ())                                                                             \
    X(void, glPushClientAttrib, (GLbitfield mask), (mask))                                                   \
    X(void, glPopClientAttrib, (), ())                                                                       \
    /* lights, materials, fog */                                                                             \
    X(void, glLightf, (GLenum light, GLenum pname, GLfloat param), (light, pname, param))                    \
    X(void, glLightfv, (GLenum light, GLenum pname, const GLfloat* params), (light, pname, params))          \
    X(void, glLighti, (GLenum light, GLenum pname, GLint param), (light, pname, param))                      \
    X(void, glLightModelf, (GLenum pname, GLfloat param), (pname, param))                                    \
    X(void, glLightModelfv, (GLenum pname, const GLfloat* params), (pname, params))                          \
    X(void, glLightModeli, (GLenum pname, GLint param), (pname, param))                                      \
    X(void, glMaterialf, (GLenum face, GLenum pname, GLfloat param), (face, pname, param))                   \
    X(void, glMaterialfv, (GLenum face, GLenum pname, const GLfloat* params), (face, pname, params))         \
    X(void, glMateriali, (GLenum face, GLenum pname, GLint param), (face, pname, param))                     \
    X(void, glColorMaterial, (GLenum face, GLenum mode), (face, mode))                                       \
    X(void, glFogf, (GLenum pname, GLfloat param), (pname, param))                                           \
    X(void, glFogfv, (GLenum pname, const GLfloat* params), (pname, params))                                 \
    X(void, glFogi, (GLenum pname, GLint param), (pname, param))                                             \
    /* textures */                                                                                           \
    X(void, glGenTextures, (GLsizei n, GLuint * textures), (n, textures))                                    \
    X(void, glDeleteTextures, (GLsizei n, const GLuint* textures), (n, textures))                            \
    X(void, glBindTexture, (GLenum target, GLuint texture), (target, texture))                               \
    X(void, glTexImage2D,                                                                                    \
      (GLenum target, GLint level, GLint internalFormat, GLsizei w, GLsizei h, GLint border, GLenum format,  \
       GLenum type, const GLvoid* pixels),                                                                   \
      (target, level, internalFormat, w, h, border, format, type, pixels))                                   \
    X(void, glTexSubImage2D,                                                                                 \
      (GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type,       \
       const GLvoid* pixels),                                                                                \
      (target, level, x, y, w, h, format, type, pixels))                                                     \
    X(void, glTexImage3D,                                                                                    \
      (GLenum target, GLint level, GLint internalFormat, GLsizei w, GLsizei h, GLsizei d, GLint border,      \
       GLenum format, GLenum type, const GLvoid* pixels),                                                    \
      (target, level, internalFormat, w, h, d, border, format, type, pixels))                                \
    X(void, glCopyTexImage2D,                                                                                \
      (GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y, GLsizei w, GLsizei h,            \
       GLint border),                                                                                        \
      (target, level, internalFormat, x, y, w, h, border))                                                   \
    X(void, glTexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param))             \
    X(void, glTexParameterf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param))           \
    X(void, glTexParameterfv, (GLenum target, GLenum pname, const GLfloat* params), (target, pname, params)) \
    X(void, glTexEnvi, (GLenum target, GLenum pname, GLint param), (target, pname, param))                   \
    X(void, glTexEnvf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param))                 \
    X(void, glTexEnvfv, (GLenum target, GLenum pname, const GLfloat* params), (target, pname, params))       \
    X(void, glTexGeni, (GLenum coord, GLenum pname, GLint param), (coord, pname, param))                     \
    /* display lists */                                                                                      \
    X(GLuint, glGenLists, (GLsizei range), (range))                                                          \
    X(void, glNewList, (GLuint list, GLenum mode), (list, mode))                                             \
    X(void, glEndList, (), ())                                                                               \
    X(void, glCallList, (GLuint list), (list))                                                               \
    X(void, glCallLists, (GLsizei n, GLenum type, const GLvoid* lists), (n, type, lists))                    \
    X(void, glDeleteLists, (GLuint list, GLsizei range), (list, range))                                      \
    X(void, glListBase, (GLuint base), (base))                                                               \
    /* client-side vertex arrays */                                                                          \
    X(void, glEnableClientState, (GLenum array), (array))                                                    \
    X(void, glDisableClientState, (GLenum array), (array))                                                   \
    X(void, glVertexPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid* ptr),                   \
      (size, type, stride, ptr))                                                                             \
    X(void, glNormalPointer, (GLenum type, GLsizei stride, const GLvoid* ptr), (type, stride, ptr))          \
    X(void, glTexCoordPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid* ptr),                 \
      (size, type, stride, ptr))                                                                             \
    X(void, glColorPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid* ptr),                    \
      (size, type, stride, ptr))                                                                             \
    X(void, glDrawElements, (GLenum mode, GLsizei count, GLenum type, const GLvoid* indices),                \
      (mode, count, type, indices))                                                                          \
    X(void, glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count))                   \
    X(void, glArrayElement, (GLint i), (i))

// The GLU entries are listed apart from the GL ones because they are resolved from another
// library. Every row is required: adding one creates a slot and a lookup, and makes LoadGLTable
// return false where the library lacks that name. The spelling must match the exported symbol
// exactly, as it is also used as the lookup string. The parentheses around the parameter and
// argument columns keep their commas from splitting the row into extra macro arguments. GLU
// functions make their GL calls directly, not through this table.
#define VELMORA_GLU_FUNCTIONS(X)                                                                             \
    X(void, gluPerspective, (GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar),                 \
      (fovy, aspect, zNear, zFar))                                                                           \
    X(void, gluOrtho2D, (GLdouble l, GLdouble r, GLdouble b, GLdouble t), (l, r, b, t))                      \
    X(void, gluLookAt,                                                                                       \
      (GLdouble ex, GLdouble ey, GLdouble ez, GLdouble cx, GLdouble cy, GLdouble cz, GLdouble ux,            \
       GLdouble uy, GLdouble uz),                                                                            \
      (ex, ey, ez, cx, cy, cz, ux, uy, uz))                                                                  \
    X(GLint, gluUnProject,                                                                                   \
      (GLdouble winX, GLdouble winY, GLdouble winZ, const GLdouble* model, const GLdouble* proj,             \
       const GLint* view, GLdouble* objX, GLdouble* objY, GLdouble* objZ),                                   \
      (winX, winY, winZ, model, proj, view, objX, objY, objZ))                                               \
    X(GLint, gluProject,                                                                                     \
      (GLdouble objX, GLdouble objY, GLdouble objZ, const GLdouble* model, const GLdouble* proj,             \
       const GLint* view, GLdouble* winX, GLdouble* winY, GLdouble* winZ),                                   \
      (objX, objY, objZ, model, proj, view, winX, winY, winZ))                                               \
    X(GLint, gluBuild2DMipmaps,                                                                              \
      (GLenum target, GLint internalFormat, GLsizei w, GLsizei h, GLenum format, GLenum type,                \
       const void* data),                                                                                    \
      (target, internalFormat, w, h, format, type, data))                                                    \
    X(const GLubyte*, gluErrorString, (GLenum error), (error))

// Entry points the engine can do without: LoadGLTable fills them when the GL has them (core
// or EXT names) but does not fail when it has not, and the recording fake leaves them null.
// Code that uses one checks it first and otherwise takes a plain path.
#define VELMORA_GL_OPTIONAL_FUNCTIONS(X)                                                                     \
    /* framebuffer objects, for layers kept between frames */                                                \
    X(void, glGenFramebuffers, (GLsizei n, GLuint * names), (n, names))                                      \
    X(void, glDeleteFramebuffers, (GLsizei n, const GLuint* names), (n, names))                              \
    X(void, glBindFramebuffer, (GLenum target, GLuint name), (target, name))                                 \
    X(GLenum, glCheckFramebufferStatus, (GLenum target), (target))                                           \
    X(void, glGenRenderbuffers, (GLsizei n, GLuint * names), (n, names))                                     \
    X(void, glDeleteRenderbuffers, (GLsizei n, const GLuint* names), (n, names))                             \
    X(void, glBindRenderbuffer, (GLenum target, GLuint name), (target, name))                                \
    X(void, glRenderbufferStorage, (GLenum target, GLenum format, GLsizei w, GLsizei h),                     \
      (target, format, w, h))                                                                                \
    X(void, glFramebufferRenderbuffer, (GLenum target, GLenum attachment, GLenum rbTarget, GLuint rb),       \
      (target, attachment, rbTarget, rb))                                                                    \
    X(void, glBlitFramebuffer,                                                                               \
      (GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1, GLint dy1,               \
       GLbitfield mask, GLenum filter),                                                                      \
      (sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, filter))

// Every entry is a plain function pointer, null until LoadGLTable has run (or a fake installs
// itself). Call them as GL.glBegin(GL_QUADS): the names are the GL's own.
struct TGLTable {
// ret is a type, name a declarator and params a parameter list: none can take parentheses.
// NOLINTNEXTLINE(bugprone-macro-parentheses)
#define VELMORA_GL_MEMBER(ret, name, params, args) ret(GLAPIENTRY* name) params = nullptr;
    // Each row becomes one member: the gluOrtho2D row, for instance, expands to void(GLAPIENTRY*
    // gluOrtho2D)(GLdouble l, GLdouble r, GLdouble b, GLdouble t) = nullptr. GLAPIENTRY carries
    // the calling convention, which has to match the library's on Windows. A name may appear in
    // only one of the three lists, or the struct would declare it twice. Optional entries are
    // ordinary members too, so a test such as if (GL.glGenFramebuffers) tells whether one can be
    // used. Slots are filled by name, so the order of rows does not matter to callers.
    VELMORA_GL_FUNCTIONS(VELMORA_GL_MEMBER)
    VELMORA_GLU_FUNCTIONS(VELMORA_GL_MEMBER)
    VELMORA_GL_OPTIONAL_FUNCTIONS(VELMORA_GL_MEMBER)
#undef VELMORA_GL_MEMBER
};

// The table the engine, models, particles and scene call through.
extern TGLTable GL;

// Resolves every entry of GL: first from the system's GL and GLU libraries (the platform
// layer's GLLibrarySymbol: libGL.so.1 / libGLU.so.1, opengl32.dll / glu32.dll), then through
// the current GL context's loader (the platform layer's GLProcAddress) for entries the library
// does not export (glBlendEquation and glTexImage3D also under their EXT names).
// Returns true when every entry resolved; otherwise false, the entries found stay set and
// missing (when given) lists the names that did not. Safe to call again: it only fills the
// table anew.
bool LoadGLTable(std::vector<std::string>* missing = nullptr);

// True once LoadGLTable has filled every entry (a fake sets entries without touching this).
bool GLTableLoaded();

// Code that fills GL with entries of its own (a test's recording GL) marks the table installed
// while they are in place; CreateGLWindow then keeps them instead of resolving the driver's.
void SetGLTableInstalled(bool installed);
// False at start, then whatever SetGLTableInstalled was last given. It can be true while
// GLTableLoaded is false, since a table filled by hand does not count as loaded. LoadGLTable does
// not look at this flag and overwrites installed entries, so code that wants to keep them has to
// ask here before loading.
bool GLTableInstalled();
