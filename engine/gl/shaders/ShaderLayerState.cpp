// ShaderLayerState.cpp -- the shader layer's render state: enables, the state a core context
// keeps (passed on to the driver), lights, materials, fog, the attribute stacks and queries.
#include "engine/gl/shaders/ShaderLayer.h"

#include <algorithm>
#include <cmath>

namespace {

// The caps the driver keeps too, by index.
bool DriverCap(int i) {
    // Cap indexes from CapBlend up are state the driver also holds; those below it exist just in
    // this layer. SetCap and SyncDriver both depend on this split, so a new cap must be numbered
    // on the correct side of CapBlend.
    return i >= CapBlend;
}

// Indexed by cap index minus CapBlend, so the entries must keep the order of the cap indexes:
// GL_BLEND is entry 0 and GL_DITHER entry 6. SyncDriver walks from CapBlend up to CapCount through
// this table, so a driver cap added without an entry here would be read past the end.
constexpr GLenum DriverCapEnum[] = {GL_BLEND,        GL_DEPTH_TEST,          GL_CULL_FACE, GL_SCISSOR_TEST,
                                    GL_STENCIL_TEST, GL_POLYGON_OFFSET_FILL, GL_DITHER};

} // namespace

// Maps a GL name to its slot in S.Enabled, or -1 for a name the layer does not keep. Callers must
// test for the -1 before indexing. SetCap, glIsEnabled and Query share this mapping.
int TShaderLayer::CapIndex(GLenum cap) {
    // The eight light names are consecutive GL values, so the offset from GL_LIGHT0 carries over:
    // GL_LIGHT3 gives CapLight0 + 3.
    if (cap >= GL_LIGHT0 && cap <= GL_LIGHT7) return CapLight0 + int(cap - GL_LIGHT0);
    switch (cap) {
    case GL_TEXTURE_2D:
        return CapTexture2D;
    case GL_TEXTURE_3D:
        return CapTexture3D;
    case GL_LIGHTING:
        return CapLighting;
    case GL_COLOR_MATERIAL:
        return CapColorMaterial;
    case GL_NORMALIZE:
        return CapNormalize;
    case GL_RESCALE_NORMAL:
        return CapRescaleNormal;
    case GL_ALPHA_TEST:
        return CapAlphaTest;
    case GL_FOG:
        return CapFog;
    case GL_BLEND:
        return CapBlend;
    case GL_DEPTH_TEST:
        return CapDepthTest;
    case GL_CULL_FACE:
        return CapCullFace;
    case GL_SCISSOR_TEST:
        return CapScissorTest;
    case GL_STENCIL_TEST:
        return CapStencilTest;
    case GL_POLYGON_OFFSET_FILL:
        return CapPolygonOffsetFill;
    case GL_DITHER:
        return CapDither;
    default:
        return -1;
    }
}

// Common path of glEnable and glDisable. It updates the layer's copy first, then either passes the
// change to the driver or marks the key dirty, depending on which side of CapBlend the cap falls.
void TShaderLayer::SetCap(GLenum cap, bool on) {
    // When Record returns true the call ends here, before any state is touched. The closure holds
    // its own copies of the arguments and calls the same method again when it is run. The other
    // recorded setters follow this pattern, so the Record test has to come before their checks and
    // writes.
    if (Record([this, cap, on] { SetCap(cap, on); })) return;
    const int i = CapIndex(cap);
    if (i < 0) {
        // Known legacy caps the game never turns on are reported, not silently taken.
        if (!on) return;
        return Unserved("glEnable of this capability", cap);
    }
    // A repeated enable or disable costs neither a driver call nor a new key. This relies on
    // S.Enabled matching the driver, so code that writes S.Enabled directly, as the attribute
    // restore does, has to be followed by SyncDriver.
    if (S.Enabled[size_t(i)] == on) return;
    S.Enabled[size_t(i)] = on;
    if (DriverCap(i)) {
        (on ? D.glEnable : D.glDisable)(DriverCapEnum[i - CapBlend]);
        return;
    }
    // Caps below CapBlend get no driver call; the dirty key is what makes the change take effect.
    KeyDirty = true;
    // Turning colour material on must load the current colour into the tracked material at once,
    // without waiting for the next colour change. Enabled was set above, which TrackColorMaterial
    // checks before it does anything.
    if (i == CapColorMaterial && on) TrackColorMaterial();
}

void TShaderLayer::glEnable(GLenum cap) {
    SetCap(cap, true);
}

void TShaderLayer::glDisable(GLenum cap) {
    SetCap(cap, false);
}

// Answers from the layer's own copies without asking the driver, and is not recorded: a query runs
// at once even while a list is being compiled.
GLboolean TShaderLayer::glIsEnabled(GLenum cap) {
    // The four client arrays are tested first because CapIndex does not know them and would turn
    // them into GL_INVALID_ENUM. Their flags live in the client state C, not in S.Enabled.
    if (cap == GL_VERTEX_ARRAY) return C.Vertex.Enabled;
    if (cap == GL_NORMAL_ARRAY) return C.Normal.Enabled;
    if (cap == GL_TEXTURE_COORD_ARRAY) return C.TexCoord.Enabled;
    if (cap == GL_COLOR_ARRAY) return C.Color.Enabled;
    const int i = CapIndex(cap);
    if (i < 0) {
        Error(GL_INVALID_ENUM);
        return GL_FALSE;
    }
    return S.Enabled[size_t(i)] ? GL_TRUE : GL_FALSE;
}

// --- State a core context keeps too ----------------------------------------------------------

void TShaderLayer::glBlendFunc(GLenum sfactor, GLenum dfactor) {
    // The closure captures the arguments by value, since it may run long after this call has
    // returned.
    if (Record([=, this] { glBlendFunc(sfactor, dfactor); })) return;
    // The copy in S serves the queries, the attribute stack and SyncDriver. Unlike SetCap there is
    // no test for an unchanged value, so repeated calls reach the driver again.
    S.BlendSrc = sfactor;
    S.BlendDst = dfactor;
    D.glBlendFunc(sfactor, dfactor);
}

void TShaderLayer::glBlendEquation(GLenum mode) {
    if (Record([=, this] { glBlendEquation(mode); })) return;
    S.BlendEquation = mode;
    D.glBlendEquation(mode);
}

