// ShaderLayer.h -- the shader layer's state and its GL entries: the fixed-function state the
// engine sets, kept here and drawn through the layer's programs and buffers.
#pragma once

#include "engine/gl/GLTable.h"
#include "engine/gl/shaders/ShaderGL.h"
#include "engine/gl/shaders/ShaderDriver.h"
#include "engine/gl/shaders/ShaderMatrix.h"
#include "engine/gl/shaders/ShaderPrograms.h"
#include "engine/gl/shaders/ShaderState.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// A display list: the calls it replays, and its vertices (kept here for wide lines, and in
// its own GL buffer for everything else).
struct TShaderList {
    std::vector<std::function<void()>> Ops;
    std::vector<TShaderVertex> Vertices;
    // Triangles given by index (glDrawElements) keep their indices, into Vertices: the driver
    // then shades each vertex they share once.
    std::vector<GLuint> Indices;
    GLuint Vao = 0, Buffer = 0, IndexBuffer = 0;
};

// What the layer knows of a texture name.
struct TShaderTexture {
    GLenum Target = 0;
    uint8_t Base = 1;    // TShaderKey::TBase
    uint8_t Swizzle = 0; // TShaderKey::TSwizzle, of its level 0
    bool HasImage = false;
    bool HasMipmaps = false;
    bool AutoMipmap = false;
    GLint MinFilter = GL_NEAREST_MIPMAP_LINEAR;
};

class TShaderLayer {
  public:
    TShaderLayer();
    TShaderLayer(const TShaderLayer&) = delete;
    TShaderLayer& operator=(const TShaderLayer&) = delete;
    ~TShaderLayer();

    // With the context current: resolves the driver, checks its version, makes the layer's
    // buffers and builds its first program. False, with the reason in *problem, on failure.
    bool Start(std::string* problem);
    // Frees every GL object of the layer.
    void Stop();
    // Builds the programs of keys now (so that no draw waits for a compiler).
    bool Warm(const std::vector<uint64_t>& keys, std::string* problem);
    std::vector<uint64_t> ProgramKeys() const { return Programs.Keys(); }
    TShaderGLCounts Counts() const { return Count; }

    // The GL side of the table, one member per entry under the GL's own name.
#define VELMORA_SHADER_LAYER_MEMBER(ret, name, params, args) ret name params;
    // NOLINTNEXTLINE(bugprone-macro-parentheses)
    VELMORA_GL_FUNCTIONS(VELMORA_SHADER_LAYER_MEMBER)
    // NOLINTNEXTLINE(bugprone-macro-parentheses)
    VELMORA_GLU_FUNCTIONS(VELMORA_SHADER_LAYER_MEMBER)
    // NOLINTNEXTLINE(bugprone-macro-parentheses)
    VELMORA_GL_OPTIONAL_FUNCTIONS(VELMORA_SHADER_LAYER_MEMBER)
#undef VELMORA_SHADER_LAYER_MEMBER

