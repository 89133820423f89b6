// ShaderLayerDraw.cpp -- the shader layer's vertices: immediate mode, client arrays, primitives
// made into triangles, lines and points, wide lines as quads, the programs and their uniforms,
// the stream buffer, and display lists.
#include "engine/gl/shaders/ShaderLayer.h"

#include "engine/types/qxTypes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

// A vertex takes the current colour, normal and texture coordinate, or those of the enabled client
// arrays, and is cut with its neighbours into triangles, lines or points. Outside list
// compilation, Prepare then picks the program and uploads stale uniforms, and the vertices go
// through the stream buffer to a GL draw call. While a list is compiled they are stored in the
// list with an op that draws them; glEndList gives them their own buffers and CallOne replays the
// ops. BoundVao and Current mirror GL bindings, so code that binds or deletes those objects must
// keep them in step.
constexpr int MaxListNesting = 64;

// Unsigned bytes and shorts are scaled to 0..1, so a colour byte of 51 gives 0.2. The index i
// counts components of the given type, not bytes.
float Component(const void* base, GLenum type, size_t i) {
    switch (type) {
    case GL_FLOAT:
        return static_cast<const GLfloat*>(base)[i];
    case GL_DOUBLE:
        return float(static_cast<const GLdouble*>(base)[i]);
    case GL_SHORT:
        return float(static_cast<const GLshort*>(base)[i]);
    case GL_INT:
        return float(static_cast<const GLint*>(base)[i]);
    case GL_UNSIGNED_BYTE:
        return float(static_cast<const GLubyte*>(base)[i]) / 255.0F;
    case GL_BYTE:
        return float(static_cast<const GLbyte*>(base)[i]);
    case GL_UNSIGNED_SHORT:
        return float(static_cast<const GLushort*>(base)[i]) / 65535.0F;
    default:
        return 0;
    }
}

// Reads count components of array element p into out; float arrays, the usual kind, are copied
// as they are.
void Components(const void* p, GLenum type, size_t count, float* out) {
    // Counts other than 2, 3 and 4, such as a one-component texture coordinate, go on to the loop
    // below. Elements of out past count keep what the caller put there, and FetchVertex relies on
    // that for its defaults.
    if (type == GL_FLOAT) {
        // A copy of a fixed size is inlined, a call to memcpy costs more than the copy.
        switch (count) {
        case 2:
            std::memcpy(out, p, 2 * sizeof(float));
            return;
        case 3:
            std::memcpy(out, p, 3 * sizeof(float));
            return;
        case 4:
            std::memcpy(out, p, 4 * sizeof(float));
            return;
        default:
            break;
        }
    }
    for (size_t k = 0; k < count; ++k)
        out[k] = Component(p, type, k);
}

size_t TypeSize(GLenum type) {
    switch (type) {
    case GL_DOUBLE:
        return 8;
    case GL_FLOAT:
    case GL_INT:
    case GL_UNSIGNED_INT:
        return 4;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT:
        return 2;
    default:
        return 1;
    }
}

// A stride of 0 means tightly packed, so the step is the size of one element: three floats give 12
// bytes, and element 2 starts at byte 24.
const void* Element(const TShaderArray& a, GLint i) {
    const size_t stride = a.Stride ? size_t(a.Stride) : size_t(a.Size) * TypeSize(a.Type);
    return static_cast<const char*>(a.Pointer) + stride * size_t(i);
}

} // namespace

// --- Immediate mode ------------------------------------------------------------------------

void TShaderLayer::glBegin(GLenum mode) {
    if (InBegin) return Error(GL_INVALID_OPERATION);
    if (mode > GL_POLYGON) return Error(GL_INVALID_ENUM);
    InBegin = true;
    BeginMode = mode;
    Immediate.clear();
    // glNormal3f, glTexCoord3f and glArrayElement write S inside a primitive even under
    // GL_COMPILE, so the values from before it are kept here for glEnd to put back.
    if (Compiling && CompileMode == GL_COMPILE && !Replaying()) SavedCurrent = S;
}

void TShaderLayer::glEnd() {
    if (!InBegin) return Error(GL_INVALID_OPERATION);
    InBegin = false;
    // This comes before the op appended below, so that on replay the primitive is drawn first and
    // the current values change after it.
    Assemble(BeginMode, Immediate.data(), Immediate.size());
    if (!Compiling || Replaying()) return;
    if (CompileMode == GL_COMPILE) {
        // Compiling alone changes no current value.
        S.Color = SavedCurrent.Color;
        S.TexCoord = SavedCurrent.TexCoord;
        S.Normal = SavedCurrent.Normal;
    }
    // Running the list leaves the current values the list set as its calls left them.
    const uint8_t set = ListSet;
    const TVec4 color = ListColor, tex = ListTexCoord;
    const std::array<float, 3> normal = ListNormal;
    Compiling->Ops.emplace_back([this, set, color, tex, normal] {
        if (set & 4) S.TexCoord = tex;
        if (set & 2) S.Normal = normal;
        // SetColor and not a plain assignment, so that on replay the material follows the colour
        // when colour material is enabled.
        if (set & 1) SetColor(color);
    });
}

// While a list is compiled, the values it has set win over S, because under GL_COMPILE a recorded
// colour or normal does not reach S until the list runs. Attributes the list has not set take S
// for the moment; the inherit bits have them replaced on replay.
TShaderVertex TShaderLayer::CurrentVertex() const {
    TShaderVertex v;
    const bool listing = Compiling && !Replaying();
    v.Color = listing && (ListSet & 1) ? ListColor : S.Color;
    v.Normal = listing && (ListSet & 2) ? ListNormal : S.Normal;
    v.TexCoord = listing && (ListSet & 4) ? ListTexCoord : S.TexCoord;
    return v;
}

// A vertex outside glBegin and glEnd is dropped without an error. The attributes are copied into
// the vertex now, so a later colour or normal call affects just the vertices after it.
void TShaderLayer::PushVertex(const TVec4& position) {
    if (!InBegin) return;
    TShaderVertex v = CurrentVertex();
    v.Position = position;
    Immediate.push_back(v);
}

void TShaderLayer::glVertex2f(GLfloat x, GLfloat y) {
    PushVertex({x, y, 0, 1});
}

void TShaderLayer::glVertex2i(GLint x, GLint y) {
    PushVertex({float(x), float(y), 0, 1});
}

void TShaderLayer::glVertex2fv(const GLfloat* v) {
    PushVertex({v[0], v[1], 0, 1});
}

void TShaderLayer::glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    PushVertex({x, y, z, 1});
}

void TShaderLayer::glVertex3d(GLdouble x, GLdouble y, GLdouble z) {
    PushVertex({float(x), float(y), float(z), 1});
}

void TShaderLayer::glVertex3fv(const GLfloat* v) {
    PushVertex({v[0], v[1], v[2], 1});
}

void TShaderLayer::glVertex4f(GLfloat x, GLfloat y, GLfloat z, GLfloat w) {
    PushVertex({x, y, z, w});
}

void TShaderLayer::SetColor(const TVec4& c) {
    if (Compiling && !Replaying()) {
        ListColor = c;
        ListSet |= 1;
        // Inside glBegin no op is recorded: the vertices carry the colour, and glEnd records the
        // last one. Under GL_COMPILE both cases return before S changes, while
        // GL_COMPILE_AND_EXECUTE goes on to set the colour now as well.
        if (InBegin ? CompileMode == GL_COMPILE : Record([this, c] { SetColor(c); })) return;
    }
    S.Color = c;
    if (S.Enabled[CapColorMaterial]) TrackColorMaterial();
}

