// GLRecorder.cpp -- the recording fake's stubs, one per GL table entry.
#include "engine/gl/recorder/GLRecorder.h"

#include "engine/math/qxMatrix.h"
#include "platform/window/GLContextLife.h"

#include <cmath>
#include <cstring>
#include <sstream>
#include <type_traits>

namespace {

// The GL stubs are plain functions with GL's own signatures and carry no object, so they find
// their recorder through this pointer. The constructor sets it before it fills the table, and the
// stubs use it without a null check, so it must stay set while they can be called.
TGLRecorder* Live = nullptr;

// Receives a stub's argument list through its call operator, which lets the stub macro paste args,
// parentheses included, straight after it. It holds a reference to the entry just added, and lives
// for that one statement.
struct TArgSink {
    TGLCall& Call;
    // The fold over the comma operator runs from left to right, so Args keeps the order of the
    // parameters. An empty list stores nothing.
    template <typename... A> void operator()(A... a) { (Push(a), ...); }
    template <typename T> void Push(T v) {
        // A pointer is stored as 0, which keeps the argument's place without putting an address
        // into the record. The test must be if constexpr, because a cast from a pointer to double
        // would not compile.
        if constexpr (std::is_pointer_v<T>)
            Call.Args.push_back(0);
        else
            Call.Args.push_back(static_cast<double>(v));
    }
};

// The answer of a generic stub: nothing for void, a fixed text for a pointer, zero for the rest.
// The branches are chosen at compile time, since each return statement is valid for its own kind
// of R alone.
template <typename R> R Default() {
    if constexpr (std::is_pointer_v<R>) {
        // Static, because the caller keeps using the returned pointer after the stub has returned.
        static const GLubyte text[] = "Recording GL";
        return text;
    } else if constexpr (!std::is_void_v<R>) {
        return R{};
    }
}

// Every entry of the GL table gets a generic stub, Rec_<name> (below), that records its numbers
// and returns zero. The entries here are answered by a function of their own, R_<name>,
// instead: the one list the constructor installs from. An entry's shape says how it records:
//   VECTOR(name, type, n)  the n values at its one pointer;
//   PNAME_AT(name)         (target, pname, values): the target, pname and the values pname takes;
//   PNAME(name)            (pname, values): pname and the values it takes;
//   QUERY(name, type)      a glGet*v: pname; answers from the matrix stacks or Values;
//   ARRAY(name, array)     a client-array pointer: size, type, stride and 0; kept for glDrawArrays;
//   OWN(name)              written out by hand below.
// The first five shapes are generated from this list too.
#define VELMORA_REC_OVERRIDES(VECTOR, PNAME_AT, PNAME, QUERY, ARRAY, OWN)                                    \
    VECTOR(glVertex2fv, GLfloat, 2)                                                                          \
    VECTOR(glVertex3fv, GLfloat, 3)                                                                          \
    VECTOR(glTexCoord2fv, GLfloat, 2)                                                                        \
    VECTOR(glTexCoord3fv, GLfloat, 3)                                                                        \
    VECTOR(glColor3fv, GLfloat, 3)                                                                           \
    VECTOR(glColor4fv, GLfloat, 4)                                                                           \
    VECTOR(glColor3ubv, GLubyte, 3)                                                                          \
    VECTOR(glColor4ubv, GLubyte, 4)                                                                          \
    VECTOR(glNormal3fv, GLfloat, 3)                                                                          \
    OWN(glLoadMatrixf)                                                                                       \
    OWN(glLoadMatrixd)                                                                                       \
    OWN(glMultMatrixf)                                                                                       \
    PNAME_AT(glLightfv)                                                                                      \
    PNAME_AT(glMaterialfv)                                                                                   \
    PNAME_AT(glTexEnvfv)                                                                                     \
    PNAME_AT(glTexParameterfv)                                                                               \
    PNAME(glLightModelfv)                                                                                    \
    PNAME(glFogfv)                                                                                           \
    OWN(glEnable)                                                                                            \
    OWN(glDisable)                                                                                           \
    OWN(glIsEnabled)                                                                                         \
    OWN(glGetError)                                                                                          \
    OWN(glGenTextures)                                                                                       \
    OWN(glDeleteTextures)                                                                                    \
    OWN(glGenLists)                                                                                          \
    QUERY(glGetFloatv, GLfloat)                                                                              \
    QUERY(glGetDoublev, GLdouble)                                                                            \
    QUERY(glGetIntegerv, GLint)                                                                              \
    QUERY(glGetBooleanv, GLboolean)                                                                          \
    OWN(gluUnProject)                                                                                        \
    OWN(gluProject)                                                                                          \
    OWN(glEnableClientState)                                                                                 \
    OWN(glDisableClientState)                                                                                \
    ARRAY(glVertexPointer, GL_VERTEX_ARRAY)                                                                  \
    ARRAY(glTexCoordPointer, GL_TEXTURE_COORD_ARRAY)                                                         \
    ARRAY(glColorPointer, GL_COLOR_ARRAY)                                                                    \
    OWN(glDrawArrays)                                                                                        \
    OWN(glMatrixMode)                                                                                        \
    OWN(glLoadIdentity)                                                                                      \
    OWN(glPushMatrix)                                                                                        \
    OWN(glPopMatrix)                                                                                         \
    OWN(glTranslatef)                                                                                        \
    OWN(glScalef)                                                                                            \
    OWN(glRotatef)                                                                                           \
    OWN(glOrtho)                                                                                             \
    OWN(glFrustum)                                                                                           \
    OWN(gluOrtho2D)                                                                                          \
    OWN(gluPerspective)                                                                                      \
    OWN(gluLookAt)                                                                                           \
    OWN(glViewport)

// Expands to nothing: the shapes one generating pass leaves to the others.
#define VELMORA_REC_SKIP(...)

// ret is a type, params a parameter list and args an argument list: none can take parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define VELMORA_REC_STUB(ret, name, params, args)                                                            \
    ret GLAPIENTRY Rec_##name params {                                                                       \
        TArgSink{TGLRecorder::Active()->Add(#name)} args;                                                    \
        return Default<ret>();                                                                               \
    }
// NOLINTEND(bugprone-macro-parentheses)
VELMORA_GL_FUNCTIONS(VELMORA_REC_STUB)
VELMORA_GLU_FUNCTIONS(VELMORA_REC_STUB)
#undef VELMORA_REC_STUB

template <typename T> void Expand(TGLCall& c, const T* p, int n) {
    // A null p adds no values, so such a call is recorded with fewer arguments and no crash.
    for (int i = 0; i < n && p; ++i)
        c.Args.push_back(static_cast<double>(p[i]));
}

// How many floats a pname's pointer leads to. A name that is not listed counts as 1: a larger
// guess would read past the end of a caller's single value. A new pname with several values has to
// be added here to be recorded whole.
int LightParamCount(GLenum pname) {
    switch (pname) {
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_SPECULAR:
    case GL_POSITION:
    case GL_EMISSION:
    case GL_AMBIENT_AND_DIFFUSE:
    case GL_LIGHT_MODEL_AMBIENT:
    case GL_FOG_COLOR:
    case GL_TEXTURE_ENV_COLOR:
    case GL_TEXTURE_BORDER_COLOR:
        return 4;
    case GL_SPOT_DIRECTION:
        return 3;
    default:
        return 1;
    }
}

// Returns the entry just appended to Calls so that the stub can fill in its arguments. Stubs
// finish with the reference before another call is added, because appending may move the entries.
TGLCall& AddV(const char* name) {
    return TGLRecorder::Active()->Add(name);
}

// The generic stub would record one 0 for the pointer, whereas this one records the n numbers
// behind it. A glColor3fv call therefore shows three arguments.
#define VELMORA_REC_VECTOR(name, type, n)                                                                    \
    void GLAPIENTRY R_##name(const type* v) {                                                                \
        Expand(AddV(#name), v, n);                                                                           \
    }
// Each pass over the list passes a real macro for the shapes it generates and the skipping macro
// for the others. The order of the six arguments must match the parameters of
// VELMORA_REC_OVERRIDES.
VELMORA_REC_OVERRIDES(VELMORA_REC_VECTOR, VELMORA_REC_SKIP, VELMORA_REC_SKIP, VELMORA_REC_SKIP,
                      VELMORA_REC_SKIP, VELMORA_REC_SKIP)
#undef VELMORA_REC_VECTOR

void PnameV(const char* name, std::initializer_list<double> lead, GLenum pname, const GLfloat* p) {
    // The record is lead, then pname, then the values. glLightfv(GL_LIGHT0, GL_POSITION, p) gives
    // six numbers: the light, the pname and four coordinates. With GL_SPOT_DIRECTION it gives
    // five.
    TGLCall& c = AddV(name);
    c.Args = lead;
    c.Args.push_back(pname);
    Expand(c, p, LightParamCount(pname));
}
// The target goes in as the one leading number.
#define VELMORA_REC_PNAME_AT(name)                                                                           \
    void GLAPIENTRY R_##name(GLenum target, GLenum pname, const GLfloat* p) {                                \
        PnameV(#name, {double(target)}, pname, p);                                                           \
    }
// These entries have no target, so lead is empty and pname becomes the first argument; glFogfv
// with GL_FOG_COLOR records five numbers.
#define VELMORA_REC_PNAME(name)                                                                              \
    void GLAPIENTRY R_##name(GLenum pname, const GLfloat* p) {                                               \
        PnameV(#name, {}, pname, p);                                                                         \
    }
VELMORA_REC_OVERRIDES(VELMORA_REC_SKIP, VELMORA_REC_PNAME_AT, VELMORA_REC_PNAME, VELMORA_REC_SKIP,
                      VELMORA_REC_SKIP, VELMORA_REC_SKIP)
#undef VELMORA_REC_PNAME
#undef VELMORA_REC_PNAME_AT

void GLAPIENTRY R_glEnable(GLenum cap) {
    // The assignment replaces the whole argument list of the new entry, which Add left empty.
    AddV("glEnable").Args = {double(cap)};
    // Switches are not counted: two glEnable calls followed by one glDisable leave cap off, as in
    // GL.
    TGLRecorder::Active()->Enabled.insert(cap);
}
void GLAPIENTRY R_glDisable(GLenum cap) {
    AddV("glDisable").Args = {double(cap)};
    TGLRecorder::Active()->Enabled.erase(cap);
}
// Answers from Enabled, the set that glEnable and glDisable maintain, so code that saves and
// restores a switch sees its own earlier calls.
GLboolean GLAPIENTRY R_glIsEnabled(GLenum cap) {
    AddV("glIsEnabled").Args = {double(cap)};
    return TGLRecorder::Active()->Enabled.count(cap) ? GL_TRUE : GL_FALSE;
}
// Hands out NextError once and then clears it, as reading the error flag does in GL. A loop that
// reads until GL_NO_ERROR therefore ends after one planted error.
GLenum GLAPIENTRY R_glGetError() {
    AddV("glGetError");
    TGLRecorder* r = TGLRecorder::Active();
    GLenum e = r->NextError;
    r->NextError = GL_NO_ERROR;
    return e;
}
// Names come from a counter that deleting does not turn back, so a deleted name is not handed out
// again. With NextTexture at 5 and n = 3, the caller gets 5, 6 and 7 and the counter stands at 8.
void GLAPIENTRY R_glGenTextures(GLsizei n, GLuint* names) {
    TGLCall& c = AddV("glGenTextures");
    c.Args = {double(n)};
    for (GLsizei i = 0; i < n; ++i) {
        names[i] = TGLRecorder::Active()->NextTexture++;
        // The names are recorded after n, which lets a later bind or delete in the trace be
        // matched to the call that made the texture.
        c.Args.push_back(names[i]);
    }
}
// Records n and then the names. NextTexture stays as it is.
void GLAPIENTRY R_glDeleteTextures(GLsizei n, const GLuint* names) {
    TGLCall& c = AddV("glDeleteTextures");
    c.Args = {double(n)};
    Expand(c, names, n);
}
// Reserves a run of consecutive names by moving the counter past it: with NextList at 10 and a
// range of 4 it returns 10, and the next call starts at 14.
GLuint GLAPIENTRY R_glGenLists(GLsizei range) {
    AddV("glGenLists").Args = {double(range)};
    TGLRecorder* r = TGLRecorder::Active();
    // An empty or negative range reserves nothing and returns 0, the name GL uses for failure. The
    // call has been recorded by then.
    if (range <= 0) return 0;
    GLuint base = r->NextList;
    r->NextList += GLuint(range);
    return base;
}

// The stack a matrix query reads, or 0 for other names.
GLenum MatrixOf(GLenum pname) {
    switch (pname) {
    case GL_MODELVIEW_MATRIX:
        return GL_MODELVIEW;
    case GL_PROJECTION_MATRIX:
        return GL_PROJECTION;
    case GL_TEXTURE_MATRIX:
        return GL_TEXTURE;
    default:
        return 0;
    }
}

// Serves the four glGet*v stubs. Matrix names are answered from the top of their stack whatever
// the current matrix mode is, other names from Values. The cast to T drops fractions for integer
// queries.
template <typename T> void Answer(const char* name, GLenum pname, T* out) {
    AddV(name).Args = {double(pname)};
    TGLRecorder* r = TGLRecorder::Active();
    if (const GLenum mode = MatrixOf(pname); mode && out) {
        const TGLRecorder::TMatrix& m = r->Top(mode);
        for (size_t i = 0; i < m.size(); ++i)
            out[i] = static_cast<T>(m[i]);
        return;
    }
    // A name without an entry leaves out untouched, so the caller sees whatever it put there
    // before. When there is an entry, as many elements are written as it holds, and the caller's
    // buffer must have room for them.
    auto it = r->Values.find(pname);
    if (it == r->Values.end() || !out) return;
    for (size_t i = 0; i < it->second.size(); ++i)
        out[i] = static_cast<T>(it->second[i]);
}
// type is a type, which cannot take parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define VELMORA_REC_QUERY(name, type)                                                                        \
    void GLAPIENTRY R_##name(GLenum pname, type* out) {                                                      \
        Answer(#name, pname, out);                                                                           \
    }
// NOLINTEND(bugprone-macro-parentheses)
VELMORA_REC_OVERRIDES(VELMORA_REC_SKIP, VELMORA_REC_SKIP, VELMORA_REC_SKIP, VELMORA_REC_QUERY,
                      VELMORA_REC_SKIP, VELMORA_REC_SKIP)
#undef VELMORA_REC_QUERY

bool Invert(const double* m, double* inv) {
    // Gauss-Jordan elimination on four rows of eight: m on the left, the identity on the right.
    // The row steps that turn the left half into the identity turn the right half into the
    // inverse.
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // GL matrices are stored by columns, so row r, column c is m[c * 4 + r]; the x
            // translation, row 0 of column 3, is m[12]. Here a is indexed by row first.
            a[r][c] = m[c * 4 + r];
            a[r][c + 4] = r == c ? 1 : 0;
        }
    for (int c = 0; c < 4; ++c) {
        // Takes the row with the largest entry in this column as the pivot. A regular matrix can
        // have a zero on its diagonal, as a perspective matrix has in its last place, and dividing
        // by that entry without a swap would fail.
        int best = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[best][c])) best = r;
        // No usable pivot means that m is singular. inv has not been written at this point, so the
        // caller's array is unchanged on failure.
        if (std::fabs(a[best][c]) < 1e-300) return false;
        std::swap(a[c], a[best]);
        // Copied first, because the loop overwrites a[c][c] when k reaches c and the remaining
        // columns still need the old value. The factor f below is copied for the same reason.
        double d = a[c][c];
        for (int k = 0; k < 8; ++k)
            a[c][k] /= d;
        for (int r = 0; r < 4; ++r)
            if (r != c) {
                double f = a[r][c];
                for (int k = 0; k < 8; ++k)
                    a[r][k] -= f * a[c][k];
            }
    }
    // The right half goes back in column order. Since m was copied into a at the start, inv may be
    // the same array as m.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            inv[c * 4 + r] = a[r][c + 4];
    return true;
}

