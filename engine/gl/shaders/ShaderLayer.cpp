// ShaderLayer.cpp -- the shader layer's start, errors, matrices, render state, attribute
// stacks and queries (drawing: ShaderLayerDraw.cpp; textures and pixels: ShaderLayerTextures.cpp).
#include "engine/gl/shaders/ShaderLayer.h"

#include "engine/types/qxTypes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string_view>

namespace {

// Keeps the fixed-function state of the layer in memory and sets up the driver objects that draw
// it. Start has to succeed before other calls reach the driver: it loads the table D, checks the
// version, builds a first program and makes the streaming buffers, which Stop deletes again.
// Matrix calls offer a replay of themselves to Record and go no further if it accepts; otherwise
// they change the top of the stack chosen by S.MatrixMode and raise a serial. Errors wait in
// PendingError until glGetError, and the names of unserved calls collect in one set shared by all
// layers.
constexpr size_t MaxStackDepth[3] = {32, 32, 10};
constexpr size_t MaxAttribDepth = 16;

// Tells the two context kinds apart by the text's prefix. "OpenGL ES 3.2" sets es and passes on
// its major number 3; "3.2.0" is desktop and fails, as 3 is reached but minor 2 is below 3; "4.1"
// passes whatever its minor number. With a null version es is left untouched.
bool VersionAtLeast(const char* version, bool* es) {
    if (!version) return false;
    const char* v = version;
    *es = std::strncmp(v, "OpenGL ES ", 10) == 0;
    if (*es) v += 10;
    char* end = nullptr;
    const long major = std::strtol(v, &end, 10);
    // Text with no leading number, or with no dot right after it, is refused instead of being read
    // as version 0.
    if (end == v || *end != '.') return false;
    const long minor = std::strtol(end + 1, nullptr, 10);
    return *es ? major >= 3 : (major > 3 || (major == 3 && minor >= 3));
}

// A std::string must not be made from a null pointer, so a null from the driver becomes empty
// text.
std::string Text(const GLubyte* s) {
    return s ? reinterpret_cast<const char*>(s) : "";
}

// The calls not served since the last TakeUnservedShaderGLCalls, of every layer installed.
std::set<std::string, std::less<>>& UnservedCalls() {
    // Being static, the set outlives each layer, so names can still be taken after a layer was
    // removed. The transparent std::less<> is what lets Unserved search it by string_view.
    static std::set<std::string, std::less<>> calls;
    return calls;
}

} // namespace

TShaderLayer::TShaderLayer() {
    // GL starts light 0 with white diffuse and specular colours, unlike the other lights, and
    // starts with dithering enabled.
    S.Lights[0].Diffuse = {1, 1, 1, 1};
    S.Lights[0].Specular = {1, 1, 1, 1};
    S.Enabled[CapDither] = true;
    // Each stack gets its first matrix here and glPopMatrix refuses to remove the last, so back()
    // is valid in Top and glPushMatrix. The room for 32 covers the deepest limit, so pushes do not
    // reallocate.
    for (auto& stack : Stacks) {
        stack.reserve(32);
        stack.emplace_back();
    }
    AttribStack.reserve(MaxAttribDepth);
    ClientAttribStack.reserve(MaxAttribDepth);
    Immediate.reserve(1024);
    Assembled.reserve(2048);
    Widened.reserve(1024);
    Scratch.reserve(1024);
    Indices.reserve(4096);
}

// The GL objects made in Start are deleted by Stop, which needs their context current.
TShaderLayer::~TShaderLayer() = default;