void TShaderLayer::glColor3f(GLfloat r, GLfloat g, GLfloat b) {
    SetColor({r, g, b, 1});
}

void TShaderLayer::glColor3fv(const GLfloat* v) {
    SetColor({v[0], v[1], v[2], 1});
}

void TShaderLayer::glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    SetColor({r, g, b, a});
}

void TShaderLayer::glColor4fv(const GLfloat* v) {
    SetColor({v[0], v[1], v[2], v[3]});
}

void TShaderLayer::glColor3ub(GLubyte r, GLubyte g, GLubyte b) {
    SetColor({float(r) / 255.0F, float(g) / 255.0F, float(b) / 255.0F, 1});
}

void TShaderLayer::glColor3ubv(const GLubyte* v) {
    glColor3ub(v[0], v[1], v[2]);
}

void TShaderLayer::glColor4ub(GLubyte r, GLubyte g, GLubyte b, GLubyte a) {
    SetColor({float(r) / 255.0F, float(g) / 255.0F, float(b) / 255.0F, float(a) / 255.0F});
}

void TShaderLayer::glColor4ubv(const GLubyte* v) {
    glColor4ub(v[0], v[1], v[2], v[3]);
}

void TShaderLayer::glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
    if (Compiling && !Replaying()) {
        ListNormal = {x, y, z};
        ListSet |= 2;
    }
    // Inside glBegin nothing is recorded and, unlike in SetColor, S is written even under
    // GL_COMPILE; glEnd restores it from SavedCurrent.
    if (!InBegin && Record([=, this] { glNormal3f(x, y, z); })) return;
    S.Normal = {x, y, z};
}

void TShaderLayer::glNormal3fv(const GLfloat* v) {
    glNormal3f(v[0], v[1], v[2]);
}

void TShaderLayer::glTexCoord1f(GLfloat s) {
    glTexCoord3f(s, 0, 0);
}

void TShaderLayer::glTexCoord2f(GLfloat s, GLfloat t) {
    glTexCoord3f(s, t, 0);
}

void TShaderLayer::glTexCoord2fv(const GLfloat* v) {
    glTexCoord3f(v[0], v[1], 0);
}

// The other glTexCoord calls end here with their missing coordinates as 0, which leaves one place
// that deals with lists. The fourth coordinate is fixed at 1.
void TShaderLayer::glTexCoord3f(GLfloat s, GLfloat t, GLfloat r) {
    if (Compiling && !Replaying()) {
        ListTexCoord = {s, t, r, 1};
        ListSet |= 4;
    }
    if (!InBegin && Record([=, this] { glTexCoord3f(s, t, r); })) return;
    S.TexCoord = {s, t, r, 1};
}

void TShaderLayer::glTexCoord3fv(const GLfloat* v) {
    glTexCoord3f(v[0], v[1], v[2]);
}

// The corners go round from (x1, y1) through (x2, y1), which is counterclockwise when x1 < x2 and
// y1 < y2. Going through glBegin and glEnd makes the rectangle work in a list without further
// code.
void TShaderLayer::glRectf(GLfloat x1, GLfloat y1, GLfloat x2, GLfloat y2) {
    glBegin(GL_POLYGON);
    glVertex2f(x1, y1);
    glVertex2f(x2, y1);
    glVertex2f(x2, y2);
    glVertex2f(x1, y2);
    glEnd();
}

// --- Client arrays -------------------------------------------------------------------------

void TShaderLayer::glEnableClientState(GLenum array) {
    // Client state takes effect at once even while a list is compiled, as GL leaves these calls
    // out of lists. What a list keeps is the array contents read at its draw calls.
    if (array == GL_VERTEX_ARRAY)
        C.Vertex.Enabled = true;
    else if (array == GL_NORMAL_ARRAY)
        C.Normal.Enabled = true;
    else if (array == GL_TEXTURE_COORD_ARRAY)
        C.TexCoord.Enabled = true;
    else if (array == GL_COLOR_ARRAY)
        C.Color.Enabled = true;
    else
        Unserved("glEnableClientState of this array", array);
}

void TShaderLayer::glDisableClientState(GLenum array) {
    if (array == GL_VERTEX_ARRAY)
        C.Vertex.Enabled = false;
    else if (array == GL_NORMAL_ARRAY)
        C.Normal.Enabled = false;
    else if (array == GL_TEXTURE_COORD_ARRAY)
        C.TexCoord.Enabled = false;
    else if (array == GL_COLOR_ARRAY)
        C.Color.Enabled = false;
}

// Just the pointer and the layout are kept. The memory is read when a draw or glArrayElement
// fetches from it, so it must stay valid until then. Enabled is carried over because setting a
// pointer must not switch the array on or off.
void TShaderLayer::glVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* ptr) {
    C.Vertex = {C.Vertex.Enabled, size, type, stride, ptr};
}

void TShaderLayer::glNormalPointer(GLenum type, GLsizei stride, const GLvoid* ptr) {
    C.Normal = {C.Normal.Enabled, 3, type, stride, ptr};
}

void TShaderLayer::glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* ptr) {
    C.TexCoord = {C.TexCoord.Enabled, size, type, stride, ptr};
}

void TShaderLayer::glColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* ptr) {
    C.Color = {C.Color.Enabled, size, type, stride, ptr};
}

// Starts from the current values, so an attribute whose array is off keeps them, and overwrites
// the rest from the arrays. Sizes are capped at 4 because position, colour and texture coordinate
// hold four floats each.
TShaderVertex TShaderLayer::FetchVertex(GLint i) const {
    TShaderVertex v = CurrentVertex();
    if (C.Vertex.Enabled)
        Components(Element(C.Vertex, i), C.Vertex.Type, std::min<size_t>(size_t(C.Vertex.Size), 4),
                   v.Position.data());
    if (C.Color.Enabled) {
        Components(Element(C.Color, i), C.Color.Type, std::min<size_t>(size_t(C.Color.Size), 4),
                   v.Color.data());
        // Without this, a three-component colour would keep the alpha of the current colour that
        // CurrentVertex filled in.
        if (C.Color.Size == 3) v.Color[3] = 1;
    }
    if (C.Normal.Enabled) Components(Element(C.Normal, i), C.Normal.Type, 3, v.Normal.data());
    if (C.TexCoord.Enabled) {
        // Components the array lacks must not come from the current texture coordinate: a
        // two-component array gives (s, t, 0, 1).
        v.TexCoord = {0, 0, 0, 1};
        Components(Element(C.TexCoord, i), C.TexCoord.Type, std::min<size_t>(size_t(C.TexCoord.Size), 4),
                   v.TexCoord.data());
    }
    return v;
}

void TShaderLayer::glArrayElement(GLint i) {
    if (!InBegin) return;
    const TShaderVertex v = FetchVertex(i);
    // The array values also become the current ones, as if glColor, glNormal and glTexCoord had
    // been called. With the vertex array off, that is the whole effect of the call.
    if (C.Color.Enabled) S.Color = v.Color;
    if (C.Normal.Enabled) S.Normal = v.Normal;
    if (C.TexCoord.Enabled) S.TexCoord = v.TexCoord;
    if (C.Vertex.Enabled) Immediate.push_back(v);
}