// --- Matrix stacks ---------------------------------------------------------------------------
// In single precision and in the order a GL's own matrix code works, so that a recorded frame's
// matrices round as a drawn frame's do (the scene translates by tens of thousands of units).

using TMatrix = TGLRecorder::TMatrix;

// The one matrix each stack starts with, and the base on which rotations and orthographic
// projections are built.
constexpr TMatrix Identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The current matrix := current x m, each element a single-precision sum of four products.
void MultCurrent(const std::array<float, 16>& b) {
    // The new matrix goes on the right, so the transformation issued last acts on a vertex first,
    // as in GL.
    TMatrix& top = TGLRecorder::Active()->Current();
    std::array<float, 16> a;
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = static_cast<float>(top[i]);
    // Kept apart from a, since each element of the product needs a row of a and a column of b, and
    // a must stay whole until the last one is done.
    std::array<float, 16> product;
    MatrixProduct(a.data(), b.data(), product.data());
    for (size_t i = 0; i < product.size(); ++i)
        top[i] = product[i];
}

// Records name with the given numbers as its arguments.
void Record(const char* name, std::initializer_list<double> args) {
    AddV(name).Args = args;
}

void GLAPIENTRY R_glMatrixMode(GLenum mode) {
    Record("glMatrixMode", {double(mode)});
    // Stored as given. A mode other than projection or texture selects the model-view stack in
    // StackOf.
    TGLRecorder::Active()->MatrixMode = mode;
}
void GLAPIENTRY R_glLoadIdentity() {
    Record("glLoadIdentity", {});
    // Replaces the top matrix alone; those saved by glPushMatrix below it stay.
    TGLRecorder::Active()->Current() = Identity;
}
// Narrows sixteen values to single precision before they are used, so that the float and double
// entry points give the same rounding. A null m yields sixteen zeros.
template <typename T> std::array<float, 16> FromArray(const T* m) {
    std::array<float, 16> out{};
    for (size_t i = 0; i < out.size() && m; ++i)
        out[i] = static_cast<float>(m[i]);
    return out;
}
// Overwrites the top matrix without multiplying, which is what separates the two load stubs from
// glMultMatrixf.
void Load(const std::array<float, 16>& m) {
    TMatrix& top = TGLRecorder::Active()->Current();
    for (size_t i = 0; i < m.size(); ++i)
        top[i] = m[i];
}
void GLAPIENTRY R_glLoadMatrixf(const GLfloat* m) {
    Expand(AddV("glLoadMatrixf"), m, 16);
    Load(FromArray(m));
}
void GLAPIENTRY R_glLoadMatrixd(const GLdouble* m) {
    Expand(AddV("glLoadMatrixd"), m, 16);
    Load(FromArray(m));
}
void GLAPIENTRY R_glMultMatrixf(const GLfloat* m) {
    Expand(AddV("glMultMatrixf"), m, 16);
    MultCurrent(FromArray(m));
}
void GLAPIENTRY R_glPushMatrix() {
    Record("glPushMatrix", {});
    TGLRecorder* r = TGLRecorder::Active();
    std::vector<TMatrix>& stack = r->Stack(r->MatrixMode);
    // The copy leaves the current matrix unchanged after the push. back() is valid because the
    // constructor gives each stack one matrix and glPopMatrix keeps the last one.
    stack.push_back(stack.back());
}
// Popping the last matrix is a stack underflow: a GL refuses it and keeps the matrix.
void GLAPIENTRY R_glPopMatrix() {
    Record("glPopMatrix", {});
    TGLRecorder* r = TGLRecorder::Active();
    std::vector<TMatrix>& stack = r->Stack(r->MatrixMode);
    if (stack.size() > 1) stack.pop_back();
}
// Translation and scaling change only the columns they touch.
void GLAPIENTRY R_glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    Record("glTranslatef", {x, y, z});
    TMatrix& m = TGLRecorder::Active()->Current();
    // Column 3 becomes column 0 * x + column 1 * y + column 2 * z + column 3. After a scaling by
    // 2, a translation by (3, 0, 0) puts 6 into m[12], since it is measured in the scaled axes.
    for (size_t r = 0; r < 4; ++r)
        m[12 + r] = static_cast<float>(m[r]) * x + static_cast<float>(m[4 + r]) * y +
                    static_cast<float>(m[8 + r]) * z + static_cast<float>(m[12 + r]);
}
void GLAPIENTRY R_glScalef(GLfloat x, GLfloat y, GLfloat z) {
    Record("glScalef", {x, y, z});
    TMatrix& m = TGLRecorder::Active()->Current();
    // Column 3 is left alone, so scaling does not move the origin: after a translation by (5, 0,
    // 0), scaling by 2 leaves m[12] at 5.
    for (size_t r = 0; r < 4; ++r) {
        m[r] = static_cast<float>(m[r]) * x;
        m[4 + r] = static_cast<float>(m[4 + r]) * y;
        m[8 + r] = static_cast<float>(m[8 + r]) * z;
    }
}
void GLAPIENTRY R_glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    Record("glRotatef", {angle, x, y, z});
    const float len = std::sqrt(x * x + y * y + z * z);
    // An axis of length zero gives no direction to turn about, and dividing by len would spread
    // NaN through the matrix. Written as a negation, the test also catches a NaN length. The call
    // stays in the record, but the matrix is unchanged.
    if (!(len > 0)) return;
    const float a = angle * static_cast<float>(3.14159265358979323846 / 180);
    const float s = std::sin(a), c = std::cos(a);
    std::array<float, 16> m = FromArray(Identity.data());
    // A turn about one axis has exact zeros and ones, as a GL builds it.
    if (x == 0 && y == 0) {
        // On a single axis just the sign of the component matters, not its length: 90 degrees
        // about (0, 0, -2) is a turn of -90 about z. About +z, 90 degrees gives m[1] = 1 and m[4]
        // = -1, which takes x to y.
        const float sz = z > 0 ? s : -s;
        m[0] = c, m[1] = sz, m[4] = -sz, m[5] = c;
    } else if (x == 0 && z == 0) {
        // The signs are the reverse of the other two cases because a positive turn about y takes z
        // to x: at 90 degrees m[2] is -1, so x goes to -z.
        const float sy = y > 0 ? s : -s;
        m[0] = c, m[2] = -sy, m[8] = sy, m[10] = c;
    } else if (y == 0 && z == 0) {
        // A positive turn about x takes y to z: at 90 degrees m[6] is 1.
        const float sx = x > 0 ? s : -s;
        m[5] = c, m[6] = sx, m[9] = -sx, m[10] = c;
    } else {
        // The general axis-angle matrix needs a unit axis, hence the division by len. The values
        // are listed column by column. For 120 degrees about (1, 1, 1), t is 1.5 and the first
        // column comes to about (0, 1, 0), so x goes to y.
        const float ax = x / len, ay = y / len, az = z / len, t = 1 - c;
        m = {t * ax * ax + c,
             t * ax * ay + s * az,
             t * ax * az - s * ay,
             0,
             t * ax * ay - s * az,
             t * ay * ay + c,
             t * ay * az + s * ax,
             0,
             t * ax * az + s * ay,
             t * ay * az - s * ax,
             t * az * az + c,
             0,
             0,
             0,
             0,
             1};
    }
    MultCurrent(m);
}
void Ortho(float l, float r, float b, float t, float n, float f) {
    // Equal bounds would divide by zero, so the matrix is left as it was. The comparison is made
    // after narrowing to float, so two doubles that round to the same float count as equal.
    if (r == l || t == b || f == n) return;
    std::array<float, 16> m = FromArray(Identity.data());
    // Maps l..r, b..t and the depth range onto -1..1. With l = 0 and r = 640, m[0] is 2 / 640 and
    // m[12] is -1, so x = 0 gives -1 and x = 640 gives 1. With b = 480 and t = 0, m[5] is negative
    // and y runs downwards.
    m[0] = 2 / (r - l);
    m[5] = 2 / (t - b);
    // Negative because the eye looks along -z: a point at z = -n comes out at -1 and one at z = -f
    // at 1.
    m[10] = -2 / (f - n);
    m[12] = -(r + l) / (r - l);
    m[13] = -(t + b) / (t - b);
    m[14] = -(f + n) / (f - n);
    MultCurrent(m);
}
void Frustum(float l, float r, float b, float t, float n, float f) {
    if (r == l || t == b || f == n) return;
    // Starts from zeros rather than the identity, since m[15] must be 0 here: together with m[11]
    // = -1 it makes w equal to -z, the distance that the perspective division uses.
    std::array<float, 16> m{};
    m[0] = 2 * n / (r - l);
    m[5] = 2 * n / (t - b);
    m[8] = (r + l) / (r - l);
    m[9] = (t + b) / (t - b);
    // With n = 1 and f = 3, m[10] is -2 and m[14] is -3. A point at z = -1 gets depth -1 and w 1,
    // hence -1; one at z = -3 gets 3 and w 3, hence 1.
    m[10] = -(f + n) / (f - n);
    m[11] = -1;
    m[14] = -(2 * f * n) / (f - n);
    MultCurrent(m);
}
void GLAPIENTRY R_glOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    Record("glOrtho", {l, r, b, t, n, f});
    Ortho(float(l), float(r), float(b), float(t), float(n), float(f));
}
void GLAPIENTRY R_glFrustum(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    Record("glFrustum", {l, r, b, t, n, f});
    Frustum(float(l), float(r), float(b), float(t), float(n), float(f));
}
void GLAPIENTRY R_gluOrtho2D(GLdouble l, GLdouble r, GLdouble b, GLdouble t) {
    Record("gluOrtho2D", {l, r, b, t});
    // The near and far values -1 and 1 make m[10] -1 and the depth offset zero, so z is just
    // negated.
    Ortho(float(l), float(r), float(b), float(t), -1, 1);
}
// GLU builds the perspective matrix in double precision and multiplies it in.
void GLAPIENTRY R_gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    Record("gluPerspective", {fovy, aspect, zNear, zFar});
    // fovy is the full vertical angle in degrees; a is half of it in radians.
    const double a = fovy / 2 * 3.14159265358979323846 / 180, depth = zFar - zNear, sine = std::sin(a);
    // Each of these would lead to a division by zero below. The call is recorded, and the current
    // matrix stays as it was.
    if (depth == 0 || sine == 0 || aspect == 0) return;
    // The cotangent of the half angle is the vertical scale: a fovy of 90 gives 1, and with an
    // aspect of 2 the horizontal scale m[0] is 0.5.
    const double cotangent = std::cos(a) / sine;
    double m[16] = {};
    m[0] = cotangent / aspect;
    m[5] = cotangent;
    m[10] = -(zFar + zNear) / depth;
    m[11] = -1;
    m[14] = -2 * zNear * zFar / depth;
    MultCurrent(FromArray(m));
}
void GLAPIENTRY R_gluLookAt(GLdouble ex, GLdouble ey, GLdouble ez, GLdouble cx, GLdouble cy, GLdouble cz,
                            GLdouble ux, GLdouble uy, GLdouble uz) {
    Record("gluLookAt", {ex, ey, ez, cx, cy, cz, ux, uy, uz});
    // The direction of sight, from the eye to the centre.
    double f[3] = {cx - ex, cy - ey, cz - ez};
    // Leaves a zero vector as it is, which avoids NaN when the eye equals the centre or the up
    // vector lies along the line of sight.
    auto normalize = [](double* v) {
        const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (n > 0)
            for (int i = 0; i < 3; ++i)
                v[i] /= n;
    };
    normalize(f);
    // The sideways axis is f x up. It is normalised separately because its length depends on the
    // angle between the two, and the up vector may have any length.
    double s[3] = {f[1] * uz - f[2] * uy, f[2] * ux - f[0] * uz, f[0] * uy - f[1] * ux};
    normalize(s);
    // The true up axis, s x f. The two are perpendicular unit vectors, so the result already has
    // length 1.
    const double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
    double m[16] = {};
    for (int i = 0; i < 3; ++i) {
        // Each pass fills column i, which makes s, u and -f the rows of the matrix. An eye looking
        // along -z with y up gives the identity.
        m[i * 4 + 0] = s[i];
        m[i * 4 + 1] = u[i];
        m[i * 4 + 2] = -f[i];
    }
    m[15] = 1;
    MultCurrent(FromArray(m));
    // The translation must follow the rotation: multiplied in on the right, it first moves the eye
    // to the origin, and the turn then happens about that point.
    R_glTranslatef(float(-ex), float(-ey), float(-ez));
    TGLRecorder::Active()->Calls.pop_back(); // the translation is part of gluLookAt's call
}
void GLAPIENTRY R_glViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
    Record("glViewport", {double(x), double(y), double(w), double(h)});
    // Kept in Values so that a GL_VIEWPORT query returns the last viewport set, replacing the
    // constructor's starting one.
    TGLRecorder::Active()->Values[GL_VIEWPORT] = {double(x), double(y), double(w), double(h)};
}