// The failing returns all come before the stream's vertex array and buffers are made, so a failed
// start leaves none of those to delete.
bool TShaderLayer::Start(std::string* problem) {
    std::vector<std::string> missing;
    // This has to come first: even the version query below goes through a pointer that Load fills.
    if (!D.Load(&missing)) {
        std::string names;
        for (const std::string& m : missing)
            names += (names.empty() ? "" : ", ") + m;
        if (problem) *problem = "ShaderGL: the GL driver lacks " + names;
        return false;
    }
    const char* version = reinterpret_cast<const char*>(D.glGetString(GL_VERSION));
    if (!VersionAtLeast(version, &ES)) {
        if (problem)
            *problem = std::string("ShaderGL: GL 3.3 or GL ES 3.0 is needed, the context gives ") +
                       (version ? version : "no version");
        return false;
    }
    // From here on a null desktop pointer also means GL ES, so code that picks between the two
    // forms can test the pointer.
    if (ES) {
        // The loader hands out stubs for desktop names too; GL ES has only the float forms.
        D.glClearDepth = nullptr;
        D.glDepthRange = nullptr;
        D.glDrawBuffer = nullptr;
    }
    // Programs is given the address of D, so the table must stay where it is for as long as
    // programs are used.
    Programs.Start(&D, ES);
    std::string why;
    // Building the program of the default key now makes a driver that cannot compile the layer's
    // shaders fail the start, not the first draw.
    if (!Programs.Get(TShaderKey().Pack(), &why)) {
        if (problem) *problem = "ShaderGL: " + why;
        return false;
    }
    Vendor = Text(D.glGetString(GL_VENDOR));
    Renderer = Text(D.glGetString(GL_RENDERER)) + " (Velmora shader path)";
    // The text begins with 1.5, so a caller that parses the number sees that version and not the
    // context's own. The pointer cannot be null here, as VersionAtLeast refuses null.
    Version = std::string("1.5 Velmora shader path on ") + version;
    ShadingVersion = Text(D.glGetString(GL_SHADING_LANGUAGE_VERSION));
    // A fixed list, not the driver's: callers that search it see only these four names.
    Extensions = "GL_EXT_texture3D GL_EXT_blend_minmax GL_EXT_blend_subtract GL_ARB_framebuffer_object";
    D.glGenVertexArrays(1, &StreamVao);
    D.glGenBuffers(1, &StreamBuffer);
    // 1 << 22 is 4194304 bytes. The null data pointer below reserves that storage without filling
    // it.
    StreamSize = size_t(1) << 22;
    D.glBindBuffer(GL_ARRAY_BUFFER, StreamBuffer);
    D.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(StreamSize), nullptr, GL_STREAM_DRAW);
    MakeVertexArray(StreamVao, StreamBuffer);
    // The stream's index buffer belongs to its vertex array.
    D.glGenBuffers(1, &StreamIndexBuffer);
    IndexSize = size_t(1) << 20;
    // The element array binding is stored in the vertex array bound at the time, so this has to
    // come after the stream's vertex array is set up. Done earlier, StreamVao would not refer to
    // this buffer.
    D.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, StreamIndexBuffer);
    D.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(IndexSize), nullptr, GL_STREAM_DRAW);
    D.glGenTextures(1, &PixelTexture);
    // Points take their size from the program on desktop GL (always so on GL ES).
    if (!ES) D.glEnable(GL_PROGRAM_POINT_SIZE);
    GLint view[4] = {};
    // The layer takes over the viewport the context already has, and starts the scissor box at the
    // same rectangle. Both have to be in S before SyncDriver runs.
    D.glGetIntegerv(GL_VIEWPORT, view);
    std::copy(view, view + 4, S.Viewport.begin());
    S.Scissor = S.Viewport;
    SyncDriver();
    return true;
}

// Needs the context the objects were made in to be current. Empty places in Lists are skipped.
void TShaderLayer::Stop() {
    for (auto& list : Lists)
        if (list) {
            D.glDeleteVertexArrays(1, &list->Vao);
            D.glDeleteBuffers(1, &list->Buffer);
            D.glDeleteBuffers(1, &list->IndexBuffer);
        }
    Lists.clear();
    Programs.Clear();
    D.glBindVertexArray(0);
    D.glDeleteVertexArrays(1, &StreamVao);
    D.glDeleteBuffers(1, &StreamBuffer);
    D.glDeleteBuffers(1, &StreamIndexBuffer);
    D.glDeleteTextures(1, &PixelTexture);
    // GL keeps a deleted program alive while it is in use, so releasing the current one lets it go
    // if it was among those just cleared.
    D.glUseProgram(0);
}