void TShaderLayer::glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    if (count < 0 || first < 0) return Error(GL_INVALID_VALUE);
    if (InBegin) return Error(GL_INVALID_OPERATION);
    if (!C.Vertex.Enabled) return;
    // Immediate is borrowed as scratch space. The InBegin check above allows it, since no
    // primitive is being collected there.
    Immediate.clear();
    for (GLint i = 0; i < count; ++i)
        Immediate.push_back(FetchVertex(first + i));
    // Attributes read from arrays are fixed in the vertices, so a list must not replace them with
    // current values on replay. Submit reads these bits during Assemble; they return to 0
    // afterwards so that a later glEnd does not see them.
    ArraysGiven =
        uint8_t((C.Color.Enabled ? 1 : 0) | (C.Normal.Enabled ? 2 : 0) | (C.TexCoord.Enabled ? 4 : 0));
    Assemble(mode, Immediate.data(), Immediate.size());
    ArraysGiven = 0;
}

void TShaderLayer::glDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices) {
    if (count < 0) return Error(GL_INVALID_VALUE);
    if (type != GL_UNSIGNED_BYTE && type != GL_UNSIGNED_SHORT && type != GL_UNSIGNED_INT)
        return Error(GL_INVALID_ENUM);
    if (InBegin) return Error(GL_INVALID_OPERATION);
    if (!C.Vertex.Enabled || count == 0) return;
    // The reader is chosen once per call. The lambdas capture nothing, so they convert to the
    // plain function pointer that CompileIndexed takes too.
    GLuint (*const read)(const GLvoid*, GLsizei) = type == GL_UNSIGNED_BYTE
        ? [](const GLvoid* p, GLsizei k) -> GLuint { return static_cast<const GLubyte*>(p)[k]; }
    : type == GL_UNSIGNED_SHORT
        ? [](const GLvoid* p, GLsizei k) -> GLuint { return static_cast<const GLushort*>(p)[k]; }
        : [](const GLvoid* p, GLsizei k) -> GLuint { return static_cast<const GLuint*>(p)[k]; };
    auto index = [read, indices](GLsizei k) { return read(indices, k); };
    // GL_COMPILE_AND_EXECUTE does not come this way: it takes the plain path at the end, where
    // Submit both stores and draws.
    if (mode == GL_TRIANGLES && Compiling && !Replaying() && CompileMode == GL_COMPILE)
        return CompileIndexed(count, read, indices);
    if (mode == GL_TRIANGLES && !(Compiling && !Replaying())) {
        // Each vertex of the range the indices span once, the indices rebased onto it.
        GLuint low = index(0), high = low;
        for (GLsizei k = 1; k < count; ++k) {
            low = std::min(low, index(k));
            high = std::max(high, index(k));
        }
        Immediate.clear();
        for (GLuint i = low; i <= high; ++i)
            Immediate.push_back(FetchVertex(GLint(i)));
        Indices.clear();
        for (GLsizei k = 0; k + 2 < count; k += 3)
            for (GLsizei j = 0; j < 3; ++j)
                Indices.push_back(index(k + j) - low);
        if (DrawIndexed(Immediate.data(), Immediate.size())) return;
    }
    // The plain path sends one vertex per index, repeated where indices repeat, so that Assemble
    // can cut the primitive by position.
    Immediate.clear();
    for (GLsizei k = 0; k < count; ++k)
        Immediate.push_back(FetchVertex(GLint(index(k))));
    ArraysGiven =
        uint8_t((C.Color.Enabled ? 1 : 0) | (C.Normal.Enabled ? 2 : 0) | (C.TexCoord.Enabled ? 4 : 0));
    Assemble(mode, Immediate.data(), Immediate.size());
    ArraysGiven = 0;
}

void TShaderLayer::CompileIndexed(GLsizei count, GLuint (*index)(const GLvoid*, GLsizei),
                                  const GLvoid* indices) {
    // The op below holds this raw pointer. It stays valid after glEndList, which moves the
    // unique_ptr into Lists but leaves the object where it is.
    TShaderList* list = Compiling.get();
    GLuint low = index(indices, 0), high = low;
    for (GLsizei k = 1; k < count; ++k) {
        low = std::min(low, index(indices, k));
        high = std::max(high, index(indices, k));
    }
    // Indices are stored relative to the list's whole vertex array: with 100 vertices already
    // there, indices 12, 10, 11 become 102, 100, 101. The draw then needs no base vertex.
    const auto base = GLuint(list->Vertices.size());
    for (GLuint i = low; i <= high; ++i)
        list->Vertices.push_back(FetchVertex(GLint(i)));
    const size_t first = list->Indices.size();
    for (GLsizei k = 0; k + 2 < count; k += 3)
        for (GLsizei j = 0; j < 3; ++j)
            list->Indices.push_back(index(indices, k + j) - low + base);
    const size_t n = list->Indices.size() - first;
    const uint8_t given =
        uint8_t((C.Color.Enabled ? 1 : 0) | (C.Normal.Enabled ? 2 : 0) | (C.TexCoord.Enabled ? 4 : 0));
    // The bits left at 1 are attributes that neither the list nor an array has set. With ListSet 1
    // (colour) and given 4 (texture coordinate) the result is 2, so the normal is taken from the
    // current value at replay.
    const auto inherit = uint8_t(~(ListSet | given) & 7);
    if (n > 0)
        list->Ops.emplace_back([this, list, first, n, inherit] { DrawListIndexed(list, first, n, inherit); });
}

// --- Primitives ----------------------------------------------------------------------------

// Every primitive becomes triangles, lines or points. Strips, fans and polygons are cut so that
// the vertex the flat shade model takes is the last of each triangle, as the fixed pipeline
// takes it (a list compiled under one shade model and run under the other keeps its cut).
void TShaderLayer::Assemble(GLenum mode, const TShaderVertex* v, size_t n) {
    if (mode == GL_POINTS) {
        // Points go as they are.
        if (n > 0) Submit(GL_POINTS, v, n);
        return;
    }
    Assembled.clear();
    GLenum primitive = GL_TRIANGLES;
    if (mode == GL_LINES || mode == GL_LINE_STRIP || mode == GL_LINE_LOOP) {
        AssembleLines(mode, v, n);
        primitive = GL_LINES;
    } else if (mode == GL_QUADS && !(Compiling && !Replaying())) {
        // Four vertices a quad, cut by index along the diagonal from the second vertex to the
        // fourth under either shade model, as the fixed pipeline cuts quads drawn at once: both
        // halves end with the fourth vertex, the one the flat shade model takes. (A quad compiled
        // into a list is cut as AssembleTriangles cuts it.)
        Indices.clear();
        for (GLuint q = 0; q + 3 < n; q += 4)
            for (GLuint k : {0, 1, 3, 1, 2, 3})
                Indices.push_back(q + k);
        // Fewer than four vertices make no quad, so nothing is drawn. For one quad the indices 0 1
        // 3 and 1 2 3 let four vertices be sent instead of six.
        if (Indices.empty() || DrawIndexed(v, n)) return;
        AssembleTriangles(mode, v, n);
    } else if (mode <= GL_POLYGON) {
        AssembleTriangles(mode, v, n);
    } else {
        return Error(GL_INVALID_ENUM);
    }
    // Too few vertices for the mode leave Assembled empty, and then neither a draw nor a list op
    // is made.
    if (!Assembled.empty()) Submit(primitive, Assembled.data(), Assembled.size());
}