// Works from the matrices and viewport passed in, not from the recorder's stacks. The record holds
// the three window coordinates alone.
GLint GLAPIENTRY R_gluUnProject(GLdouble wx, GLdouble wy, GLdouble wz, const GLdouble* model,
                                const GLdouble* proj, const GLint* view, GLdouble* ox, GLdouble* oy,
                                GLdouble* oz) {
    AddV("gluUnProject").Args = {wx, wy, wz};
    double pm[16], inv[16];
    // The projection goes on the left, as a point meets the model-view matrix first; the inverse
    // then undoes both in one step.
    MatrixProduct(proj, model, pm);
    // A singular matrix or an empty viewport returns GL_FALSE before the divisions below, with the
    // three outputs untouched.
    if (!Invert(pm, inv) || view[2] == 0 || view[3] == 0) return GL_FALSE;
    // Turns window coordinates into the -1..1 cube. In a viewport of (0, 0, 640, 480), the point
    // (320, 240) at depth 0.5 becomes (0, 0, 0); depth 0 is the near plane at -1 and depth 1 the
    // far plane at 1.
    double in[4] = {(wx - view[0]) / view[2] * 2 - 1, (wy - view[1]) / view[3] * 2 - 1, wz * 2 - 1, 1};
    double out[4];
    MatrixTransform(inv, in, out);
    // A w of zero is a point at infinity, which has no coordinates to return.
    if (out[3] == 0) return GL_FALSE;
    *ox = out[0] / out[3];
    *oy = out[1] / out[3];
    *oz = out[2] / out[3];
    return GL_TRUE;
}