// The alpha test has no driver call here; the function and reference stay in the layer.
void TShaderLayer::glAlphaFunc(GLenum func, GLclampf ref) {
    if (Record([=, this] { glAlphaFunc(func, ref); })) return;
    // The eight comparison names are consecutive from GL_NEVER to GL_ALWAYS, so a range test
    // covers them. A bad value leaves the old function and reference in place.
    if (func < GL_NEVER || func > GL_ALWAYS) return Error(GL_INVALID_ENUM);
    // The key depends on the comparison function but not on the reference. Going from GL_GREATER
    // 0.1 to GL_GREATER 0.5 leaves the key as it was and just raises the Misc serial below. The
    // comparison must precede the assignment, or a change would never be seen.
    if (S.AlphaFunc != func) KeyDirty = true;
    S.AlphaFunc = func;
    S.AlphaRef = std::clamp(ref, 0.0F, 1.0F);
    ++Serial[TShaderProgram::Misc];
}

void TShaderLayer::glDepthFunc(GLenum func) {
    if (Record([=, this] { glDepthFunc(func); })) return;
    S.DepthFunc = func;
    D.glDepthFunc(func);
}

void TShaderLayer::glDepthMask(GLboolean flag) {
    if (Record([=, this] { glDepthMask(flag); })) return;
    S.DepthMask = flag;
    D.glDepthMask(flag);
}

void TShaderLayer::glDepthRange(GLclampd n, GLclampd f) {
    if (Record([=, this] { glDepthRange(n, f); })) return;
    // The clamped values are stored, so a query and a later SyncDriver see what the driver was
    // given: a range of -0.5 to 2 becomes 0 to 1.
    S.DepthRange = {std::clamp(n, 0.0, 1.0), std::clamp(f, 0.0, 1.0)};
    // The double version may be absent, as on GL ES, which has just the float entry point.
    // SyncDriver repeats the same choice.
    if (D.glDepthRange)
        D.glDepthRange(S.DepthRange[0], S.DepthRange[1]);
    else
        D.glDepthRangef(float(S.DepthRange[0]), float(S.DepthRange[1]));
}

void TShaderLayer::glStencilFunc(GLenum func, GLint ref, GLuint mask) {
    if (Record([=, this] { glStencilFunc(func, ref, mask); })) return;
    S.StencilFunc = func;
    S.StencilRef = ref;
    S.StencilMask = mask;
    D.glStencilFunc(func, ref, mask);
}

void TShaderLayer::glStencilOp(GLenum fail, GLenum zfail, GLenum zpass) {
    if (Record([=, this] { glStencilOp(fail, zfail, zpass); })) return;
    // Kept in the order stencil fail, depth fail, depth pass; SyncDriver passes the three back by
    // position.
    S.StencilOps = {fail, zfail, zpass};
    D.glStencilOp(fail, zfail, zpass);
}

void TShaderLayer::glCullFace(GLenum mode) {
    if (Record([=, this] { glCullFace(mode); })) return;
    S.CullFace = mode;
    D.glCullFace(mode);
}

void TShaderLayer::glFrontFace(GLenum mode) {
    if (Record([=, this] { glFrontFace(mode); })) return;
    S.FrontFace = mode;
    D.glFrontFace(mode);
}

void TShaderLayer::glShadeModel(GLenum mode) {
    if (Record([=, this] { glShadeModel(mode); })) return;
    if (mode != GL_FLAT && mode != GL_SMOOTH) return Error(GL_INVALID_ENUM);
    // The shade model is not sent to the driver; it acts through the key. Setting the same mode
    // again leaves the key alone.
    if (S.ShadeModel != mode) KeyDirty = true;
    S.ShadeModel = mode;
}

void TShaderLayer::glPolygonMode(GLenum face, GLenum mode) {
    if (Record([=, this] { glPolygonMode(face, mode); })) return;
    // GL_FILL needs no action because it is the driver's default and nothing here changes it.
    // Other modes are reported and otherwise have no effect, whichever face is named.
    if (mode != GL_FILL) Unserved("glPolygonMode other than GL_FILL", mode);
    (void)face;
}

void TShaderLayer::glPolygonOffset(GLfloat factor, GLfloat units) {
    if (Record([=, this] { glPolygonOffset(factor, units); })) return;
    S.OffsetFactor = factor;
    S.OffsetUnits = units;
    D.glPolygonOffset(factor, units);
}

void TShaderLayer::glLineWidth(GLfloat width) {
    if (Record([=, this] { glLineWidth(width); })) return;
    // Zero and negative widths raise an error and keep the old one. An accepted width is stored
    // for queries and the attribute stack and is not passed on here.
    if (width <= 0) return Error(GL_INVALID_VALUE);
    S.LineWidth = width;
}

void TShaderLayer::glPointSize(GLfloat size) {
    if (Record([=, this] { glPointSize(size); })) return;
    if (size <= 0) return Error(GL_INVALID_VALUE);
    S.PointSize = size;
    // The size has no driver call; the raised Misc serial is the sign that a value in that group
    // has changed.
    ++Serial[TShaderProgram::Misc];
}

void TShaderLayer::glHint(GLenum target, GLenum mode) {
    if (Record([=, this] { glHint(target, mode); })) return;
    // The perspective hint is kept for queries and the attribute stack but not sent on, as a core
    // context has no such hint. The mipmap and derivative hints go to the driver without a copy in
    // S, and other targets are dropped without an error.
    if (target == GL_PERSPECTIVE_CORRECTION_HINT)
        S.PerspectiveHint = mode;
    else if (target == GL_GENERATE_MIPMAP_HINT || target == GL_FRAGMENT_SHADER_DERIVATIVE_HINT)
        D.glHint(target, mode);
}

void TShaderLayer::glViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
    if (Record([=, this] { glViewport(x, y, w, h); })) return;
    // Rejecting a negative size before the assignment keeps S.Viewport equal to what the driver
    // holds, which SyncDriver and the GL_VIEWPORT query count on.
    if (w < 0 || h < 0) return Error(GL_INVALID_VALUE);
    S.Viewport = {x, y, w, h};
    D.glViewport(x, y, w, h);
}

void TShaderLayer::glScissor(GLint x, GLint y, GLsizei w, GLsizei h) {
    if (Record([=, this] { glScissor(x, y, w, h); })) return;
    if (w < 0 || h < 0) return Error(GL_INVALID_VALUE);
    S.Scissor = {x, y, w, h};
    D.glScissor(x, y, w, h);
}

void TShaderLayer::glClear(GLbitfield mask) {
    if (Record([=, this] { glClear(mask); })) return;
    // The accumulation bit must be masked out: a core driver answers an unknown bit with
    // GL_INVALID_VALUE and clears nothing. With it removed, a clear of colour and accumulation
    // together still clears the colour buffer, and the accumulation part is reported.
    D.glClear(mask & (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT));
    if (mask & GL_ACCUM_BUFFER_BIT) Unserved("glClear of the accumulation buffer");
}

void TShaderLayer::glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
    if (Record([=, this] { glClearColor(r, g, b, a); })) return;
    S.ClearColor = {r, g, b, a};
    D.glClearColor(r, g, b, a);
}