void TShaderLayer::AssembleLines(GLenum mode, const TShaderVertex* v, size_t n) {
    auto line = [&](size_t a, size_t b) {
        Assembled.push_back(v[a]);
        Assembled.push_back(v[b]);
    };
    if (mode == GL_LINES) {
        for (size_t i = 0; i + 1 < n; i += 2)
            line(i, i + 1);
        return;
    }
    for (size_t i = 0; i + 1 < n; ++i)
        line(i, i + 1);
    // Strips and loops share the segments above, and a loop adds the one back to the start. Two
    // vertices already have their segment, so nothing is added for them.
    if (mode == GL_LINE_LOOP && n > 2) line(n - 1, 0);
}

// Appends to Assembled, which Assemble has cleared. The vertex orders below keep the winding of
// the uncut primitive, since culling and two-sided lighting depend on it.
void TShaderLayer::AssembleTriangles(GLenum mode, const TShaderVertex* v, size_t n) {
    auto tri = [&](size_t a, size_t b, size_t c) {
        Assembled.push_back(v[a]);
        Assembled.push_back(v[b]);
        Assembled.push_back(v[c]);
    };
    switch (mode) {
    case GL_TRIANGLES:
        for (size_t i = 0; i + 2 < n; i += 3)
            tri(i, i + 1, i + 2);
        break;
    case GL_TRIANGLE_STRIP:
        // Odd triangles swap their first two vertices to keep the winding, with the newest vertex
        // still last: five vertices give 0 1 2, 2 1 3 and 2 3 4.
        for (size_t i = 0; i + 2 < n; ++i)
            (i % 2 == 0) ? tri(i, i + 1, i + 2) : tri(i + 1, i, i + 2);
        break;
    case GL_TRIANGLE_FAN:
        for (size_t i = 1; i + 1 < n; ++i)
            tri(0, i, i + 1);
        break;
    case GL_QUADS:
        // Quads compiled into a list: cut along the diagonal from the first vertex, as the fixed
        // pipeline cuts a list's quads; flat quads along the other, so that both halves end with
        // the fourth vertex, whose colour they take.
        for (size_t i = 0; i + 3 < n; i += 4) {
            if (S.ShadeModel == GL_FLAT) {
                tri(i, i + 1, i + 3);
                tri(i + 1, i + 2, i + 3);
            } else {
                tri(i, i + 1, i + 2);
                tri(i, i + 2, i + 3);
            }
        }
        break;
    case GL_QUAD_STRIP:
        // A strip quad goes round as i, i + 1, i + 3, i + 2. Both halves keep that winding and end
        // with i + 3, the vertex whose colour a flat quad takes; the first quad gives 2 0 3 and 0
        // 1 3.
        for (size_t i = 0; i + 3 < n; i += 2) {
            tri(i + 2, i, i + 3);
            tri(i, i + 1, i + 3);
        }
        break;
    default: // GL_POLYGON
        // A flat polygon takes the colour of its first vertex, so vertex 0 goes last. Rotating a
        // fan's triangles like this keeps their winding: five vertices give 1 2 0, 2 3 0 and 3 4
        // 0.
        for (size_t i = 1; i + 1 < n; ++i)
            tri(i, i + 1, 0);
        break;
    }
}

void TShaderLayer::Submit(GLenum primitive, const TShaderVertex* v, size_t n) {
    if (Compiling && !Replaying()) {
        TShaderList* list = Compiling.get();
        // The vertices are copied, because v points at scratch space that the next draw
        // overwrites. The op then needs just a start and a count.
        const size_t first = list->Vertices.size();
        list->Vertices.insert(list->Vertices.end(), v, v + n);
        // ListSet is read at the primitive's place in the list, so a colour set later in the list
        // does not count as set for this draw.
        const auto inherit = uint8_t(~(ListSet | ArraysGiven) & 7);
        list->Ops.emplace_back(
            [this, list, primitive, first, n, inherit] { DrawList(list, primitive, first, n, inherit); });
        if (CompileMode == GL_COMPILE) return;
    }
    DrawStream(primitive, v, n);
}

void TShaderLayer::DrawStream(GLenum primitive, const TShaderVertex* v, size_t n) {
    // Widths are rounded to whole pixels, so a line below 1.5 is one pixel wide and can go to GL
    // as it is.
    if (primitive == GL_LINES && S.LineWidth >= 1.5F) {
        WidenLines(v, n);
        if (Widened.empty()) return;
        v = Widened.data();
        n = Widened.size();
        primitive = GL_TRIANGLES;
    }
    // Prepare reads this flag for the program key. It is cleared even when Prepare fails, or a
    // following indexed draw, which does not set it, would pick the point variant.
    WantSnap = OddPoints(primitive);
    const bool ready = Prepare();
    WantSnap = false;
    if (!ready) return;
    GLint first = 0;
    Stream(v, n, &first);
    // BoundVao mirrors the GL binding; assigning it inside the call keeps the two in step, and a
    // bind that would change nothing is skipped.
    if (BoundVao != StreamVao) D.glBindVertexArray(BoundVao = StreamVao);
    // Quads made from lines wind one way or the other with the line's direction, so culling would
    // drop some of them. Comparing v with Widened.data() tells them from real triangles.
    const bool unCull = primitive == GL_TRIANGLES && v == Widened.data() && S.Enabled[CapCullFace];
    if (unCull) D.glDisable(GL_CULL_FACE);
    D.glDrawArrays(primitive, first, GLsizei(n));
    ++Count.Draws;
    if (unCull) D.glEnable(GL_CULL_FACE);
}

// Attributes the list did not set (inherit) come from the current values of the moment.
void TShaderLayer::DrawList(const TShaderList* list, GLenum primitive, size_t first, size_t n,
                            uint8_t inherit) {
    // The quads of wide lines depend on the matrices, viewport and line width at the time of the
    // call, so they cannot come from the list's fixed GL buffer. The copy kept in Vertices goes
    // through the stream instead.
    if ((primitive == GL_LINES && S.LineWidth >= 1.5F) || !list->Vao) {
        if (!inherit) return DrawStream(primitive, list->Vertices.data() + first, n);
        // The list's own vertices must stay as they are, since the current values may differ at
        // the next replay.
        Scratch.assign(list->Vertices.begin() + long(first), list->Vertices.begin() + long(first + n));
        for (TShaderVertex& v : Scratch) {
            if (inherit & 1) v.Color = S.Color;
            if (inherit & 2) v.Normal = S.Normal;
            if (inherit & 4) v.TexCoord = S.TexCoord;
        }
        return DrawStream(primitive, Scratch.data(), Scratch.size());
    }
    // The program takes those from uniforms: the vertex layout stays one, so the driver keeps
    // one variant of each program.
    WantInherit = inherit;
    WantSnap = OddPoints(primitive);
    const bool ready = Prepare();
    WantInherit = 0;
    WantSnap = false;
    if (!ready) return;
    if (BoundVao != list->Vao) D.glBindVertexArray(BoundVao = list->Vao);
    D.glDrawArrays(primitive, GLint(first), GLsizei(n));
    ++Count.Draws;
}