// The forward path of gluUnProject: model-view, projection, division by w, then scaling to the
// viewport.
GLint GLAPIENTRY R_gluProject(GLdouble x, GLdouble y, GLdouble z, const GLdouble* model, const GLdouble* proj,
                              const GLint* view, GLdouble* wx, GLdouble* wy, GLdouble* wz) {
    AddV("gluProject").Args = {x, y, z};
    double in[4] = {x, y, z, 1}, eye[4], clip[4];
    MatrixTransform(model, in, eye);
    MatrixTransform(proj, eye, clip);
    // Points with w equal to 0 have no image, and the outputs keep their old values.
    if (clip[3] == 0) return GL_FALSE;
    // Stops at 3, because clip[3] is the divisor and must keep its value. Afterwards a centred
    // point, 0 in x, lands at half the viewport's width.
    for (int i = 0; i < 3; ++i)
        clip[i] /= clip[3];
    *wx = view[0] + (clip[0] + 1) / 2 * view[2];
    *wy = view[1] + (clip[1] + 1) / 2 * view[3];
    *wz = (clip[2] + 1) / 2;
    return GL_TRUE;
}

// Returns null for an array that is not tracked, such as the normals; enabling or disabling one of
// those is recorded and has no further effect. SetArray does not check for null, so an array added
// to the ARRAY list needs a case here as well.
TGLRecorder::TArray* ClientArray(GLenum array) {
    TGLRecorder* r = TGLRecorder::Active();
    switch (array) {
    case GL_VERTEX_ARRAY:
        return &r->VertexArray;
    case GL_TEXTURE_COORD_ARRAY:
        return &r->TexCoordArray;
    case GL_COLOR_ARRAY:
        return &r->ColorArray;
    default:
        return nullptr;
    }
}
void GLAPIENTRY R_glEnableClientState(GLenum array) {
    AddV("glEnableClientState").Args = {double(array)};
    if (TGLRecorder::TArray* a = ClientArray(array)) a->Enabled = true;
}
void GLAPIENTRY R_glDisableClientState(GLenum array) {
    AddV("glDisableClientState").Args = {double(array)};
    if (TGLRecorder::TArray* a = ClientArray(array)) a->Enabled = false;
}
// Carries the old Enabled over, since setting a pointer does not switch an array on or off in GL.
// The pointer is kept but its data is not copied, so the caller's memory must still be valid at
// glDrawArrays.
void SetArray(const char* name, GLenum array, GLint size, GLenum type, GLsizei stride, const void* ptr) {
    AddV(name).Args = {double(size), double(type), double(stride), 0};
    *ClientArray(array) = TGLRecorder::TArray{ClientArray(array)->Enabled, size, type, stride, ptr};
}
#define VELMORA_REC_ARRAY(name, array)                                                                       \
    void GLAPIENTRY R_##name(GLint size, GLenum type, GLsizei stride, const GLvoid* ptr) {                   \
        SetArray(#name, array, size, type, stride, ptr);                                                     \
    }