void TShaderLayer::glClearDepth(GLclampd depth) {
    if (Record([=, this] { glClearDepth(depth); })) return;
    S.ClearDepth = std::clamp(depth, 0.0, 1.0);
    // Same choice as for the depth range: where the double version is missing, the clamped value
    // goes through the float one.
    if (D.glClearDepth)
        D.glClearDepth(S.ClearDepth);
    else
        D.glClearDepthf(float(S.ClearDepth));
}

void TShaderLayer::glClearStencil(GLint s) {
    if (Record([=, this] { glClearStencil(s); })) return;
    S.ClearStencil = s;
    D.glClearStencil(s);
}

void TShaderLayer::glColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
    if (Record([=, this] { glColorMask(r, g, b, a); })) return;
    S.ColorMask = {r, g, b, a};
    D.glColorMask(r, g, b, a);
}

// Also called by RestoreBufferAttribs, because SyncDriver does not send the draw buffer.
void TShaderLayer::glDrawBuffer(GLenum mode) {
    if (Record([=, this] { glDrawBuffer(mode); })) return;
    S.DrawBuffer = mode;
    // Without glDrawBuffer, as on GL ES, the single buffer is passed as a list of one.
    if (D.glDrawBuffer)
        D.glDrawBuffer(mode);
    else
        D.glDrawBuffers(1, &mode);
}

void TShaderLayer::glReadBuffer(GLenum mode) {
    D.glReadBuffer(mode);
}

void TShaderLayer::glReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type,
                                GLvoid* pixels) {
    // Just RGB bytes on GL ES with a non-empty area take the conversion below. Everything else,
    // zero and negative sizes included, goes to the driver, so its own error checks apply and the
    // casts to size_t below never see a negative size.
    if (!ES || format != GL_RGB || type != GL_UNSIGNED_BYTE || w <= 0 || h <= 0)
        return D.glReadPixels(x, y, w, h, format, type, pixels);
    // GL ES reads only RGBA bytes: read those and pack them as RGB rows the pack state asks for.
    ReadScratch.resize(size_t(w) * size_t(h) * 4);
    // An RGBA row is w * 4 bytes, already a multiple of 4, so this alignment adds no padding, and
    // a row length of 0 means w pixels per row. That is the layout the copy loop below assumes for
    // the scratch buffer.
    D.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    D.glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    D.glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, ReadScratch.data());
    // Puts back the caller's row length and alignment, which the driver must hold again for later
    // reads. Slots 4 and 7 follow the order of the name table in glPixelStorei.
    D.glPixelStorei(GL_PACK_ROW_LENGTH, C.PixelStore[4]);
    D.glPixelStorei(GL_PACK_ALIGNMENT, C.PixelStore[7]);
    // A pack row length of 0 means that rows are as long as the area read.
    const size_t rowPixels = C.PixelStore[4] > 0 ? size_t(C.PixelStore[4]) : size_t(w);
    const size_t align = size_t(std::max(C.PixelStore[7], 1));
    // Rounds the RGB row up to the pack alignment. For w = 5, no row length and alignment 4: 15
    // bytes, (15 + 3) / 4 * 4 = 16, so one padding byte ends each row.
    const size_t rowBytes = (rowPixels * 3 + align - 1) / align * align;
    // Slots 5 and 6 are the pack skip rows and skip pixels. With 16-byte rows, skipping 2 rows and
    // 1 pixel starts the output at byte 2 * 16 + 3 = 35.
    auto* out =
        static_cast<uint8_t*>(pixels) + size_t(C.PixelStore[5]) * rowBytes + size_t(C.PixelStore[6]) * 3;
    // Takes the first three of every four source bytes and drops alpha. Source rows are w pixels
    // apart and output rows rowBytes apart; padding bytes in the caller's buffer are not written.
    for (size_t row = 0; row < size_t(h); ++row)
        for (size_t col = 0; col < size_t(w); ++col)
            for (size_t k = 0; k < 3; ++k)
                out[row * rowBytes + col * 3 + k] = ReadScratch[(row * size_t(w) + col) * 4 + k];
}

void TShaderLayer::glPixelStorei(GLenum pname, GLint param) {
    // The position in this table is the slot in C.PixelStore: 0 to 3 unpack, 4 to 7 pack.
    // glReadPixels uses slots 4 to 7 by number and glPopClientAttrib has the same table, so the
    // order must change in all three places or in none.
    static constexpr GLenum Names[] = {GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_ROWS, GL_UNPACK_SKIP_PIXELS,
                                       GL_UNPACK_ALIGNMENT,  GL_PACK_ROW_LENGTH,  GL_PACK_SKIP_ROWS,
                                       GL_PACK_SKIP_PIXELS,  GL_PACK_ALIGNMENT};
    // Pixel store is client state: it takes effect at once and is not recorded into a list.
    for (size_t i = 0; i < std::size(Names); ++i)
        if (Names[i] == pname) {
            C.PixelStore[i] = param;
            D.glPixelStorei(pname, param);
            return;
        }
    // Setting another name to 0 is accepted quietly; a non-zero value is reported, since it would
    // ask for something the layer does not do.
    if (param != 0) Unserved("glPixelStorei of this name", pname);
}

void TShaderLayer::glFinish() {
    D.glFinish();
}

void TShaderLayer::glFlush() {
    D.glFlush();
}

// Puts every value the driver keeps back as the layer has it (after glPopAttrib, at start).
void TShaderLayer::SyncDriver() {
    // Sends each driver cap without going through SetCap, whose test for an unchanged value would
    // skip the call: S.Enabled already holds the new value while the driver may still hold the old
    // one.
    for (int i = CapBlend; i < CapCount; ++i)
        (S.Enabled[size_t(i)] ? D.glEnable : D.glDisable)(DriverCapEnum[i - CapBlend]);
    D.glBlendFunc(S.BlendSrc, S.BlendDst);
    D.glBlendEquation(S.BlendEquation);
    D.glDepthFunc(S.DepthFunc);
    D.glDepthMask(S.DepthMask);
    D.glColorMask(S.ColorMask[0], S.ColorMask[1], S.ColorMask[2], S.ColorMask[3]);
    D.glCullFace(S.CullFace);
    D.glFrontFace(S.FrontFace);
    D.glPolygonOffset(S.OffsetFactor, S.OffsetUnits);
    D.glViewport(S.Viewport[0], S.Viewport[1], S.Viewport[2], S.Viewport[3]);
    D.glScissor(S.Scissor[0], S.Scissor[1], S.Scissor[2], S.Scissor[3]);
    D.glClearColor(S.ClearColor[0], S.ClearColor[1], S.ClearColor[2], S.ClearColor[3]);
    if (D.glClearDepth)
        D.glClearDepth(S.ClearDepth);
    else
        D.glClearDepthf(float(S.ClearDepth));
    if (D.glDepthRange)
        D.glDepthRange(S.DepthRange[0], S.DepthRange[1]);
    else
        D.glDepthRangef(float(S.DepthRange[0]), float(S.DepthRange[1]));
    D.glClearStencil(S.ClearStencil);
    D.glStencilFunc(S.StencilFunc, S.StencilRef, S.StencilMask);
    D.glStencilOp(S.StencilOps[0], S.StencilOps[1], S.StencilOps[2]);
    // Binding acts on the active unit, so unit 0 has to be selected first. It is left active
    // afterwards.
    D.glActiveTexture(GL_TEXTURE0);
    D.glBindTexture(GL_TEXTURE_2D, S.Bound2D);
    D.glBindTexture(GL_TEXTURE_3D, S.Bound3D);
    // Lights, materials, fog and the like have no driver call above, yet a pop may have changed
    // them. Marking the key dirty and raising every serial makes all of it count as changed,
    // without working out which groups really did.
    KeyDirty = true;
    for (uint64_t& s : Serial)
        ++s;
}