// The index buffer holds the indices of the whole list, so first is scaled to bytes: index 30
// starts at byte 120. Binding the list's vertex array brings its index buffer along.
void TShaderLayer::DrawListIndexed(const TShaderList* list, size_t first, size_t n, uint8_t inherit) {
    WantInherit = inherit;
    const bool ready = Prepare();
    WantInherit = 0;
    if (!ready) return;
    if (BoundVao != list->Vao) D.glBindVertexArray(BoundVao = list->Vao);
    // A buffer offset travels as a pointer, as the GL defines it.
    const void* at =
        reinterpret_cast<const void*>(first * sizeof(GLuint)); // NOLINT(performance-no-int-to-ptr)
    D.glDrawElements(GL_TRIANGLES, GLsizei(n), GL_UNSIGNED_INT, at);
    ++Count.Draws;
}

bool TShaderLayer::DrawIndexed(const TShaderVertex* v, size_t n) {
    if (Compiling && !Replaying()) return false;
    // True although nothing is drawn: Prepare has already recorded the error, and false would send
    // the caller down the plain path to fail again.
    if (!Prepare()) return true;
    GLint first = 0;
    Stream(v, n, &first);
    // This must come before StreamIndices. The element buffer binding belongs to the vertex array,
    // so with a list's array still bound the indices would be written into that list's buffer.
    if (BoundVao != StreamVao) D.glBindVertexArray(BoundVao = StreamVao);
    size_t offset = 0;
    StreamIndices(first, &offset);
    // A buffer offset travels as a pointer, as the GL defines it.
    const void* at = reinterpret_cast<const void*>(offset); // NOLINT(performance-no-int-to-ptr)
    D.glDrawElements(GL_TRIANGLES, GLsizei(Indices.size()), GL_UNSIGNED_INT, at);
    ++Count.Draws;
    return true;
}

// Indices (rebased by firstVertex) appended to the stream's index buffer, which the stream's
// vertex array (bound) holds; *offset is where they start.
void TShaderLayer::StreamIndices(GLint firstVertex, size_t* offset) {
    // Changes Indices in place, so callers fill it afresh for each draw. With the vertices placed
    // at 500 in the stream, indices 2, 0, 1 become 502, 500, 501.
    for (GLuint& i : Indices)
        i += GLuint(firstVertex);
    *offset = StreamInto(GL_ELEMENT_ARRAY_BUFFER, Indices.data(), Indices.size() * sizeof(GLuint), &IndexSize,
                         &IndexUsed);
}

// Lines wider than a pixel as quads: each segment (cut at the near plane) pushed out by half
// the width (a whole number of pixels), across its minor axis in window pixels, as the fixed pipeline widens
// them.
void TShaderLayer::WidenLines(const TShaderVertex* v, size_t n) {
    Widened.clear();
    const float width = std::round(S.LineWidth);
    const TShaderMatrix mvp = Stacks[1].back() * Stacks[0].back();
    const float vw = float(std::max(S.Viewport[2], 1)), vh = float(std::max(S.Viewport[3], 1));
    // Colour, normal and texture coordinate are cut together with the position, so that they are
    // right at the new end point.
    auto lerp = [](const TShaderVertex& a, const TShaderVertex& b, float t) {
        TShaderVertex r = a;
        for (size_t k = 0; k < 4; ++k) {
            r.Position[k] = a.Position[k] + (b.Position[k] - a.Position[k]) * t;
            r.Color[k] = a.Color[k] + (b.Color[k] - a.Color[k]) * t;
            r.TexCoord[k] = a.TexCoord[k] + (b.TexCoord[k] - a.TexCoord[k]) * t;
        }
        for (size_t k = 0; k < 3; ++k)
            r.Normal[k] = a.Normal[k] + (b.Normal[k] - a.Normal[k]) * t;
        return r;
    };
    for (size_t i = 0; i + 1 < n; i += 2) {
        TShaderVertex a = v[i], b = v[i + 1];
        std::array<float, 4> ca = mvp.Apply(a.Position), cb = mvp.Apply(b.Position);
        // In clip space z + w is negative behind the near plane and 0 on it. A segment with both
        // ends behind is dropped.
        const float da = ca[2] + ca[3], db = cb[2] + cb[3];
        if (da < 0 && db < 0) continue;
        // The cut lies where z + w reaches 0: da = -1 and db = 3 give t = -1 / (-1 - 3) = 0.25. It
        // has to happen before the division by w, which would mirror points behind the eye.
        if (da < 0) a = lerp(a, b, da / (da - db)), ca = mvp.Apply(a.Position);
        if (db < 0) b = lerp(b, a, db / (db - da)), cb = mvp.Apply(b.Position);
        if (ca[3] <= 0 || cb[3] <= 0) continue;
        const float dx = (cb[0] / cb[3] - ca[0] / ca[3]) * vw, dy = (cb[1] / cb[3] - ca[1] / ca[3]) * vh;
        // A mostly horizontal line is widened in y, a mostly vertical one in x, and a tie counts
        // as horizontal. Offsets are in normalised device units, where the window spans 2, so
        // width / vh is half the width: width 3 at height 600 gives 0.005, or 1.5 pixels.
        const std::array<float, 2> off = std::fabs(dx) >= std::fabs(dy) ? std::array<float, 2>{0, width / vh}
                                                                        : std::array<float, 2>{width / vw, 0};
        TShaderVertex a0 = a, a1 = a, b0 = b, b1 = b;
        a0.Offset = {-off[0], -off[1]};
        a1.Offset = off;
        b0.Offset = {-off[0], -off[1]};
        b1.Offset = off;
        // Two triangles share the diagonal from a0 to b1. Both end in a copy of b, the end whose
        // colour flat shading takes for a line.
        for (const TShaderVertex* q : {&a0, &a1, &b1, &a0, &b1, &b0})
            Widened.push_back(*q);
    }
}

// --- Programs and uniforms ------------------------------------------------------------------