// Each program also draws one triangle of no area, which covers no pixel: drivers that
// finish a program only when it first draws (llvmpipe) finish it now.
bool TShaderLayer::Warm(const std::vector<uint64_t>& keys, std::string* problem) {
    // A failing key does not end the loop: the others are still built, and the result is false if
    // one or more failed.
    bool all = true;
    const std::array<TShaderVertex, 3> nothing{};
    for (uint64_t key : keys) {
        std::string why;
        TShaderProgram* p = Programs.Get(key, &why);
        if (!p) {
            // The first failure is the one told.
            if (all && problem) *problem = "ShaderGL: " + why;
            all = false;
            continue;
        }
        D.glUseProgram(p->Name);
        GLint first = 0;
        // Stream gives back in first the vertex at which the draw has to start.
        Stream(nothing.data(), nothing.size(), &first);
        // BoundVao remembers the last binding so that a repeated one is skipped. It is assigned
        // within the call so that the record and the driver stay in step.
        if (BoundVao != StreamVao) D.glBindVertexArray(BoundVao = StreamVao);
        D.glDrawArrays(GL_TRIANGLES, first, 3);
    }
    // The loop called glUseProgram directly, so what the layer remembers as current no longer
    // holds. Without this reset the next draw could run with the last program warmed.
    Current = nullptr;
    KeyDirty = true;
    return all;
}

// --- Errors --------------------------------------------------------------------------------

void TShaderLayer::Error(GLenum code) {
    // The first error is kept until it is read: GL_INVALID_ENUM followed by GL_STACK_OVERFLOW
    // reports GL_INVALID_ENUM.
    if (PendingError == GL_NO_ERROR) PendingError = code;
}

// A value of 0 means there is none to show, and the name stands alone. The GL error is recorded on
// each call, but the name is stored, and in debug builds printed, only once between two takes.
void TShaderLayer::Unserved(const char* what, GLenum value) {
    Error(GL_INVALID_OPERATION);
    // snprintf cuts longer text to 159 characters and a terminator, and the cut text is then what
    // the set holds.
    std::array<char, 160> line{};
    if (value)
        (void)std::snprintf(line.data(), line.size(), "%s (0x%04X)", what, value);
    else
        (void)std::snprintf(line.data(), line.size(), "%s", what);
    // Found without a string made: an unserved call in every frame allocates once.
    if (UnservedCalls().contains(std::string_view(line.data()))) return;
    UnservedCalls().emplace(line.data());
#ifndef NDEBUG
    std::fprintf(stderr, "ShaderGL: %s is not served by the shader path\n", line.data());
    SetError(std::string("[ShaderGL] ") + line.data() + " is not served by the shader path");
#endif
}

// The names come out in sorted order, not in the order of the calls. Once taken, a call that
// happens again counts as new and is told again.
std::vector<std::string> TakeUnservedShaderGLCalls() {
    std::vector<std::string> calls(UnservedCalls().begin(), UnservedCalls().end());
    UnservedCalls().clear();
    return calls;
}

// The driver is asked even when the layer has an error of its own, so its flag is read too. The
// layer's error goes first, and the driver's is returned only when the layer has none.
GLenum TShaderLayer::glGetError() {
    const GLenum e = PendingError;
    PendingError = GL_NO_ERROR;
    const GLenum driver = D.glGetError();
    return e != GL_NO_ERROR ? e : driver;
}

// --- Matrices ------------------------------------------------------------------------------

TShaderMatrix& TShaderLayer::Top() {
    // Index 0 is modelview, 1 projection and 2 texture, the order MaxStackDepth uses as well. The
    // reference points into a vector, so use it before the next push or pop.
    const size_t i = S.MatrixMode == GL_PROJECTION ? 1 : S.MatrixMode == GL_TEXTURE ? 2 : 0;
    return Stacks[i].back();
}

// To be called after each change to the top of a stack. glPushMatrix leaves it out because the
// copy it pushes equals the old top.
void TShaderLayer::MatricesChanged() {
    ++Serial[TShaderProgram::Matrices];
    // Whether the texture matrix is the identity is part of the program.
    if (S.MatrixMode == GL_TEXTURE) KeyDirty = true;
}

// The lambda holds its own copy of the matrix and calls this method again when it is replayed. If
// Record takes it, the stack must stay as it is now, hence the return.
void TShaderLayer::MultTop(const TShaderMatrix& m) {
    if (Record([this, m] { MultTop(m); })) return;
    // The new matrix goes on the right, so the transform given last is the first to act on a
    // vertex.
    Top() = Top() * m;
    MatricesChanged();
}