// --- Lights, materials, fog -----------------------------------------------------------------

void TShaderLayer::ApplyLight(GLenum light, GLenum pname, const GLfloat* v) {
    if (light < GL_LIGHT0 || light > GL_LIGHT7) return Error(GL_INVALID_ENUM);
    TShaderLight& l = S.Lights[light - GL_LIGHT0];
    // The top of the modelview stack at the moment the call runs. For a recorded call that is when
    // the list is run, not when it was compiled.
    const TShaderMatrix& mv = Stacks[0].back();
    switch (pname) {
    case GL_AMBIENT:
        std::copy(v, v + 4, l.Ambient.begin());
        break;
    case GL_DIFFUSE:
        std::copy(v, v + 4, l.Diffuse.begin());
        break;
    case GL_SPECULAR:
        std::copy(v, v + 4, l.Specular.begin());
        break;
    case GL_POSITION:
        // The position is stored already transformed, so later matrix changes do not move the
        // light. With a modelview that translates by (0, 0, -5), the point (1, 2, 3, 1) is stored
        // as (1, 2, -2, 1), while a direction with w = 0 stays as it is.
        l.Position = mv.Apply({v[0], v[1], v[2], v[3]});
        // Position, cutoff and the attenuation factors dirty the key as well as the serial.
        // Colours, spot direction and exponent change just the serial.
        KeyDirty = true;
        break;
    case GL_SPOT_DIRECTION: {
        // A w of 0 keeps the translation out, so the direction is only turned and scaled by the
        // matrix.
        const std::array<float, 4> d = mv.Apply({v[0], v[1], v[2], 0});
        l.SpotDirection = {d[0], d[1], d[2]};
        break;
    }
    case GL_SPOT_EXPONENT:
        l.SpotExponent = v[0];
        break;
    case GL_SPOT_CUTOFF:
        l.SpotCutoff = v[0];
        KeyDirty = true;
        break;
    case GL_CONSTANT_ATTENUATION:
        l.Attenuation[0] = v[0];
        KeyDirty = true;
        break;
    case GL_LINEAR_ATTENUATION:
        l.Attenuation[1] = v[0];
        KeyDirty = true;
        break;
    case GL_QUADRATIC_ATTENUATION:
        l.Attenuation[2] = v[0];
        KeyDirty = true;
        break;
    default:
        // Returns before the serial is raised, since nothing was changed.
        return Error(GL_INVALID_ENUM);
    }
    ++Serial[TShaderProgram::Lights];
}

void TShaderLayer::glLightfv(GLenum light, GLenum pname, const GLfloat* params) {
    // The values are copied before recording because the caller's pointer need not outlive this
    // call. Unused elements stay 0.
    std::array<float, 4> v{};
    // Reads no more floats than the name has: the names below GL_SPOT_DIRECTION (ambient, diffuse,
    // specular, position) take 4, the spot direction 3 and those above it (exponent, cutoff,
    // attenuation) 1. Reading 4 for a cutoff would run past a caller's single float.
    std::copy(params,
              params + (pname == GL_SPOT_DIRECTION   ? 3
                        : pname <= GL_SPOT_DIRECTION ? 4
                                                     : 1),
              v.begin());
    if (Record([=, this] { ApplyLight(light, pname, v.data()); })) return;
    ApplyLight(light, pname, v.data());
}

// Pads the single value to four floats and goes through glLightfv, so recording and checks happen
// in one place.
void TShaderLayer::glLightf(GLenum light, GLenum pname, GLfloat param) {
    const std::array<float, 4> v = {param, 0, 0, 0};
    glLightfv(light, pname, v.data());
}

void TShaderLayer::glLighti(GLenum light, GLenum pname, GLint param) {
    const std::array<float, 4> v = {float(param), 0, 0, 0};
    glLightfv(light, pname, v.data());
}

void TShaderLayer::glLightModelfv(GLenum pname, const GLfloat* params) {
    TVec4 v{};
    std::copy(params, params + (pname == GL_LIGHT_MODEL_AMBIENT ? 4 : 1), v.begin());
    // The closure owns the copy v and passes its address back into this method when run. Recording
    // the caller's pointer instead would leave it dangling.
    if (Record([=, this] { glLightModelfv(pname, v.data()); })) return;
    switch (pname) {
    case GL_LIGHT_MODEL_AMBIENT:
        S.SceneAmbient = v;
        break;
    case GL_LIGHT_MODEL_LOCAL_VIEWER:
        S.LocalViewer = v[0] != 0;
        break;
    case GL_LIGHT_MODEL_TWO_SIDE:
        S.TwoSide = v[0] != 0;
        break;
    case GL_LIGHT_MODEL_COLOR_CONTROL:
        // Enum values arrive here as floats. They are small enough to be exact in a float, so
        // comparing with == and casting back lose nothing.
        if (v[0] != float(GL_SINGLE_COLOR) && v[0] != float(GL_SEPARATE_SPECULAR_COLOR))
            return Error(GL_INVALID_ENUM);
        S.ColorControl = GLenum(v[0]);
        break;
    default:
        return Error(GL_INVALID_ENUM);
    }
    // Any accepted light model change dirties the key, the ambient colour included; the error
    // paths above return before this.
    KeyDirty = true;
    ++Serial[TShaderProgram::Lights];
}

void TShaderLayer::glLightModelf(GLenum pname, GLfloat param) {
    const std::array<float, 4> v = {param, 0, 0, 0};
    glLightModelfv(pname, v.data());
}

void TShaderLayer::glLightModeli(GLenum pname, GLint param) {
    const std::array<float, 4> v = {float(param), 0, 0, 0};
    glLightModelfv(pname, v.data());
}