uint64_t TShaderLayer::CurrentKey() const {
    TShaderKey k;
    const TShaderTexture* t3 = nullptr;
    const TShaderTexture* t2 = nullptr;
    // GL draws as if texturing were off when the texture is incomplete, and null stands for that
    // here. The default minification filter uses mipmaps, so a texture with level 0 alone stays
    // off until its filter becomes GL_NEAREST or GL_LINEAR.
    auto complete = [this](GLuint name) -> const TShaderTexture* {
        auto it = TextureInfo.find(name);
        if (it == TextureInfo.end() || !it->second.HasImage) return nullptr;
        const GLint f = it->second.MinFilter;
        if (f != GL_NEAREST && f != GL_LINEAR && !it->second.HasMipmaps) return nullptr;
        return &it->second;
    };
    if (S.Enabled[CapTexture3D]) t3 = complete(S.Bound3D);
    // An enabled 3D texture hides the 2D one even when it is incomplete, following GL's ranking of
    // the targets.
    if (!t3 && S.Enabled[CapTexture2D] && !S.Enabled[CapTexture3D]) t2 = complete(S.Bound2D);
    if (const TShaderTexture* t = t3 ? t3 : t2) {
        k.Texture = t3 ? TShaderKey::Texture3D : TShaderKey::Texture2D;
        k.Base = t->Base;
        k.Swizzle = t->Swizzle;
        k.Env = S.EnvMode == GL_REPLACE ? TShaderKey::Replace
                : S.EnvMode == GL_DECAL ? TShaderKey::Decal
                : S.EnvMode == GL_BLEND ? TShaderKey::Blend
                : S.EnvMode == GL_ADD   ? TShaderKey::Add
                                        : TShaderKey::Modulate;
        k.TextureMatrix = Stacks[2].back().M != TShaderMatrix::Identity().M;
    }
    // The comparison functions are numbered in a row from GL_NEVER, so the difference is 0 to 7;
    // GL_GREATER gives 4.
    if (S.Enabled[CapAlphaTest]) k.AlphaFunc = uint8_t(S.AlphaFunc - GL_NEVER);
    if (S.Enabled[CapFog])
        k.Fog = S.FogMode == GL_LINEAR ? TShaderKey::FogLinear
                : S.FogMode == GL_EXP2 ? TShaderKey::FogExp2
                                       : TShaderKey::FogExp;
    k.Flat = S.ShadeModel == GL_FLAT;
    if (S.Enabled[CapLighting]) {
        k.Lighting = true;
        for (size_t i = 0; i < 8; ++i) {
            if (!S.Enabled[size_t(CapLight0) + i]) continue;
            // Light i owns bit i of each mask, so light 2 sets 4. A directional light (w of 0),
            // one without a cone (cutoff 180) and one with attenuation 1, 0, 0 leave the matching
            // mask bit clear.
            const auto bit = uint8_t(1 << i);
            const TShaderLight& l = S.Lights[i];
            k.Lights |= bit;
            if (l.Position[3] != 0) k.Positional |= bit;
            if (l.SpotCutoff < 180) k.Spot |= bit;
            if (l.Attenuation != std::array<float, 3>{1, 0, 0}) k.Attenuated |= bit;
        }
        k.TwoSide = S.TwoSide;
        k.LocalViewer = S.LocalViewer;
        k.SeparateSpecular = S.ColorControl == GL_SEPARATE_SPECULAR_COLOR;
        k.Normalize = S.Enabled[CapNormalize];
        k.Rescale = S.Enabled[CapRescaleNormal];
        if (S.Enabled[CapColorMaterial]) {
            const GLenum m = S.ColorMaterialMode;
            k.ColorMaterial = m == GL_AMBIENT    ? TShaderKey::CMAmbient
                              : m == GL_DIFFUSE  ? TShaderKey::CMDiffuse
                              : m == GL_SPECULAR ? TShaderKey::CMSpecular
                              : m == GL_EMISSION ? TShaderKey::CMEmission
                                                 : TShaderKey::CMAmbientDiffuse;
            k.ColorMaterialFaces = S.ColorMaterialFace == GL_FRONT  ? 1
                                   : S.ColorMaterialFace == GL_BACK ? 2
                                                                    : 3;
        }
    }
    return k.Pack();
}

// On false the caller must not draw. The key is computed again when KeyDirty is set, so code that
// changes state read by CurrentKey has to set that flag, or draws go on with the old program.
bool TShaderLayer::Prepare() {
    if (KeyDirty) {
        KeyCache = CurrentKey();
        KeyDirty = false;
        // Forgetting the key lets a failed program be tried again after a state change, even if
        // the key comes out the same.
        ProgramKey.reset();
    }
    TShaderKey snap;
    snap.PointSnap = true;
    // The point bit depends on the primitive of this draw and not on the state alone, so it is
    // joined to a copy and KeyCache stays as it was.
    const uint64_t key = WantSnap ? KeyCache | snap.Pack() : KeyCache;
    if (ProgramKey != key) {
        // A key that failed to build is not tried again until the state changes.
        ProgramKey = key;
        std::string problem;
        TShaderProgram* p = Programs.Get(key, &problem);
        if (!p) {
            Current = nullptr;
            Error(GL_INVALID_OPERATION);
            if (!problem.empty()) problem[0] = char(std::toupper(static_cast<unsigned char>(problem[0])));
            SetError("[ShaderGL] " + problem);
            return false;
        }
        if (p != Current) {
            D.glUseProgram(p->Name);
            Current = p;
            ++Count.ProgramSwitches;
        }
    }
    // No program: the key's did not build, and each draw under it fails.
    if (!Current) {
        Error(GL_INVALID_OPERATION);
        return false;
    }
    Upload(*Current);
    return true;
}

void TShaderLayer::Upload(TShaderProgram& p) {
    using P = TShaderProgram;
    const auto& L = p.Location;
    // GL keeps uniform values per program, so each program remembers the serial it last received.
    // With the matrices at serial 7 and this program at 5, it catches up now, however many other
    // programs were used in between.
    if (p.Serial[P::Matrices] != Serial[P::Matrices]) {
        p.Serial[P::Matrices] = Serial[P::Matrices];
        ++Count.MatrixUploads;
        const TShaderMatrix& mv = Stacks[0].back();
        const TShaderMatrix mvp = Stacks[1].back() * mv;
        float rescale = 1;
        const std::array<float, 9> normal = mv.NormalMatrix(&rescale);
        D.glUniformMatrix4fv(L[P::MVP], 1, GL_FALSE, mvp.M.data());
        if (L[P::ModelView] >= 0) D.glUniformMatrix4fv(L[P::ModelView], 1, GL_FALSE, mv.M.data());
        if (L[P::NormalMatrix] >= 0) D.glUniformMatrix3fv(L[P::NormalMatrix], 1, GL_FALSE, normal.data());
        if (L[P::RescaleFactor] >= 0) D.glUniform1f(L[P::RescaleFactor], rescale);
        if (L[P::TextureMatrix] >= 0)
            D.glUniformMatrix4fv(L[P::TextureMatrix], 1, GL_FALSE, Stacks[2].back().M.data());
    }
    if (p.Serial[P::Misc] != Serial[P::Misc]) {
        p.Serial[P::Misc] = Serial[P::Misc];
        // Points and lines without smoothing are a whole number of pixels wide.
        if (L[P::PointSize] >= 0) D.glUniform1f(L[P::PointSize], std::max(1.0F, std::round(S.PointSize)));
        if (L[P::AlphaRef] >= 0) D.glUniform1f(L[P::AlphaRef], S.AlphaRef);
        if (L[P::EnvColor] >= 0) D.glUniform4fv(L[P::EnvColor], 1, S.EnvColor.data());
        if (L[P::FogColor] >= 0) D.glUniform4fv(L[P::FogColor], 1, S.FogColor.data());
        const std::array<float, 3> fog = {S.FogStart, S.FogEnd, S.FogDensity};
        if (L[P::FogParams] >= 0) D.glUniform3fv(L[P::FogParams], 1, fog.data());
    }
    if (L[P::PointSnap] >= 0) {
        const std::array<float, 4> viewport = {float(S.Viewport[2]), float(S.Viewport[3]), 0, 0};
        D.glUniform4fv(L[P::PointSnap], 1, viewport.data());
    }
    // With a bit set the values go out at each draw, because the current colour, normal and
    // texture coordinate have no serial here and may have changed. With none set, sending 0 once
    // is enough until a list draw inherits again.
    if (p.LastInherit != WantInherit || WantInherit) {
        p.LastInherit = WantInherit;
        D.glUniform1i(L[P::Inherit], WantInherit);
        if (WantInherit & 1) D.glUniform4fv(L[P::CurrentColor], 1, S.Color.data());
        if (WantInherit & 2) D.glUniform3fv(L[P::CurrentNormal], 1, S.Normal.data());
        if (WantInherit & 4) D.glUniform4fv(L[P::CurrentTexCoord], 1, S.TexCoord.data());
    }
    if (L[P::SceneAmbient] < 0 && L[P::MaterialDiffuse] < 0) return;
    if (p.Serial[P::Lights] != Serial[P::Lights]) {
        p.Serial[P::Lights] = Serial[P::Lights];
        UploadLights(p);
    }
    if (p.Serial[P::Material] != Serial[P::Material]) {
        p.Serial[P::Material] = Serial[P::Material];
        UploadMaterials(p);
    }
}