void TShaderLayer::LoadTop(const TShaderMatrix& m) {
    if (Record([this, m] { LoadTop(m); })) return;
    Top() = m;
    MatricesChanged();
}

void TShaderLayer::glMatrixMode(GLenum mode) {
    // Recording comes before the check, so a recorded call with a bad mode raises its error when
    // it is replayed.
    if (Record([this, mode] { glMatrixMode(mode); })) return;
    if (mode != GL_MODELVIEW && mode != GL_PROJECTION && mode != GL_TEXTURE) return Error(GL_INVALID_ENUM);
    S.MatrixMode = mode;
}

void TShaderLayer::glLoadIdentity() {
    LoadTop(TShaderMatrix::Identity());
}

void TShaderLayer::glLoadMatrixf(const GLfloat* m) {
    TShaderMatrix t;
    // The 16 values are copied in the order given, and a recorded call keeps that copy, so the
    // caller's array is not needed after the return.
    std::copy(m, m + 16, t.M.begin());
    LoadTop(t);
}

void TShaderLayer::glLoadMatrixd(const GLdouble* m) {
    LoadTop(TShaderMatrix::FromDoubles(m));
}

void TShaderLayer::glMultMatrixf(const GLfloat* m) {
    TShaderMatrix t;
    std::copy(m, m + 16, t.M.begin());
    MultTop(t);
}

void TShaderLayer::glPushMatrix() {
    if (Record([this] { glPushMatrix(); })) return;
    const size_t i = S.MatrixMode == GL_PROJECTION ? 1 : S.MatrixMode == GL_TEXTURE ? 2 : 0;
    // The sizes include the matrix in use: with 10 on the texture stack, the next push is refused
    // and the stack stays unchanged.
    if (Stacks[i].size() >= MaxStackDepth[i]) return Error(GL_STACK_OVERFLOW);
    Stacks[i].push_back(Stacks[i].back());
}

void TShaderLayer::glPopMatrix() {
    if (Record([this] { glPopMatrix(); })) return;
    const size_t i = S.MatrixMode == GL_PROJECTION ? 1 : S.MatrixMode == GL_TEXTURE ? 2 : 0;
    // The last matrix stays, since Top relies on every stack having one.
    if (Stacks[i].size() <= 1) return Error(GL_STACK_UNDERFLOW);
    Stacks[i].pop_back();
    MatricesChanged();
}

void TShaderLayer::glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    // This changes the top in place and does not pass through MultTop, so it has to do its own
    // recording.
    if (Record([this, x, y, z] { glTranslatef(x, y, z); })) return;
    Top().Translate(x, y, z);
    MatricesChanged();
}

void TShaderLayer::glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    // MultTop does the recording. A Record here as well would offer the same call twice.
    MultTop(TShaderMatrix::Rotation(angle, x, y, z));
}

void TShaderLayer::glScalef(GLfloat x, GLfloat y, GLfloat z) {
    if (Record([this, x, y, z] { glScalef(x, y, z); })) return;
    Top().Scale(x, y, z);
    MatricesChanged();
}

void TShaderLayer::glOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    // Equal planes would divide by zero in the matrix. Unlike the mode check in glMatrixMode, this
    // one acts at once, even when the multiplication is then recorded.
    if (l == r || b == t || n == f) return Error(GL_INVALID_VALUE);
    MultTop(TShaderMatrix::Ortho(float(l), float(r), float(b), float(t), float(n), float(f)));
}

void TShaderLayer::glFrustum(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    // A perspective also needs both depth planes in front of the eye, so zero and negative
    // distances are refused along with equal planes.
    if (n <= 0 || f <= 0 || l == r || b == t || n == f) return Error(GL_INVALID_VALUE);
    MultTop(TShaderMatrix::Frustum(float(l), float(r), float(b), float(t), float(n), float(f)));
}

void TShaderLayer::gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    double m[16];
    // When PerspectiveMatrix refuses the values, the stack is left alone and no error is recorded
    // here.
    if (PerspectiveMatrix(fovy, aspect, zNear, zFar, m)) MultTop(TShaderMatrix::FromDoubles(m));
}