void TShaderLayer::ApplyMaterial(GLenum face, GLenum pname, const GLfloat* v) {
    if (face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK) return Error(GL_INVALID_ENUM);
    // Entry 0 of S.Materials is the front face and entry 1 the back; GL_FRONT_AND_BACK writes
    // both.
    for (size_t f = 0; f < 2; ++f) {
        if ((f == 0 && face == GL_BACK) || (f == 1 && face == GL_FRONT)) continue;
        TShaderMaterial& m = S.Materials[f];
        switch (pname) {
        case GL_AMBIENT:
            std::copy(v, v + 4, m.Ambient.begin());
            break;
        case GL_DIFFUSE:
            std::copy(v, v + 4, m.Diffuse.begin());
            break;
        case GL_SPECULAR:
            std::copy(v, v + 4, m.Specular.begin());
            break;
        case GL_EMISSION:
            std::copy(v, v + 4, m.Emission.begin());
            break;
        case GL_SHININESS:
            // Held to the range GL allows, so 200 becomes 128. GL itself raises an error for such
            // a value; here it is accepted.
            m.Shininess = std::clamp(v[0], 0.0F, 128.0F);
            break;
        case GL_AMBIENT_AND_DIFFUSE:
            std::copy(v, v + 4, m.Ambient.begin());
            std::copy(v, v + 4, m.Diffuse.begin());
            break;
        default:
            // The name is the same for both faces, so a bad one is caught on the first face
            // handled and no face is left half changed.
            return Error(GL_INVALID_ENUM);
        }
    }
    ++Serial[TShaderProgram::Material];
}

void TShaderLayer::glMaterialfv(GLenum face, GLenum pname, const GLfloat* params) {
    std::array<float, 4> v{};
    // Shininess is one float and the other names are taken as four, so a caller passing a single
    // shininess value is not read past its end.
    std::copy(params, params + (pname == GL_SHININESS ? 1 : 4), v.begin());
    if (Record([=, this] { ApplyMaterial(face, pname, v.data()); })) return;
    ApplyMaterial(face, pname, v.data());
}

void TShaderLayer::glMaterialf(GLenum face, GLenum pname, GLfloat param) {
    const std::array<float, 4> v = {param, 0, 0, 0};
    glMaterialfv(face, pname, v.data());
}

void TShaderLayer::glMateriali(GLenum face, GLenum pname, GLint param) {
    const std::array<float, 4> v = {float(param), 0, 0, 0};
    glMaterialfv(face, pname, v.data());
}

void TShaderLayer::glColorMaterial(GLenum face, GLenum mode) {
    if (Record([=, this] { glColorMaterial(face, mode); })) return;
    S.ColorMaterialFace = face;
    S.ColorMaterialMode = mode;
    KeyDirty = true;
    // A new face or mode selects a different part of the material, which has to take the current
    // colour now if tracking is already on.
    if (S.Enabled[CapColorMaterial]) TrackColorMaterial();
}

// While colour material is on, the current colour is written into the material it tracks (so
// that the material keeps it when colour material goes off).
void TShaderLayer::TrackColorMaterial() {
    if (!S.Enabled[CapColorMaterial]) return;
    // Goes to ApplyMaterial and not glMaterialfv, so the write is not recorded as a call of its
    // own. It also raises the Material serial.
    ApplyMaterial(S.ColorMaterialFace, S.ColorMaterialMode, S.Color.data());
}

void TShaderLayer::ApplyFog(GLenum pname, const GLfloat* v) {
    switch (pname) {
    case GL_FOG_MODE:
        // The mode comes in as a float even from glFogi; the GL names are exact in a float, so the
        // cast restores them. It is the one fog value that dirties the key; density, range and
        // colour just raise the Misc serial.
        S.FogMode = GLenum(v[0]);
        KeyDirty = true;
        break;
    case GL_FOG_DENSITY:
        S.FogDensity = v[0];
        break;
    case GL_FOG_START:
        S.FogStart = v[0];
        break;
    case GL_FOG_END:
        S.FogEnd = v[0];
        break;
    case GL_FOG_COLOR:
        std::copy(v, v + 4, S.FogColor.begin());
        break;
    default:
        // An unknown name is reported and leaves both the state and the serial untouched.
        return Unserved("glFog of this name", pname);
    }
    ++Serial[TShaderProgram::Misc];
}

void TShaderLayer::glFogfv(GLenum pname, const GLfloat* params) {
    std::array<float, 4> v{};
    // The colour is four floats and each other name one, copied out before recording as in
    // glLightfv.
    std::copy(params, params + (pname == GL_FOG_COLOR ? 4 : 1), v.begin());
    if (Record([=, this] { ApplyFog(pname, v.data()); })) return;
    ApplyFog(pname, v.data());
}

void TShaderLayer::glFogf(GLenum pname, GLfloat param) {
    const std::array<float, 4> v = {param, 0, 0, 0};
    glFogfv(pname, v.data());
}

void TShaderLayer::glFogi(GLenum pname, GLint param) {
    const std::array<float, 4> v = {float(param), 0, 0, 0};
    glFogfv(pname, v.data());
}

// --- Attribute stacks ------------------------------------------------------------------------

void TShaderLayer::glPushAttrib(GLbitfield mask) {
    if (Record([=, this] { glPushAttrib(mask); })) return;
    // The limit must agree with the 16 that QueryTransform reports for GL_MAX_ATTRIB_STACK_DEPTH.
    // The 17th push without a pop raises the error and stores nothing.
    if (AttribStack.size() >= 16) return Error(GL_STACK_OVERFLOW);
    // Saves the whole of S whatever the mask; the mask is kept beside it and picks the groups at
    // the pop. The matrix stacks are not part of S and so are not saved.
    AttribStack.emplace_back(mask, S);
}

void TShaderLayer::glPopAttrib() {
    if (Record([this] { glPopAttrib(); })) return;
    if (AttribStack.empty()) return Error(GL_STACK_UNDERFLOW);
    // Both restore calls read the saved state in place through references, so the entry may be
    // removed only after them.
    RestoreAttribs(AttribStack.back().first, AttribStack.back().second);
    RestoreBufferAttribs(AttribStack.back().first, AttribStack.back().second);
    AttribStack.pop_back();
    // The restore writes just the layer's copy for nearly all state; this brings the driver into
    // line. It must come last, once S holds its final values.
    SyncDriver();
}