void TShaderLayer::UploadMaterials(TShaderProgram& p) {
    using P = TShaderProgram;
    const auto& L = p.Location;
    std::array<float, 8> amb{}, dif{}, spe{}, emi{};
    std::array<float, 2> shin{};
    // Both faces go into one array per uniform, face f at floats f * 4 to f * 4 + 3, so one call
    // serves the two.
    for (size_t f = 0; f < 2; ++f) {
        const TShaderMaterial& m = S.Materials[f];
        std::copy(m.Ambient.begin(), m.Ambient.end(), amb.begin() + long(f * 4));
        std::copy(m.Diffuse.begin(), m.Diffuse.end(), dif.begin() + long(f * 4));
        std::copy(m.Specular.begin(), m.Specular.end(), spe.begin() + long(f * 4));
        std::copy(m.Emission.begin(), m.Emission.end(), emi.begin() + long(f * 4));
        shin[f] = m.Shininess;
    }
    D.glUniform4fv(L[P::MaterialAmbient], 2, amb.data());
    D.glUniform4fv(L[P::MaterialDiffuse], 2, dif.data());
    D.glUniform4fv(L[P::MaterialSpecular], 2, spe.data());
    D.glUniform4fv(L[P::MaterialEmission], 2, emi.data());
    D.glUniform1fv(L[P::MaterialShininess], 2, shin.data());
}

void TShaderLayer::UploadLights(TShaderProgram& p) {
    using P = TShaderProgram;
    const auto& L = p.Location;
    std::array<float, 32> amb{}, dif{}, spe{}, pos{}, spot{};
    std::array<float, 8> exponent{};
    std::array<float, 24> att{};
    // The eight lights are sent whether enabled or not; the masks in the key say which are on.
    // Light 2 fills floats 8 to 11 of the four-component arrays and 6 to 8 of the attenuations.
    for (size_t i = 0; i < 8; ++i) {
        const TShaderLight& l = S.Lights[i];
        std::copy(l.Ambient.begin(), l.Ambient.end(), amb.begin() + long(i * 4));
        std::copy(l.Diffuse.begin(), l.Diffuse.end(), dif.begin() + long(i * 4));
        std::copy(l.Specular.begin(), l.Specular.end(), spe.begin() + long(i * 4));
        std::copy(l.Position.begin(), l.Position.end(), pos.begin() + long(i * 4));
        const std::array<float, 3>& d = l.SpotDirection;
        const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        const float inv = len > 0 ? 1.0F / len : 0.0F;
        // The cone limit is sent as a cosine, so 60 degrees gives 0.5. A cutoff of 180 means no
        // cone, and -2 lies below the range of a cosine.
        const float cutoff = l.SpotCutoff >= 180
                                 ? -2.0F
                                 : float(std::cos(double(l.SpotCutoff) * 3.14159265358979323846 / 180));
        spot[i * 4] = d[0] * inv;
        spot[i * 4 + 1] = d[1] * inv;
        spot[i * 4 + 2] = d[2] * inv;
        spot[i * 4 + 3] = cutoff;
        exponent[i] = l.SpotExponent;
        std::copy(l.Attenuation.begin(), l.Attenuation.end(), att.begin() + long(i * 3));
    }
    D.glUniform4fv(L[P::SceneAmbient], 1, S.SceneAmbient.data());
    D.glUniform4fv(L[P::LightAmbient], 8, amb.data());
    D.glUniform4fv(L[P::LightDiffuse], 8, dif.data());
    D.glUniform4fv(L[P::LightSpecular], 8, spe.data());
    D.glUniform4fv(L[P::LightPosition], 8, pos.data());
    D.glUniform4fv(L[P::LightSpot], 8, spot.data());
    D.glUniform1fv(L[P::LightSpotExponent], 8, exponent.data());
    D.glUniform3fv(L[P::LightAttenuation], 8, att.data());
}

// --- Buffers -------------------------------------------------------------------------------

void TShaderLayer::MakeVertexArray(GLuint vao, GLuint buffer) {
    // The buffer must be bound before the attribute calls, since glVertexAttribPointer ties each
    // attribute to the array buffer bound at that moment. The vertex array is left bound, and
    // glEndList counts on that when it binds the index buffer.
    D.glBindVertexArray(vao);
    D.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto stride = GLsizei(sizeof(TShaderVertex));
    auto attribute = [&](GLuint index, GLint size, size_t offset) {
        D.glEnableVertexAttribArray(index);
        // A buffer offset travels as a pointer, as the GL defines it.
        const void* at = reinterpret_cast<const void*>(offset); // NOLINT(performance-no-int-to-ptr)
        D.glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, at);
    };
    attribute(AttrPosition, 4, offsetof(TShaderVertex, Position));
    attribute(AttrColor, 4, offsetof(TShaderVertex, Color));
    attribute(AttrNormal, 3, offsetof(TShaderVertex, Normal));
    attribute(AttrTexCoord, 4, offsetof(TShaderVertex, TexCoord));
    attribute(AttrOffset, 2, offsetof(TShaderVertex, Offset));
    BoundVao = vao;
}

// Appends bytes to the stream buffer bound to target (*size bytes, the first *used taken) and
// returns where they start. The part written is one no queued draw reads, so the driver need
// not wait for them. When the buffer is full it starts again at 0 with the whole buffer
// invalidated, which lets the driver give it fresh storage or wait for the draws that read it;
// new storage is asked for (glBufferData) only for a draw larger than the buffer, or on a
// context without buffer mapping, where orphaning is the way to start afresh.
size_t TShaderLayer::StreamInto(GLenum target, const void* data, size_t bytes, size_t* size, size_t* used) {
    // Writing without synchronization holds up because *used just grows until the buffer starts
    // afresh. Moving it back anywhere else would overwrite vertices that queued draws still read.
    GLbitfield access = GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT;
    if (*used + bytes > *size) {
        // With 1024 bytes and 900 used, 200 more do not fit: writing restarts at 0 and *used ends
        // at 200. A request of 3000 doubles the size to 4096. The size must be above 0 on entry,
        // or the doubling would not end.
        const size_t before = *size;
        while (bytes > *size)
            *size *= 2;
        if (*size != before || !D.glMapBufferRange)
            D.glBufferData(target, GLsizeiptr(*size), nullptr, GL_STREAM_DRAW);
        else
            access = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT;
        *used = 0;
    }
    void* at =
        D.glMapBufferRange ? D.glMapBufferRange(target, GLintptr(*used), GLsizeiptr(bytes), access) : nullptr;
    // When mapping is not available or returns null, glBufferSubData writes the same range.
    if (at) {
        std::memcpy(at, data, bytes);
        D.glUnmapBuffer(target);
    } else {
        D.glBufferSubData(target, GLintptr(*used), GLsizeiptr(bytes), data);
    }
    const size_t offset = *used;
    *used += bytes;
    return offset;
}