VELMORA_REC_OVERRIDES(VELMORA_REC_SKIP, VELMORA_REC_SKIP, VELMORA_REC_SKIP, VELMORA_REC_SKIP,
                      VELMORA_REC_ARRAY, VELMORA_REC_SKIP)
#undef VELMORA_REC_ARRAY
// Up to n floats of element i of an enabled GL_FLOAT array into out.
void ReadElement(const TGLRecorder::TArray& a, GLint i, float* out, int n) {
    // An array that is off, not of floats or without a pointer leaves out as it was, so the vertex
    // keeps the values it started with.
    if (!a.Enabled || a.Type != GL_FLOAT || !a.Pointer) return;
    // A stride of 0 means tightly packed elements: three floats take 12 bytes, so element 2 starts
    // at byte 24. The stride is in bytes, which is why the address is worked out through a char
    // pointer.
    const size_t stride = a.Stride ? size_t(a.Stride) : sizeof(float) * size_t(a.Size);
    const auto* p = reinterpret_cast<const float*>(static_cast<const char*>(a.Pointer) + stride * size_t(i));
    // Bounded by both n and the array's own size: a colour array of size 3 leaves the fourth
    // value, alpha, as it was.
    for (int k = 0; k < n && k < a.Size; ++k)
        out[k] = p[k];
}
void GLAPIENTRY R_glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    AddV("glDrawArrays").Args = {double(mode), double(first), double(count)};
    TGLRecorder* r = TGLRecorder::Active();
    // The vertices are read at the draw call, as the caller may reuse its arrays afterwards.
    // Successive draws append to the same list; the count recorded with each call tells how many
    // entries belong to it. A count of 0 adds none.
    for (GLint i = first; i < first + count; ++i) {
        TGLArrayVertex v;
        ReadElement(r->VertexArray, i, v.Position, 3);
        ReadElement(r->TexCoordArray, i, v.TexCoord, 2);
        ReadElement(r->ColorArray, i, v.Color, 4);
        r->ArrayVertices.push_back(v);
    }
}

} // namespace