void TShaderLayer::RestoreAttribs(GLbitfield mask, const TShaderServerState& o) {
    // Copies an inclusive range of caps, so the numbering of the cap indexes decides what travels
    // with a group. Inserting a cap inside one of the ranges used below adds it to that group.
    auto caps = [&](int first, int last) {
        for (int c = first; c <= last; ++c)
            S.Enabled[size_t(c)] = o.Enabled[size_t(c)];
    };
    if (mask & GL_CURRENT_BIT) {
        S.Color = o.Color;
        S.Normal = o.Normal;
        S.TexCoord = o.TexCoord;
        S.RasterPos = o.RasterPos;
        S.RasterValid = o.RasterValid;
    }
    // Takes back all enables at once, the driver's caps included. The group branches below copy
    // their own caps from the same saved state, so having both bits set does no harm.
    if (mask & GL_ENABLE_BIT) S.Enabled = o.Enabled;
    if (mask & GL_LIGHTING_BIT) {
        S.Lights = o.Lights;
        S.Materials = o.Materials;
        S.SceneAmbient = o.SceneAmbient;
        S.LocalViewer = o.LocalViewer;
        S.TwoSide = o.TwoSide;
        S.ColorControl = o.ColorControl;
        S.ColorMaterialFace = o.ColorMaterialFace;
        S.ColorMaterialMode = o.ColorMaterialMode;
        S.ShadeModel = o.ShadeModel;
        caps(CapLighting, CapColorMaterial);
    }
    // Brings back the matrix mode and the two normal caps, not the matrices, which have stacks of
    // their own.
    if (mask & GL_TRANSFORM_BIT) {
        S.MatrixMode = o.MatrixMode;
        caps(CapNormalize, CapRescaleNormal);
    }
    if (mask & GL_TEXTURE_BIT) {
        S.Bound2D = o.Bound2D;
        S.Bound3D = o.Bound3D;
        S.EnvMode = o.EnvMode;
        S.EnvColor = o.EnvColor;
        caps(CapTexture2D, CapTexture3D);
    }
    if (mask & GL_FOG_BIT) {
        S.FogMode = o.FogMode;
        S.FogDensity = o.FogDensity;
        S.FogStart = o.FogStart;
        S.FogEnd = o.FogEnd;
        S.FogColor = o.FogColor;
        caps(CapFog, CapFog);
    }
    if (mask & GL_POINT_BIT) S.PointSize = o.PointSize;
    if (mask & GL_LINE_BIT) S.LineWidth = o.LineWidth;
    if (mask & GL_HINT_BIT) S.PerspectiveHint = o.PerspectiveHint;
}

// The groups of the frame buffer's state: colour, depth, stencil, polygon, viewport, scissor.
void TShaderLayer::RestoreBufferAttribs(GLbitfield mask, const TShaderServerState& o) {
    // Copies one cap, for groups whose caps need not be neighbours in the numbering.
    auto cap = [&](int c) { S.Enabled[size_t(c)] = o.Enabled[size_t(c)]; };
    if (mask & GL_COLOR_BUFFER_BIT) {
        S.AlphaFunc = o.AlphaFunc;
        S.AlphaRef = o.AlphaRef;
        S.BlendSrc = o.BlendSrc;
        S.BlendDst = o.BlendDst;
        S.BlendEquation = o.BlendEquation;
        S.ColorMask = o.ColorMask;
        S.ClearColor = o.ClearColor;
        cap(CapAlphaTest);
        cap(CapBlend);
        cap(CapDither);
        // The one value sent to the driver during the restore, because SyncDriver leaves the draw
        // buffer out. glDrawBuffer also updates S.DrawBuffer, and an unchanged buffer is skipped.
        if (S.DrawBuffer != o.DrawBuffer) glDrawBuffer(o.DrawBuffer);
    }
    if (mask & GL_DEPTH_BUFFER_BIT) {
        S.DepthFunc = o.DepthFunc;
        S.DepthMask = o.DepthMask;
        S.ClearDepth = o.ClearDepth;
        cap(CapDepthTest);
    }
    if (mask & GL_POLYGON_BIT) {
        S.CullFace = o.CullFace;
        S.FrontFace = o.FrontFace;
        S.OffsetFactor = o.OffsetFactor;
        S.OffsetUnits = o.OffsetUnits;
        cap(CapCullFace);
        cap(CapPolygonOffsetFill);
    }
    if (mask & GL_VIEWPORT_BIT) {
        S.Viewport = o.Viewport;
        S.DepthRange = o.DepthRange;
    }
    if (mask & GL_SCISSOR_BIT) {
        S.Scissor = o.Scissor;
        cap(CapScissorTest);
    }
    if (mask & GL_STENCIL_BUFFER_BIT) {
        S.StencilFunc = o.StencilFunc;
        S.StencilRef = o.StencilRef;
        S.StencilMask = o.StencilMask;
        S.StencilOps = o.StencilOps;
        S.ClearStencil = o.ClearStencil;
        cap(CapStencilTest);
    }
}

// Client state is separate from S and its push and pop are never recorded, as GL runs client calls
// at once even while compiling a list.
void TShaderLayer::glPushClientAttrib(GLbitfield mask) {
    if (ClientAttribStack.size() >= 16) return Error(GL_STACK_OVERFLOW);
    ClientAttribStack.emplace_back(mask, C);
}

void TShaderLayer::glPopClientAttrib() {
    if (ClientAttribStack.empty()) return Error(GL_STACK_UNDERFLOW);
    const GLbitfield mask = ClientAttribStack.back().first;
    // Refers into the top entry, so the pop has to stay at the end of the method.
    const TShaderClientState& o = ClientAttribStack.back().second;
    if (mask & GL_CLIENT_VERTEX_ARRAY_BIT) {
        C.Vertex = o.Vertex;
        C.Normal = o.Normal;
        C.TexCoord = o.TexCoord;
        C.Color = o.Color;
    }
    if (mask & GL_CLIENT_PIXEL_STORE_BIT) {
        static constexpr GLenum Names[] = {GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_ROWS, GL_UNPACK_SKIP_PIXELS,
                                           GL_UNPACK_ALIGNMENT,  GL_PACK_ROW_LENGTH,  GL_PACK_SKIP_ROWS,
                                           GL_PACK_SKIP_PIXELS,  GL_PACK_ALIGNMENT};
        // The driver keeps pixel store values too, so after the layer's copy is restored all eight
        // are sent again, by the same slot order as in glPixelStorei. The vertex arrays above need
        // just the copy in C.
        C.PixelStore = o.PixelStore;
        for (size_t i = 0; i < std::size(Names); ++i)
            D.glPixelStorei(Names[i], C.PixelStore[i]);
    }
    ClientAttribStack.pop_back();
}

// --- Queries ---------------------------------------------------------------------------------