void TShaderLayer::Stream(const TShaderVertex* v, size_t n, GLint* first) {
    // StreamInto writes to whatever is bound, and glEndList may have left a list's buffer there.
    // The appends made here are whole vertices, so the byte offset divides evenly into a vertex
    // number.
    D.glBindBuffer(GL_ARRAY_BUFFER, StreamBuffer);
    *first = GLint(StreamInto(GL_ARRAY_BUFFER, v, n * sizeof(TShaderVertex), &StreamSize, &StreamUsed) /
                   sizeof(TShaderVertex));
}

// --- Display lists -------------------------------------------------------------------------

GLuint TShaderLayer::glGenLists(GLsizei range) {
    if (range < 0) {
        Error(GL_INVALID_VALUE);
        return 0;
    }
    if (range == 0) return 0;
    // Slot 0 stays empty, because 0 is not a list name and is also what this call returns on
    // failure.
    if (Lists.empty()) Lists.resize(1);
    size_t start = 1, run = 0;
    // Looks for the first free run that is long enough. With names 1 and 3 taken, 2 free and a
    // range of 2, the run at 2 breaks off at 3, start becomes 4 and the table grows to 6. A free
    // run at the end is extended in the same way.
    for (size_t i = 1; i < Lists.size() && run < size_t(range); ++i) {
        if (Lists[i])
            run = 0, start = i + 1;
        else
            ++run;
    }
    if (start + size_t(range) > Lists.size()) Lists.resize(start + size_t(range));
    // The reserved names get empty lists, so that glIsList reports them and the next glGenLists
    // passes them over.
    for (size_t i = start; i < start + size_t(range); ++i)
        Lists[i] = std::make_unique<TShaderList>();
    return GLuint(start);
}

void TShaderLayer::glNewList(GLuint list, GLenum mode) {
    if (list == 0) return Error(GL_INVALID_VALUE);
    if (mode != GL_COMPILE && mode != GL_COMPILE_AND_EXECUTE) return Error(GL_INVALID_ENUM);
    if (Compiling || InBegin) return Error(GL_INVALID_OPERATION);
    // The list is built apart from Lists, so one already under this name can still be called until
    // glEndList replaces it.
    Compiling = std::make_unique<TShaderList>();
    ListSet = 0;
    CompilingName = list;
    CompileMode = mode;
}

void TShaderLayer::glEndList() {
    if (!Compiling) return Error(GL_INVALID_OPERATION);
    // Compiling becomes null here, which ends recording; the raw pointers in the ops still point
    // at the same object.
    std::unique_ptr<TShaderList> list = std::move(Compiling);
    if (!list->Vertices.empty()) {
        D.glGenVertexArrays(1, &list->Vao);
        D.glGenBuffers(1, &list->Buffer);
        D.glBindBuffer(GL_ARRAY_BUFFER, list->Buffer);
        D.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list->Vertices.size() * sizeof(TShaderVertex)),
                       list->Vertices.data(), GL_STATIC_DRAW);
        MakeVertexArray(list->Vao, list->Buffer);
        if (!list->Indices.empty()) {
            // Bound with the list's vertex array bound: the array keeps it.
            D.glGenBuffers(1, &list->IndexBuffer);
            D.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, list->IndexBuffer);
            D.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list->Indices.size() * sizeof(GLuint)),
                           list->Indices.data(), GL_STATIC_DRAW);
        }
    }
    if (Lists.size() <= CompilingName) Lists.resize(size_t(CompilingName) + 1);
    // Frees the GL objects of the list being replaced, which resetting the slot alone would not
    // do.
    glDeleteLists(CompilingName, 1);
    Lists[CompilingName] = std::move(list);
    CompilingName = 0;
}

// Unknown names are ignored without an error, as in GL. ReplayDepth stops a list that calls itself
// at 64 levels. While it is above 0 nothing is recorded, so under GL_COMPILE_AND_EXECUTE the ops
// of a called list are not copied into the one being compiled.
void TShaderLayer::CallOne(GLuint name) {
    if (name >= Lists.size() || !Lists[name] || ReplayDepth >= MaxListNesting) return;
    const TShaderList* list = Lists[name].get();
    ++ReplayDepth;
    for (const auto& op : list->Ops)
        op();
    --ReplayDepth;
}

void TShaderLayer::glCallList(GLuint list) {
    // The op keeps the name and not the list, so a replay runs whatever the name stands for at
    // that time.
    if (Record([this, list] { CallOne(list); })) return;
    CallOne(list);
}

void TShaderLayer::glCallLists(GLsizei n, GLenum type, const GLvoid* lists) {
    if (n < 0) return Error(GL_INVALID_VALUE);
    auto name = [type, lists](size_t i) -> GLuint {
        switch (type) {
        case GL_UNSIGNED_BYTE:
            return static_cast<const GLubyte*>(lists)[i];
        case GL_BYTE:
            // Negative offsets wrap in unsigned arithmetic and come out right after the addition:
            // -1 with a list base of 10 gives list 9.
            return GLuint(static_cast<const GLbyte*>(lists)[i]);
        case GL_UNSIGNED_SHORT:
            return static_cast<const GLushort*>(lists)[i];
        case GL_SHORT:
            return GLuint(static_cast<const GLshort*>(lists)[i]);
        case GL_FLOAT:
            return GLuint(static_cast<const GLfloat*>(lists)[i]);
        default:
            return static_cast<const GLuint*>(lists)[i];
        }
    };
    if (type != GL_UNSIGNED_BYTE && type != GL_BYTE && type != GL_UNSIGNED_SHORT && type != GL_SHORT &&
        type != GL_UNSIGNED_INT && type != GL_INT && type != GL_FLOAT)
        return Error(GL_INVALID_ENUM);
    if (Compiling && !Replaying()) {
        // The names are copied now; the list base is the one in force when the list runs.
        std::vector<GLuint> names(static_cast<size_t>(n));
        for (size_t i = 0; i < size_t(n); ++i)
            names[i] = name(i);
        if (Record([this, names] {
                for (GLuint id : names)
                    CallOne(ListBase + id);
            }))
            return;
    }
    for (size_t i = 0; i < size_t(n); ++i)
        CallOne(ListBase + name(i));
}

void TShaderLayer::glListBase(GLuint base) {
    if (Record([this, base] { glListBase(base); })) return;
    ListBase = base;
}

void TShaderLayer::glDeleteLists(GLuint list, GLsizei range) {
    if (range < 0) return Error(GL_INVALID_VALUE);
    // Names past the end of the table are left out by the second condition, and free ones are
    // skipped, so deleting them is not an error.
    for (size_t i = list; i < size_t(list) + size_t(range) && i < Lists.size(); ++i) {
        if (!Lists[i]) continue;
        if (Lists[i]->Vao) D.glDeleteVertexArrays(1, &Lists[i]->Vao);
        if (Lists[i]->Buffer) D.glDeleteBuffers(1, &Lists[i]->Buffer);
        if (Lists[i]->IndexBuffer) D.glDeleteBuffers(1, &Lists[i]->IndexBuffer);
        // GL falls back to vertex array 0 when the bound one is deleted. Without this, a new array
        // given the same name would be taken for already bound.
        if (BoundVao == Lists[i]->Vao) BoundVao = 0;
        Lists[i].reset();
    }
}

GLboolean TShaderLayer::glIsList(GLuint list) {
    return list < Lists.size() && Lists[list] ? GL_TRUE : GL_FALSE;
}