// Gives text such as "glVertex3f(1, 2, 3)". The stream's default format keeps six significant
// digits, so 1234567 prints as 1.23457e+06; exact comparisons need Args or Has.
std::string TGLCall::ToString() const {
    std::ostringstream s;
    s << Name << '(';
    for (size_t i = 0; i < Args.size(); ++i)
        s << (i ? ", " : "") << Args[i];
    s << ')';
    return s.str();
}

// The table is saved in the initialiser list, before the body overwrites it, so that the
// destructor can put it back. The count of ended contexts is the baseline that Add compares with.
TGLRecorder::TGLRecorder() : Saved(GL), EndedContextsAtStart(EndedGLContexts()) {
    Live = this;
    // Tells CreateGLWindow that a table is in place, so it keeps these stubs instead of loading
    // real entry points.
    SetGLTableInstalled(true);
    // One identity matrix in each stack. Current and Top call back(), which needs a stack that is
    // not empty.
    ModelView = Projection = TextureStack = {Identity};
    // A viewport with a real size from the start, so that unprojecting through a queried viewport
    // works before glViewport has been called.
    Values[GL_VIEWPORT] = {0, 0, 640, 480};
// The generic stubs go in first and the hand-written ones replace some of them afterwards; in the
// reverse order the overrides would be lost. The optional entries become null, so code that tests
// for them finds them absent.
#define VELMORA_REC_INSTALL(ret, name, params, args) GL.name = Rec_##name;
    VELMORA_GL_FUNCTIONS(VELMORA_REC_INSTALL)
    VELMORA_GLU_FUNCTIONS(VELMORA_REC_INSTALL)
#define VELMORA_REC_ABSENT(ret, name, params, args) GL.name = nullptr;
    VELMORA_GL_OPTIONAL_FUNCTIONS(VELMORA_REC_ABSENT)
#undef VELMORA_REC_ABSENT
#undef VELMORA_REC_INSTALL
#define VELMORA_REC_OVERRIDE(name, ...) GL.name = R_##name;
    VELMORA_REC_OVERRIDES(VELMORA_REC_OVERRIDE, VELMORA_REC_OVERRIDE, VELMORA_REC_OVERRIDE,
                          VELMORA_REC_OVERRIDE, VELMORA_REC_OVERRIDE, VELMORA_REC_OVERRIDE)
#undef VELMORA_REC_OVERRIDE
}