// The values of pname the layer keeps, in out (up to 16), and their number; false for a name
// the driver answers.
bool TShaderLayer::Query(GLenum pname, double* out, int* count) {
    // Returns true so that each case can fill the result and return in one statement.
    auto put = [&](std::initializer_list<double> v) {
        std::copy(v.begin(), v.end(), out);
        *count = int(v.size());
        return true;
    };
    auto put4 = [&](const TVec4& v) { return put({v[0], v[1], v[2], v[3]}); };
    // Caps come first so that a glGet of an enable, such as GL_FOG, gives 1 or 0 just as
    // glIsEnabled would.
    if (const int cap = CapIndex(pname); cap >= 0) return put({S.Enabled[size_t(cap)] ? 1.0 : 0.0});
    if (QueryTransform(pname, out, count)) return true;
    switch (pname) {
    case GL_VIEWPORT:
        return put(
            {double(S.Viewport[0]), double(S.Viewport[1]), double(S.Viewport[2]), double(S.Viewport[3])});
    case GL_SCISSOR_BOX:
        return put({double(S.Scissor[0]), double(S.Scissor[1]), double(S.Scissor[2]), double(S.Scissor[3])});
    case GL_DEPTH_RANGE:
        return put({S.DepthRange[0], S.DepthRange[1]});
    case GL_CURRENT_COLOR:
        return put4(S.Color);
    case GL_CURRENT_NORMAL:
        return put({S.Normal[0], S.Normal[1], S.Normal[2]});
    case GL_CURRENT_TEXTURE_COORDS:
        return put4(S.TexCoord);
    case GL_CURRENT_RASTER_POSITION:
        return put4(S.RasterPos);
    case GL_CURRENT_RASTER_POSITION_VALID:
        return put({S.RasterValid ? 1.0 : 0.0});
    case GL_ALPHA_TEST_FUNC:
        return put({double(S.AlphaFunc)});
    case GL_ALPHA_TEST_REF:
        return put({S.AlphaRef});
    case GL_BLEND_SRC:
        return put({double(S.BlendSrc)});
    case GL_BLEND_DST:
        return put({double(S.BlendDst)});
    case GL_BLEND_EQUATION:
        return put({double(S.BlendEquation)});
    case GL_DEPTH_FUNC:
        return put({double(S.DepthFunc)});
    case GL_DEPTH_WRITEMASK:
        return put({double(S.DepthMask)});
    case GL_DEPTH_CLEAR_VALUE:
        return put({S.ClearDepth});
    case GL_COLOR_WRITEMASK:
        return put(
            {double(S.ColorMask[0]), double(S.ColorMask[1]), double(S.ColorMask[2]), double(S.ColorMask[3])});
    case GL_COLOR_CLEAR_VALUE:
        return put4(S.ClearColor);
    default:
        // Names not found here are passed down the chain; the final false comes from QueryFog.
        return QueryShading(pname, out, count);
    }
}

// Faces, points and lines, textures, lights and fog.
bool TShaderLayer::QueryShading(GLenum pname, double* out, int* count) {
    auto put = [&](std::initializer_list<double> v) {
        std::copy(v.begin(), v.end(), out);
        *count = int(v.size());
        return true;
    };
    auto put4 = [&](const TVec4& v) { return put({v[0], v[1], v[2], v[3]}); };
    switch (pname) {
    case GL_CULL_FACE_MODE:
        return put({double(S.CullFace)});
    case GL_FRONT_FACE:
        return put({double(S.FrontFace)});
    case GL_SHADE_MODEL:
        return put({double(S.ShadeModel)});
    case GL_POINT_SIZE:
        return put({S.PointSize});
    case GL_LINE_WIDTH:
        return put({S.LineWidth});
    case GL_TEXTURE_BINDING_2D:
        return put({double(S.Bound2D)});
    case GL_TEXTURE_BINDING_3D:
        return put({double(S.Bound3D)});
    case GL_LIGHT_MODEL_AMBIENT:
        return put4(S.SceneAmbient);
    case GL_LIGHT_MODEL_TWO_SIDE:
        return put({S.TwoSide ? 1.0 : 0.0});
    case GL_LIGHT_MODEL_LOCAL_VIEWER:
        return put({S.LocalViewer ? 1.0 : 0.0});
    case GL_LIGHT_MODEL_COLOR_CONTROL:
        return put({double(S.ColorControl)});
    case GL_COLOR_MATERIAL_FACE:
        return put({double(S.ColorMaterialFace)});
    case GL_COLOR_MATERIAL_PARAMETER:
        return put({double(S.ColorMaterialMode)});
    case GL_POLYGON_OFFSET_FACTOR:
        return put({S.OffsetFactor});
    case GL_POLYGON_OFFSET_UNITS:
        return put({S.OffsetUnits});
    case GL_PERSPECTIVE_CORRECTION_HINT:
        return put({double(S.PerspectiveHint)});
    case GL_VERTEX_ARRAY:
        return put({C.Vertex.Enabled ? 1.0 : 0.0});
    case GL_NORMAL_ARRAY:
        return put({C.Normal.Enabled ? 1.0 : 0.0});
    case GL_TEXTURE_COORD_ARRAY:
        return put({C.TexCoord.Enabled ? 1.0 : 0.0});
    case GL_COLOR_ARRAY:
        return put({C.Color.Enabled ? 1.0 : 0.0});
    default:
        return QueryFog(pname, out, count);
    }
}

bool TShaderLayer::QueryFog(GLenum pname, double* out, int* count) {
    auto put = [&](std::initializer_list<double> v) {
        std::copy(v.begin(), v.end(), out);
        *count = int(v.size());
        return true;
    };
    switch (pname) {
    case GL_FOG_MODE:
        return put({double(S.FogMode)});
    case GL_FOG_DENSITY:
        return put({S.FogDensity});
    case GL_FOG_START:
        return put({S.FogStart});
    case GL_FOG_END:
        return put({S.FogEnd});
    case GL_FOG_COLOR:
        return put({S.FogColor[0], S.FogColor[1], S.FogColor[2], S.FogColor[3]});
    default:
        // End of the chain: no part of the layer keeps this name, so the glGet method turns to the
        // driver.
        return false;
    }
}

