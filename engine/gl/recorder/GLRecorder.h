// GLRecorder.h -- a fake GL for tests: while a TGLRecorder lives, every entry of the GL table
// records its call (name and arguments) instead of reaching a driver.
#pragma once

#include "engine/gl/GLTable.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

// One recorded call. Numbers (enums, ints, floats, booleans) land in Args in call order.
// Pointer arguments whose pointee has a known size are expanded in place (glColor4fv gives
// 4 numbers, glLightfv/glMaterialfv as many as their pname takes, glLoadMatrixf 16,
// glDeleteTextures/glGenTextures the names); other pointers count as one 0 in Args. Queries
// record only what they ask: a glGet*v its pname, gluProject/gluUnProject the point.
struct TGLCall {
    std::string Name;
    std::vector<double> Args;
    std::string ToString() const; // "glBindTexture(3553, 5)"
};

// One vertex that glDrawArrays took from the enabled client arrays.
struct TGLArrayVertex {
    float Position[3] = {};
    float TexCoord[2] = {};
    float Color[4] = {};
};

// The recording GL. Installs itself into GL on construction and puts the previous table back
// on destruction; only one may live at a time. Every call lands in Calls; besides, it answers
// queries plausibly: glGenTextures hands out 1, 2, 3...; glGenLists 1, then past the last range
// (0 for an empty one); glIsEnabled follows glEnable/glDisable; the model-view, projection and
// texture matrices are kept in stacks as a GL keeps them (load, multiply, translate, rotate,
// scale, push, pop, glOrtho, glFrustum, gluPerspective, gluOrtho2D, gluLookAt; in single
// precision, multiplied with MatrixProduct), and a glGet*v of a matrix answers from them, so
// code that reads the matrices (view tests, picking, billboards) sees what it would see on a
// real GL; a glGet*v of another name reads Values (GL_VIEWPORT follows glViewport, from
// 0 0 640 480) and leaves names Values lacks untouched; glGetError returns NextError once;
// gluUnProject/gluProject do the real arithmetic on the matrices they are handed; glDrawArrays
// reads the client arrays into ArrayVertices. Every other entry only records and returns 0
// (a string: "Recording GL"). The optional entries (framebuffer objects) are absent while it
// lives, so callers take their plain paths.
class TGLRecorder {
  public:
    TGLRecorder();
    ~TGLRecorder();
    TGLRecorder(const TGLRecorder&) = delete;
    TGLRecorder& operator=(const TGLRecorder&) = delete;

    std::vector<TGLCall> Calls;
    std::map<GLenum, std::vector<double>> Values;
    std::set<GLenum> Enabled;
    GLenum NextError = GL_NO_ERROR;

    // glDrawArrays reads the enabled vertex, texture-coordinate and colour arrays (GL_FLOAT
    // only; a disabled array reads as zeros) as a GL would and appends the vertices here, in
    // draw order, besides recording the call itself.
    std::vector<TGLArrayVertex> ArrayVertices;

    void Clear() {
        Calls.clear();
        ArrayVertices.clear();
    }
    // The names of the calls made while no GL context lived, after one that lived when the
    // recorder started (or was made later) had ended: a driver would have had nowhere to send
    // them. Empty in a correct program.
    std::vector<std::string> CallsWithoutContext;

    // Number of calls named name.
    int Count(const std::string& name) const;
    // The calls named name, in order.
    std::vector<TGLCall> Only(const std::string& name) const;
    // True when some call named name had exactly these arguments.
    bool Has(const std::string& name, const std::vector<double>& args) const;
    // Every call on its own line, for failure messages.
    std::string Trace() const;
    // The names of all calls in order.
    std::vector<std::string> Names() const;

    // The live recorder, or null.
    static TGLRecorder* Active();

    // Used by the generated stubs.
    TGLCall& Add(const char* name);
    GLuint NextTexture = 1;
    GLuint NextList = 1;

    // Client-array state as the pointer calls and glEnable/DisableClientState left it.
    struct TArray {
        bool Enabled = false;
        GLint Size = 0;
        GLenum Type = 0;
        GLsizei Stride = 0;
        const void* Pointer = nullptr;
    };
    TArray VertexArray, TexCoordArray, ColorArray;

    // A 4x4 matrix in GL memory order (column-major).
    using TMatrix = std::array<double, 16>;
    // The top of the stack of GL_MODELVIEW, GL_PROJECTION or GL_TEXTURE (identity at start).
    const TMatrix& Top(GLenum mode) const;
    // The stack that glMatrixMode selected, and its depth.
    GLenum MatrixMode = GL_MODELVIEW;
    int Depth(GLenum mode) const;

    // Used by the matrix stubs: the current stack's top, and the stack of a mode.
    TMatrix& Current();
    std::vector<TMatrix>& Stack(GLenum mode);

  private:
    template <typename Self> static auto& StackOf(Self& self, GLenum mode);
    std::vector<TMatrix> ModelView, Projection, TextureStack;
    TGLTable Saved;
    uint64_t EndedContextsAtStart = 0;
};