void TShaderLayer::gluOrtho2D(GLdouble l, GLdouble r, GLdouble b, GLdouble t) {
    // Planes of -1 and 1 give a depth scale of -2 / (1 - -1) = -1 and no offset, so z only changes
    // sign.
    glOrtho(l, r, b, t, -1, 1);
}

void TShaderLayer::gluLookAt(GLdouble ex, GLdouble ey, GLdouble ez, GLdouble cx, GLdouble cy, GLdouble cz,
                             GLdouble ux, GLdouble uy, GLdouble uz) {
    // A vector of length zero, as when eye and centre coincide, is left as it is to avoid dividing
    // by zero.
    auto normalize = [](std::array<float, 3>& v) {
        const float r = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (r == 0) return;
        for (float& x : v)
            x /= r;
    };
    auto cross = [](const std::array<float, 3>& a, const std::array<float, 3>& b) {
        return std::array<float, 3>{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                                    a[0] * b[1] - a[1] * b[0]};
    };
    // The subtraction is done in double and only the difference is narrowed, which keeps precision
    // when eye and centre are both far from the origin.
    std::array<float, 3> forward = {float(cx - ex), float(cy - ey), float(cz - ez)};
    const std::array<float, 3> up0 = {float(ux), float(uy), float(uz)};
    normalize(forward);
    std::array<float, 3> side = cross(forward, up0);
    normalize(side);
    // Side and forward are perpendicular and of unit length by now, so their cross product needs
    // no normalizing.
    const std::array<float, 3> up = cross(side, forward);
    TShaderMatrix m;
    // Storage is by column, so the three vectors become the rows of the rotation. With the eye at
    // (0, 0, 5), the centre at the origin and up (0, 1, 0), forward is (0, 0, -1), side (1, 0, 0)
    // and up (0, 1, 0), which gives the identity.
    for (size_t i = 0; i < 3; ++i) {
        m.M[i * 4 + 0] = side[i];
        m.M[i * 4 + 1] = up[i];
        m.M[i * 4 + 2] = -forward[i];
    }
    MultTop(m);
    // Multiplied on after the rotation, the move acts on vertices first: the eye goes to the
    // origin and the world is then turned. In the example above the origin lands at z = -5. While
    // recording, this is a second entry after the matrix.
    glTranslatef(float(-ex), float(-ey), float(-ez));
}

GLint TShaderLayer::gluProject(GLdouble objX, GLdouble objY, GLdouble objZ, const GLdouble* model,
                               const GLdouble* proj, const GLint* view, GLdouble* winX, GLdouble* winY,
                               GLdouble* winZ) {
    // Works on the matrices and viewport passed in; the layer's own stacks and S.Viewport are not
    // read.
    return ProjectPoint(objX, objY, objZ, model, proj, view, winX, winY, winZ);
}

GLint TShaderLayer::gluUnProject(GLdouble winX, GLdouble winY, GLdouble winZ, const GLdouble* model,
                                 const GLdouble* proj, const GLint* view, GLdouble* objX, GLdouble* objY,
                                 GLdouble* objZ) {
    return UnProjectPoint(winX, winY, winZ, model, proj, view, objX, objY, objZ);
}

// The texts are string literals, so the caller must not free them. A code not listed gives null.
const GLubyte* TShaderLayer::gluErrorString(GLenum error) {
    const char* s = nullptr;
    switch (error) {
    case GL_NO_ERROR:
        s = "no error";
        break;
    case GL_INVALID_ENUM:
        s = "invalid enumerant";
        break;
    case GL_INVALID_VALUE:
        s = "invalid value";
        break;
    case GL_INVALID_OPERATION:
        s = "invalid operation";
        break;
    case GL_STACK_OVERFLOW:
        s = "stack overflow";
        break;
    case GL_STACK_UNDERFLOW:
        s = "stack underflow";
        break;
    case GL_OUT_OF_MEMORY:
        s = "out of memory";
        break;
    case GL_TABLE_TOO_LARGE:
        s = "table too large";
        break;
    case GL_INVALID_FRAMEBUFFER_OPERATION:
        s = "invalid framebuffer operation";
        break;
    default:
        break;
    }
    return reinterpret_cast<const GLubyte*>(s);
}