// The matrices, stacks and lists.
bool TShaderLayer::QueryTransform(GLenum pname, double* out, int* count) {
    auto put = [&](double v) {
        *out = v;
        *count = 1;
        return true;
    };
    // Writes 16 values, the most any query gives, which is why the glGet methods hold a buffer of
    // 16 doubles. It reads the top of the stack, which must not be empty.
    auto matrix = [&](size_t i) {
        std::copy(Stacks[i].back().M.begin(), Stacks[i].back().M.end(), out);
        *count = 16;
        return true;
    };
    switch (pname) {
    case GL_MODELVIEW_MATRIX:
        // Stack 0 is modelview, 1 projection and 2 texture; ApplyLight relies on the same
        // numbering.
        return matrix(0);
    case GL_PROJECTION_MATRIX:
        return matrix(1);
    case GL_TEXTURE_MATRIX:
        return matrix(2);
    case GL_MATRIX_MODE:
        return put(double(S.MatrixMode));
    case GL_MODELVIEW_STACK_DEPTH:
        return put(double(Stacks[0].size()));
    case GL_PROJECTION_STACK_DEPTH:
        return put(double(Stacks[1].size()));
    case GL_TEXTURE_STACK_DEPTH:
        return put(double(Stacks[2].size()));
    case GL_MAX_MODELVIEW_STACK_DEPTH:
    case GL_MAX_PROJECTION_STACK_DEPTH:
        return put(32);
    case GL_MAX_TEXTURE_STACK_DEPTH:
        return put(10);
    case GL_MAX_ATTRIB_STACK_DEPTH:
    case GL_MAX_CLIENT_ATTRIB_STACK_DEPTH:
        // Must stay equal to the limits tested in glPushAttrib and glPushClientAttrib.
        return put(16);
    case GL_ATTRIB_STACK_DEPTH:
        return put(double(AttribStack.size()));
    case GL_CLIENT_ATTRIB_STACK_DEPTH:
        return put(double(ClientAttribStack.size()));
    case GL_MAX_LIGHTS:
        // Matches the range GL_LIGHT0 to GL_LIGHT7 accepted by CapIndex and ApplyLight.
        return put(8);
    case GL_MAX_LIST_NESTING:
        return put(64);
    case GL_LIST_BASE:
        return put(double(ListBase));
    case GL_LIST_INDEX:
        // Zero tells the caller that no list is being compiled, for the index here and for the
        // mode below.
        return put(Compiling ? double(CompilingName) : 0.0);
    case GL_LIST_MODE:
        return put(Compiling ? double(CompileMode) : 0.0);
    case GL_VERTEX_ARRAY:
        return put(C.Vertex.Enabled ? 1.0 : 0.0);
    case GL_NORMAL_ARRAY:
        return put(C.Normal.Enabled ? 1.0 : 0.0);
    case GL_TEXTURE_COORD_ARRAY:
        return put(C.TexCoord.Enabled ? 1.0 : 0.0);
    case GL_COLOR_ARRAY:
        return put(C.Color.Enabled ? 1.0 : 0.0);
    default:
        return false;
    }
}

void TShaderLayer::glGetDoublev(GLenum pname, GLdouble* params) {
    double v[16];
    int n = 0;
    if (Query(pname, v, &n)) {
        std::copy(v, v + n, params);
        return;
    }
    GLfloat f[16] = {};
    D.glGetFloatv(pname, f);
    std::copy(f, f + 16, params);
}

void TShaderLayer::glGetFloatv(GLenum pname, GLfloat* params) {
    double v[16];
    int n = 0;
    // A name the layer does not keep is answered by the driver straight into the caller's array.
    // Otherwise n values are written, so the caller needs room for just what the name has.
    if (!Query(pname, v, &n)) return D.glGetFloatv(pname, params);
    for (int i = 0; i < n; ++i)
        params[i] = float(v[i]);
}

void TShaderLayer::glGetIntegerv(GLenum pname, GLint* params) {
    double v[16];
    int n = 0;
    if (!Query(pname, v, &n)) return D.glGetIntegerv(pname, params);
    // Rounds to the nearest integer with halves away from zero, so a line width of 1.5 reads as 2.
    // Names and counts held as doubles come back exact.
    for (int i = 0; i < n; ++i)
        params[i] = GLint(std::lround(v[i]));
}

void TShaderLayer::glGetBooleanv(GLenum pname, GLboolean* params) {
    double v[16];
    int n = 0;
    if (!Query(pname, v, &n)) return D.glGetBooleanv(pname, params);
    // Any non-zero value counts as true, so an alpha reference of 0.25 reads as GL_TRUE.
    for (int i = 0; i < n; ++i)
        params[i] = v[i] != 0 ? GL_TRUE : GL_FALSE;
}

// Answers with the layer's own strings and not the driver's. The pointer refers to a member
// string: the caller must not free it, and it holds as long as that string is not changed. An
// unknown name raises an error and gives null.
const GLubyte* TShaderLayer::glGetString(GLenum name) {
    const std::string* s = nullptr;
    switch (name) {
    case GL_VENDOR:
        s = &Vendor;
        break;
    case GL_RENDERER:
        s = &Renderer;
        break;
    case GL_VERSION:
        s = &Version;
        break;
    case GL_EXTENSIONS:
        s = &Extensions;
        break;
    case GL_SHADING_LANGUAGE_VERSION:
        s = &ShadingVersion;
        break;
    default:
        Error(GL_INVALID_ENUM);
        return nullptr;
    }
    return reinterpret_cast<const GLubyte*>(s->c_str());
}

// --- Framebuffer objects: the driver's own --------------------------------------------------

void TShaderLayer::glGenFramebuffers(GLsizei n, GLuint* names) {
    D.glGenFramebuffers(n, names);
}

void TShaderLayer::glDeleteFramebuffers(GLsizei n, const GLuint* names) {
    D.glDeleteFramebuffers(n, names);
}

// The binding goes straight to the driver and is not copied into S, so glPushAttrib does not save
// it and glPopAttrib does not bring it back. A query of it is answered by the driver, since Query
// has no case for it.
void TShaderLayer::glBindFramebuffer(GLenum target, GLuint name) {
    D.glBindFramebuffer(target, name);
}

GLenum TShaderLayer::glCheckFramebufferStatus(GLenum target) {
    return D.glCheckFramebufferStatus(target);
}

void TShaderLayer::glGenRenderbuffers(GLsizei n, GLuint* names) {
    D.glGenRenderbuffers(n, names);
}

void TShaderLayer::glDeleteRenderbuffers(GLsizei n, const GLuint* names) {
    D.glDeleteRenderbuffers(n, names);
}

void TShaderLayer::glBindRenderbuffer(GLenum target, GLuint name) {
    D.glBindRenderbuffer(target, name);
}

void TShaderLayer::glRenderbufferStorage(GLenum target, GLenum format, GLsizei w, GLsizei h) {
    D.glRenderbufferStorage(target, format, w, h);
}

void TShaderLayer::glFramebufferRenderbuffer(GLenum target, GLenum attachment, GLenum rbTarget, GLuint rb) {
    D.glFramebufferRenderbuffer(target, attachment, rbTarget, rb);
}

// Like the other framebuffer calls this is not recorded: it runs at once even while a list is
// being compiled.
void TShaderLayer::glBlitFramebuffer(GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0,
                                     GLint dx1, GLint dy1, GLbitfield mask, GLenum filter) {
    D.glBlitFramebuffer(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, filter);
}