TGLRecorder::~TGLRecorder() {
    // Puts back the table as it was when this recorder was made.
    GL = Saved;
    SetGLTableInstalled(false);
    // A recorder made later may have taken over Live, and it is then left in place.
    if (Live == this) Live = nullptr;
}

TGLRecorder* TGLRecorder::Active() {
    return Live;
}

// A template on Self so that one switch serves both const and non-const callers: auto& takes its
// constness from self. Modes that are not listed fall to the model-view stack.
template <typename Self> auto& TGLRecorder::StackOf(Self& self, GLenum mode) {
    switch (mode) {
    case GL_PROJECTION:
        return self.Projection;
    case GL_TEXTURE:
        return self.TextureStack;
    default:
        return self.ModelView;
    }
}

std::vector<TGLRecorder::TMatrix>& TGLRecorder::Stack(GLenum mode) {
    return StackOf(*this, mode);
}

// The top of the stack that MatrixMode selects. The reference must not be held across a push,
// which can move the vector's storage.
TGLRecorder::TMatrix& TGLRecorder::Current() {
    return Stack(MatrixMode).back();
}

const TGLRecorder::TMatrix& TGLRecorder::Top(GLenum mode) const {
    return StackOf(*this, mode).back();
}

// A fresh stack has depth 1, so balanced pushes and pops bring it back to 1.
int TGLRecorder::Depth(GLenum mode) const {
    return static_cast<int>(StackOf(*this, mode).size());
}