  private:
    // errors and calls the layer does not serve
    void Error(GLenum code);
    // Records GL_INVALID_OPERATION and keeps what (and value) for TakeUnservedShaderGLCalls; in
    // builds without NDEBUG names it once on stderr and records it as the error text.
    void Unserved(const char* what, GLenum value = 0);
    // display lists: true when the call was recorded and must not run now (the op is only
    // made into a std::function while a list is being compiled)
    template <typename F> bool Record(F&& op) {
        if (!Compiling || Replaying()) return false;
        Compiling->Ops.emplace_back(std::forward<F>(op));
        return CompileMode == GL_COMPILE;
    }
    bool Replaying() const {
        return ReplayDepth > 0;
    }
    // matrices
    TShaderMatrix& Top();
    void MultTop(const TShaderMatrix& m);
    void LoadTop(const TShaderMatrix& m);
    void MatricesChanged();
    // enables
    static int CapIndex(GLenum cap);
    void SetCap(GLenum cap, bool on);
    // vertices and drawing
    void SetColor(const TVec4& c);
    void PushVertex(const TVec4& position);
    TShaderVertex FetchVertex(GLint i) const;
    void Assemble(GLenum mode, const TShaderVertex* v, size_t n);
    void AssembleLines(GLenum mode, const TShaderVertex* v, size_t n);
    void AssembleTriangles(GLenum mode, const TShaderVertex* v, size_t n);
    void Submit(GLenum primitive, const TShaderVertex* v, size_t n);
    void DrawStream(GLenum primitive, const TShaderVertex* v, size_t n);
    // Triangles by index (Indices, relative to v) through the stream buffers, each vertex sent
    // once; false when the draw must take the plain path (a list being compiled).
    bool DrawIndexed(const TShaderVertex* v, size_t n);
    void StreamIndices(GLint firstVertex, size_t* offset);
    void DrawList(const TShaderList* list, GLenum primitive, size_t first, size_t n, uint8_t inherit);
    // glDrawElements of triangles compiled into a list (GL_COMPILE): the vertices the indices
    // span and the indices kept in the list, drawn by index when it runs.
    void CompileIndexed(GLsizei count, GLuint (*index)(const GLvoid*, GLsizei), const GLvoid* indices);
    void DrawListIndexed(const TShaderList* list, size_t first, size_t n, uint8_t inherit);
    // The current values a vertex takes: while a list is compiled, those the list set before.
    TShaderVertex CurrentVertex() const;
    void WidenLines(const TShaderVertex* v, size_t n);
    bool Prepare();
    bool OddPoints(GLenum primitive) const {
        return primitive == GL_POINTS && int(std::max(1.0F, std::round(S.PointSize))) % 2 == 1;
    }
    uint64_t CurrentKey() const;
    void Upload(TShaderProgram& p);
    void UploadLights(TShaderProgram& p);
    void UploadMaterials(TShaderProgram& p);
    void Stream(const TShaderVertex* v, size_t n, GLint* first);
    size_t StreamInto(GLenum target, const void* data, size_t bytes, size_t* size, size_t* used);
    void MakeVertexArray(GLuint vao, GLuint buffer);
    // state
    void SyncDriver();
    void TrackColorMaterial();
    TShaderTexture* BoundTexture(GLenum target);
    bool Query(GLenum pname, double* out, int* count);
    bool QueryTransform(GLenum pname, double* out, int* count);
    bool QueryShading(GLenum pname, double* out, int* count);
    bool QueryFog(GLenum pname, double* out, int* count);
    void RestoreAttribs(GLbitfield mask, const TShaderServerState& o);
    void RestoreBufferAttribs(GLbitfield mask, const TShaderServerState& o);
    void ApplyLight(GLenum light, GLenum pname, const GLfloat* v);
    void ApplyMaterial(GLenum face, GLenum pname, const GLfloat* v);
    void CallOne(GLuint list);
    void ApplyFog(GLenum pname, const GLfloat* v);
    void ApplyTexEnv(GLenum pname, const GLfloat* v);
    void TexEnv(GLenum target, GLenum pname, const TVec4& v);
    void ApplyTexParameter(GLenum target, GLenum pname, GLint param);
    void DefineTexture(GLenum target, GLint level, GLint internalFormat, GLenum* format, GLint* sized);

    TShaderDriver D;
    TShaderPrograms Programs;
    bool ES = false;
    std::string Vendor, Renderer, Version, Extensions, ShadingVersion;

    TShaderServerState S;
    TShaderClientState C;
    std::vector<std::pair<GLbitfield, TShaderServerState>> AttribStack;
    std::vector<std::pair<GLbitfield, TShaderClientState>> ClientAttribStack;
    std::array<std::vector<TShaderMatrix>, 3> Stacks; // model-view, projection, texture
    std::unordered_map<GLuint, TShaderTexture> TextureInfo;

    GLenum PendingError = GL_NO_ERROR;
    TShaderGLCounts Count;

    // immediate mode
    bool InBegin = false;
    GLenum BeginMode = 0;
    std::vector<TShaderVertex> Immediate;
    std::vector<TShaderVertex> Assembled;
    std::vector<TShaderVertex> Widened;
    TShaderServerState SavedCurrent; // the current values at glBegin of a list being compiled

    // display lists
    std::vector<std::unique_ptr<TShaderList>> Lists; // by name; null: free
    std::unique_ptr<TShaderList> Compiling;
    GLuint CompilingName = 0;
    GLenum CompileMode = 0;
    int ReplayDepth = 0;
    // What the list being compiled has set of the current values (bit 1 colour, 2 normal, 4
    // texture coordinate): its primitives take the others from the current values when they run.
    TVec4 ListColor{};
    std::array<float, 3> ListNormal{};
    TVec4 ListTexCoord{};
    uint8_t ListSet = 0;
    uint8_t ArraysGiven = 0; // the same bits for the enabled arrays of the draw being assembled
    uint8_t WantInherit = 0; // the same bits for the list draw being prepared
    bool WantSnap = false;   // the draw being prepared is of points of odd size
    std::vector<TShaderVertex> Scratch;
    std::vector<GLuint> Indices;
    GLuint ListBase = 0;

    // serials of the uniform groups (TShaderProgram::TGroup) and of the key
    std::array<uint64_t, TShaderProgram::GroupCount> Serial{1, 1, 1, 1};
    uint64_t KeyCache = 0;
    std::optional<uint64_t> ProgramKey; // the key of Current (or of the program that failed)
    bool KeyDirty = true;
    TShaderProgram* Current = nullptr;
    GLuint BoundVao = 0;

    // the stream buffer every draw outside a list goes through
    GLuint StreamVao = 0, StreamBuffer = 0;
    size_t StreamSize = 0, StreamUsed = 0;
    GLuint StreamIndexBuffer = 0;
    size_t IndexSize = 0, IndexUsed = 0;
    GLuint PixelTexture = 0;
    std::vector<uint8_t> ReadScratch;
};