TGLCall& TGLRecorder::Add(const char* name) {
    // A call counts as made without a context when none is alive and at least one has ended since
    // this recorder was made. A test that opens no window therefore has nothing listed here. The
    // call joins Calls in either case.
    if (LiveGLContexts() == 0 && EndedGLContexts() > EndedContextsAtStart)
        CallsWithoutContext.push_back(name);
    Calls.push_back(TGLCall{name, {}});
    return Calls.back();
}

int TGLRecorder::Count(const std::string& name) const {
    int n = 0;
    // The comparison yields 0 or 1, which is added directly.
    for (const TGLCall& c : Calls)
        n += c.Name == name;
    return n;
}

// Returns copies in the order of the calls, which stay valid when more calls are recorded.
std::vector<TGLCall> TGLRecorder::Only(const std::string& name) const {
    std::vector<TGLCall> out;
    for (const TGLCall& c : Calls)
        if (c.Name == name) out.push_back(c);
    return out;
}

// The arguments must match in number and exactly in value. Floats are stored widened to double, so
// a recorded 0.1f does not equal 0.1 and has to be given as double(0.1f).
bool TGLRecorder::Has(const std::string& name, const std::vector<double>& args) const {
    for (const TGLCall& c : Calls)
        if (c.Name == name && c.Args == args) return true;
    return false;
}

std::string TGLRecorder::Trace() const {
    std::string s;
    for (const TGLCall& c : Calls)
        s += c.ToString() + "\n";
    return s;
}

std::vector<std::string> TGLRecorder::Names() const {
    std::vector<std::string> out;
    for (const TGLCall& c : Calls)
        out.push_back(c.Name);
    return out;
}
