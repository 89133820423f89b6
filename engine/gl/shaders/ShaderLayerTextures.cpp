// ShaderLayerTextures.cpp -- the shader layer's textures (legacy formats as sized ones, the
// texture environment, mipmaps as GLU builds them) and glRasterPos + glDrawPixels as a quad.
#include "engine/gl/shaders/ShaderLayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// The power of two GLU scales a side to: the nearest one, ties going up.
GLint NearestPower(GLint value) {
    GLint i = 1;
    if (value <= 0) return 1;
    // Each pass halves value and doubles i until the leading bits are 1 (round down) or 3 (round
    // up). For example 5 goes 5, 2, 1 with i = 4 and gives 4, while 6 goes 6, 3 with i = 2 and
    // gives 8.
    for (;;) {
        if (value == 1) return i;
        if (value == 3) return i * 4;
        value >>= 1;
        i *= 2;
    }
}

size_t Channels(GLenum format) {
    switch (format) {
    case GL_RGB:
        return 3;
    case GL_RGBA:
    case GL_BGRA:
        return 4;
    case GL_LUMINANCE_ALPHA:
        return 2;
    default:
        return 1;
    }
}

// Box-filters an 8-bit image of w x h (rows padded to alignment, rowLength pixels a row when
// not 0) to sw x sh, as gluScaleImage does.
std::vector<uint8_t> ScaleImage(const uint8_t* in, GLint w, GLint h, size_t channels, GLint alignment,
                                GLint rowLength, GLint sw, GLint sh) {
    const size_t rowPixels = rowLength > 0 ? size_t(rowLength) : size_t(w);
    const size_t a = size_t(std::max(alignment, 1));
    // Bytes from one source row to the next, rounded up to the alignment: 5 RGB pixels take 15
    // bytes, which alignment 4 pads to 16.
    const size_t rowBytes = (rowPixels * channels + a - 1) / a * a;
    std::vector<uint8_t> out(size_t(sw) * size_t(sh) * channels);
    // Source pixels per destination pixel; below 1 when the image grows.
    const double fx = double(w) / sw, fy = double(h) / sh;
    for (GLint y = 0; y < sh; ++y)
        for (GLint x = 0; x < sw; ++x) {
            const auto y0 = GLint(y * fy), x0 = GLint(x * fx);
            // The box holds at least one source pixel even when enlarging. From width 3 to 4,
            // destination 0 and 1 both read source 0; from 5 to 4, destination 3 averages sources
            // 3 and 4.
            const GLint y1 = std::max(y0 + 1, GLint((y + 1) * fy)),
                        x1 = std::max(x0 + 1, GLint((x + 1) * fx));
            for (size_t c = 0; c < channels; ++c) {
                unsigned sum = 0, count = 0;
                for (GLint yy = y0; yy < std::min(y1, h); ++yy)
                    for (GLint xx = x0; xx < std::min(x1, w); ++xx, ++count)
                        sum += in[size_t(yy) * rowBytes + size_t(xx) * channels + c];
                // Adding half the count rounds to nearest: the average of 1 and 2 becomes (3 + 1)
                // / 2 = 2. The output rows are packed without padding, whatever the input
                // alignment was.
                out[(size_t(y) * size_t(sw) + size_t(x)) * channels + c] =
                    uint8_t((sum + count / 2) / std::max(count, 1U));
            }
        }
    return out;
}

// The sized format, kind (TShaderKey::TBase) and swizzle (TShaderKey::TSwizzle) of a legacy
// internal format.
struct TTextureFormat {
    GLint Sized;
    uint8_t Base;
    uint8_t Swizzle;
};

TTextureFormat FormatOf(GLint internalFormat) {
    // The plain numbers 1 to 4 are the component counts that old OpenGL takes as internal formats.
    // Luminance, alpha and intensity all land in the red channel, so the swizzle is what tells
    // them apart when sampled.
    switch (internalFormat) {
    case 1:
    case GL_LUMINANCE:
    case GL_LUMINANCE8:
        return {GL_R8, TShaderKey::BaseRGB, TShaderKey::SwizzleLuminance};
    case 2:
    case GL_LUMINANCE_ALPHA:
    case GL_LUMINANCE8_ALPHA8:
        return {GL_RG8, TShaderKey::BaseRGBA, TShaderKey::SwizzleLuminanceAlpha};
    case GL_ALPHA:
    case GL_ALPHA8:
        return {GL_R8, TShaderKey::BaseAlpha, TShaderKey::SwizzleAlpha};
    case GL_INTENSITY:
    case GL_INTENSITY8:
        return {GL_R8, TShaderKey::BaseRGBA, TShaderKey::SwizzleIntensity};
    case 3:
    case GL_RGB:
    case GL_RGB8:
        return {GL_RGB8, TShaderKey::BaseRGB, TShaderKey::SwizzleNone};
    case 4:
    case GL_RGBA:
    case GL_RGBA8:
        return {GL_RGBA8, TShaderKey::BaseRGBA, TShaderKey::SwizzleNone};
    default:
        // A format not listed goes to the driver unchanged and is treated as RGBA.
        return {internalFormat, TShaderKey::BaseRGBA, TShaderKey::SwizzleNone};
    }
}

} // namespace

TShaderTexture* TShaderLayer::BoundTexture(GLenum target) {
    // Any target other than GL_TEXTURE_3D is answered with the 2D binding. The lookup also creates
    // the record on first use, so glGenTextures has no need to, and texture 0 gets one as well.
    const GLuint name = target == GL_TEXTURE_3D ? S.Bound3D : S.Bound2D;
    TShaderTexture& t = TextureInfo[name];
    t.Target = target;
    return &t;
}

void TShaderLayer::glGenTextures(GLsizei n, GLuint* textures) {
    D.glGenTextures(n, textures);
}

void TShaderLayer::glDeleteTextures(GLsizei n, const GLuint* textures) {
    for (GLsizei i = 0; i < n; ++i) {
        TextureInfo.erase(textures[i]);
        // GL itself reverts the binding of a deleted texture to 0, so the tracked bindings must
        // follow or later calls would recreate a record for a dead name.
        if (textures[i] == S.Bound2D) S.Bound2D = 0;
        if (textures[i] == S.Bound3D) S.Bound3D = 0;
    }
    D.glDeleteTextures(n, textures);
    KeyDirty = true;
}

GLboolean TShaderLayer::glIsTexture(GLuint texture) {
    return D.glIsTexture(texture);
}

void TShaderLayer::glBindTexture(GLenum target, GLuint texture) {
    // When Record returns true the call ends here and no state changes. The lambda holds copies of
    // the arguments to make the same call later.
    if (Record([=, this] { glBindTexture(target, texture); })) return;
    if (target != GL_TEXTURE_2D && target != GL_TEXTURE_3D)
        return Unserved("glBindTexture of this target", target);
    (target == GL_TEXTURE_2D ? S.Bound2D : S.Bound3D) = texture;
    D.glBindTexture(target, texture);
    // The program key reads the bound texture's base and swizzle, so a new binding can call for
    // another program.
    KeyDirty = true;
}

// The sized format of a legacy internal format, and the texture's base and swizzle (read by
// the program key); *format becomes the data format a core context takes for the same bytes.
void TShaderLayer::DefineTexture(GLenum target, GLint level, GLint internalFormat, GLenum* format,
                                 GLint* sized) {
    TShaderTexture* t = BoundTexture(target);
    const TTextureFormat f = FormatOf(internalFormat);
    *sized = f.Sized;
    t->Base = f.Base;
    // The storage follows the bytes given (GL ES takes no other pairs); an RGB texture given
    // RGBA bytes reads its alpha as one, as the fixed pipeline drops it.
    uint8_t swizzle = f.Swizzle;
    // For example, internal format 3 with GL_RGBA data is stored as GL_RGBA8 with the opaque
    // swizzle, while 4 with GL_RGB data is stored as GL_RGB8, whose missing alpha samples as one.
    if ((*sized == GL_RGB8 || *sized == GL_RGBA8) && (*format == GL_RGB || *format == GL_RGBA)) {
        *sized = *format == GL_RGBA ? GL_RGBA8 : GL_RGB8;
        if (t->Base == TShaderKey::BaseRGB && *format == GL_RGBA) swizzle = TShaderKey::SwizzleOpaque;
    }
    // Only the name of the channels changes; the bytes and their count per pixel stay the same.
    // The swizzle turns red, or red and green, back into luminance and alpha.
    if (*format == GL_LUMINANCE || *format == GL_ALPHA)
        *format = GL_RED;
    else if (*format == GL_LUMINANCE_ALPHA)
        *format = GL_RG;
    // Only level 0 decides the swizzle; an upload to another level just notes that mipmaps exist.
    if (level == 0) {
        t->HasImage = true;
        t->Swizzle = swizzle;
    } else {
        t->HasMipmaps = true;
    }
    KeyDirty = true;
}

void TShaderLayer::glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei w, GLsizei h,
                                GLint border, GLenum format, GLenum type, const GLvoid* pixels) {
    if (target != GL_TEXTURE_2D) return Unserved("glTexImage2D of this target", target);
    if (border != 0) return Unserved("glTexImage2D with a border");
    GLint sized = 0;
    // Must come before the upload, since it both rewrites format and supplies the sized format
    // passed to the driver.
    DefineTexture(target, level, internalFormat, &format, &sized);
    D.glTexImage2D(target, level, sized, w, h, 0, format, type, pixels);
    // Stands in for GL_GENERATE_MIPMAP, which core contexts lack: each new level 0 image rebuilds
    // the smaller levels.
    if (level == 0 && BoundTexture(target)->AutoMipmap) {
        D.glGenerateMipmap(target);
        BoundTexture(target)->HasMipmaps = true;
    }
}

void TShaderLayer::glTexImage3D(GLenum target, GLint level, GLint internalFormat, GLsizei w, GLsizei h,
                                GLsizei d, GLint border, GLenum format, GLenum type, const GLvoid* pixels) {
    if (target != GL_TEXTURE_3D) return Unserved("glTexImage3D of this target", target);
    if (border != 0) return Unserved("glTexImage3D with a border");
    GLint sized = 0;
    DefineTexture(target, level, internalFormat, &format, &sized);
    D.glTexImage3D(target, level, sized, w, h, d, 0, format, type, pixels);
}

void TShaderLayer::glTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h,
                                   GLenum format, GLenum type, const GLvoid* pixels) {
    // The same renaming as in DefineTexture. The texture's record is left alone because a partial
    // update changes neither storage nor swizzle.
    if (format == GL_LUMINANCE || format == GL_ALPHA)
        format = GL_RED;
    else if (format == GL_LUMINANCE_ALPHA)
        format = GL_RG;
    D.glTexSubImage2D(target, level, x, y, w, h, format, type, pixels);
    if (level == 0 && BoundTexture(target)->AutoMipmap) D.glGenerateMipmap(target);
}

void TShaderLayer::glCopyTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y,
                                    GLsizei w, GLsizei h, GLint border) {
    if (border != 0) return Unserved("glCopyTexImage2D with a border");
    const bool rgb = internalFormat == 3 || internalFormat == GL_RGB || internalFormat == GL_RGB8;
    // A copy has no client data, so this format only steers DefineTexture: matching it to the
    // internal format keeps GL_RGB8 or GL_RGBA8 as chosen and avoids the opaque swizzle.
    GLenum format = rgb ? GL_RGB : GL_RGBA;
    GLint sized = 0;
    DefineTexture(target, level, GLint(internalFormat), &format, &sized);
    D.glCopyTexImage2D(target, level, GLenum(sized), x, y, w, h, 0);
}

void TShaderLayer::ApplyTexParameter(GLenum target, GLenum pname, GLint param) {
    TShaderTexture* t = BoundTexture(target);
    switch (pname) {
    case GL_GENERATE_MIPMAP:
        // Kept in the record and not sent to the driver; it takes effect at the next level 0
        // upload.
        t->AutoMipmap = param != 0;
        return;
    case GL_TEXTURE_PRIORITY:
        return;
    case GL_TEXTURE_MIN_FILTER:
        // Noted for the program key, then still passed on to the driver below.
        t->MinFilter = param;
        KeyDirty = true;
        break;
    case GL_TEXTURE_WRAP_S:
    case GL_TEXTURE_WRAP_T:
    case GL_TEXTURE_WRAP_R:
        // Core contexts have no GL_CLAMP; clamping to the edge never blends in the border colour.
        if (param == GL_CLAMP) param = GL_CLAMP_TO_EDGE;
        break;
    default:
        break;
    }
    D.glTexParameteri(target, pname, param);
}

void TShaderLayer::glTexParameteri(GLenum target, GLenum pname, GLint param) {
    // The lambda goes straight to ApplyTexParameter, so running it later does not pass through
    // Record again.
    if (Record([=, this] { ApplyTexParameter(target, pname, param); })) return;
    ApplyTexParameter(target, pname, param);
}

void TShaderLayer::glTexParameterf(GLenum target, GLenum pname, GLfloat param) {
    // These limits may be fractional, and the integer path below would cut 0.5 to 0.
    if (pname == GL_TEXTURE_MIN_LOD || pname == GL_TEXTURE_MAX_LOD) {
        if (Record([=, this] { glTexParameterf(target, pname, param); })) return;
        return D.glTexParameterf(target, pname, param);
    }
    glTexParameteri(target, pname, GLint(param));
}

void TShaderLayer::glTexParameterfv(GLenum target, GLenum pname, const GLfloat* params) {
    if (pname != GL_TEXTURE_BORDER_COLOR) return glTexParameterf(target, pname, params[0]);
    // Copied by value because the caller's array may be gone by the time a recorded lambda runs.
    // It is copied only for the border colour, since other names may point to a single value.
    const TVec4 v = {params[0], params[1], params[2], params[3]};
    if (Record([=, this] { glTexParameterfv(target, pname, v.data()); })) return;
    // GL ES 3.0 has no border colour; its textures never sample the border anyway.
    if (!ES) D.glTexParameterfv(target, pname, v.data());
}

void TShaderLayer::ApplyTexEnv(GLenum pname, const GLfloat* v) {
    if (pname == GL_TEXTURE_ENV_MODE) {
        const auto mode = GLenum(v[0]);
        if (mode != GL_MODULATE && mode != GL_REPLACE && mode != GL_DECAL && mode != GL_BLEND &&
            mode != GL_ADD)
            return Unserved("glTexEnv of this mode", mode);
        S.EnvMode = mode;
        // The mode is part of the program key, while the colour below only raises a serial number
        // and leaves the key as it is.
        KeyDirty = true;
        return;
    }
    if (pname == GL_TEXTURE_ENV_COLOR) {
        std::copy(v, v + 4, S.EnvColor.begin());
        ++Serial[TShaderProgram::Misc];
        return;
    }
    Unserved("glTexEnv of this name", pname);
}

void TShaderLayer::TexEnv(GLenum target, GLenum pname, const TVec4& v) {
    if (target != GL_TEXTURE_ENV) return Unserved("glTexEnv of this target", target);
    if (Record([=, this] { ApplyTexEnv(pname, v.data()); })) return;
    ApplyTexEnv(pname, v.data());
}

void TShaderLayer::glTexEnvfv(GLenum target, GLenum pname, const GLfloat* params) {
    // Only the colour has four values; reading four for any other name could run past the caller's
    // single one.
    TVec4 v = {params[0], 0, 0, 0};
    if (pname == GL_TEXTURE_ENV_COLOR) std::copy(params, params + 4, v.begin());
    TexEnv(target, pname, v);
}

void TShaderLayer::glTexEnvi(GLenum target, GLenum pname, GLint param) {
    // GL enum values are small enough for a float to hold exactly, so the mode survives the round
    // trip through TVec4.
    TexEnv(target, pname, {float(param), 0, 0, 0});
}

void TShaderLayer::glTexEnvf(GLenum target, GLenum pname, GLfloat param) {
    TexEnv(target, pname, {param, 0, 0, 0});
}

void TShaderLayer::glTexGeni(GLenum /*coord*/, GLenum /*pname*/, GLint /*param*/) {
    Unserved("glTexGeni");
}

GLint TShaderLayer::gluBuild2DMipmaps(GLenum target, GLint internalFormat, GLsizei w, GLsizei h,
                                      GLenum format, GLenum type, const void* data) {
    if (w < 1 || h < 1) return GLU_INVALID_VALUE;
    if (target != GL_TEXTURE_2D || type != GL_UNSIGNED_BYTE) return GLU_INVALID_ENUM;
    GLint maxSize = 0;
    D.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // An image of 100 x 60 becomes 128 x 64, unless the driver's limit is smaller.
    const GLint sw = std::min(NearestPower(w), maxSize), sh = std::min(NearestPower(h), maxSize);
    if (sw == w && sh == h) {
        glTexImage2D(target, 0, internalFormat, w, h, 0, format, type, data);
    } else {
        // ScaleImage reads client memory itself, so it needs the caller's alignment
        // (PixelStore[3]) and row length (PixelStore[0]).
        const std::vector<uint8_t> scaled =
            ScaleImage(static_cast<const uint8_t*>(data), w, h, Channels(format), C.PixelStore[3],
                       C.PixelStore[0], sw, sh);
        // The scaled rows are packed: a row of 2 RGB pixels is 6 bytes, which alignment 4 would
        // read as 8. Setting this through D leaves C.PixelStore untouched, so the caller's values
        // can be put back from it afterwards.
        D.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        D.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexImage2D(target, 0, internalFormat, sw, sh, 0, format, type, scaled.data());
        D.glPixelStorei(GL_UNPACK_ALIGNMENT, C.PixelStore[3]);
        D.glPixelStorei(GL_UNPACK_ROW_LENGTH, C.PixelStore[0]);
    }
    D.glGenerateMipmap(target);
    BoundTexture(target)->HasMipmaps = true;
    return 0;
}

// --- Raster position and pixels ---------------------------------------------------------------

void TShaderLayer::glRasterPos2f(GLfloat x, GLfloat y) {
    if (Record([=, this] { glRasterPos2f(x, y); })) return;
    const std::array<float, 4> clip = (Stacks[1].back() * Stacks[0].back()).Apply({x, y, 0, 1});
    const float w = clip[3];
    // A point outside the clip volume makes the raster position invalid, and glDrawPixels then
    // draws nothing. Requiring w > 0 also guards the divisions below.
    S.RasterValid = w > 0 && std::fabs(clip[0]) <= w && std::fabs(clip[1]) <= w && std::fabs(clip[2]) <= w;
    if (!S.RasterValid) return;
    const auto& v = S.Viewport;
    // Maps -1..1 to the viewport and depth range: with a viewport at 0 of width 640, a clip x of 0
    // lands on 320.
    S.RasterPos = {float(v[0]) + (clip[0] / w + 1) * 0.5F * float(v[2]),
                   float(v[1]) + (clip[1] / w + 1) * 0.5F * float(v[3]),
                   float(S.DepthRange[0] + (clip[2] / w + 1) * 0.5 * (S.DepthRange[1] - S.DepthRange[0])), 1};
}

// The pixels as a textured quad at the raster position, one texel a pixel, through the
// per-fragment operations in force (texturing and lighting off, as for any pixel rectangle).
void TShaderLayer::glDrawPixels(GLsizei w, GLsizei h, GLenum format, GLenum type, const GLvoid* pixels) {
    if (w < 0 || h < 0) return Error(GL_INVALID_VALUE);
    if (format != GL_RGB && format != GL_RGBA && format != GL_LUMINANCE)
        return Unserved("glDrawPixels of this format", format);
    if (!S.RasterValid || w == 0 || h == 0) return;
    // One assignment at the end undoes every change made to S below. The matrices live outside S,
    // so their tops are saved separately.
    const TShaderServerState saved = S;
    const std::array<TShaderMatrix, 3> tops = {Stacks[0].back(), Stacks[1].back(), Stacks[2].back()};
    // Set in S as well as in the driver, because glTexImage2D finds the texture's record through
    // S.Bound2D.
    S.Bound2D = PixelTexture;
    D.glBindTexture(GL_TEXTURE_2D, PixelTexture);
    D.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    D.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    D.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    D.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The filter calls above go straight to the driver, so the record has to be updated by hand.
    TextureInfo[PixelTexture].MinFilter = GL_NEAREST;
    glTexImage2D(GL_TEXTURE_2D, 0,
                 format == GL_RGBA  ? 4
                 : format == GL_RGB ? 3
                                    : 1,
                 w, h, 0, format, type, pixels);
    S.Enabled[CapTexture2D] = true;
    S.Enabled[CapTexture3D] = false;
    S.Enabled[CapLighting] = false;
    S.EnvMode = GL_REPLACE;
    // With identity matrices the quad's corners can be given directly in clip space and its
    // texture coordinates pass unchanged.
    for (auto& stack : Stacks)
        stack.back() = TShaderMatrix::Identity();
    MatricesChanged();
    KeyDirty = true;
    const auto& v = S.Viewport;
    // The inverse of the mapping in glRasterPos2f. In a viewport at 0 of width 640, raster x 320
    // gives x0 = 0, and an image 64 wide spans 64 / 640 * 2 = 0.2.
    const float x0 = (S.RasterPos[0] - float(v[0])) / float(v[2]) * 2 - 1,
                y0 = (S.RasterPos[1] - float(v[1])) / float(v[3]) * 2 - 1;
    const float x1 = x0 + float(w) / float(v[2]) * 2, y1 = y0 + float(h) / float(v[3]) * 2;
    const float z = float(S.RasterPos[2] * 2 - 1);
    TShaderVertex q[4];
    // Texture row 0 goes to the lower edge, as the first row of a pixel rectangle is its bottom
    // one.
    const float corners[4][4] = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}};
    for (size_t i = 0; i < 4; ++i) {
        q[i].Position = {corners[i][0], corners[i][1], z, 1};
        q[i].TexCoord = {corners[i][2], corners[i][3], 0, 1};
    }
    // Core contexts have no quads, so two triangles share the diagonal from q[0] to q[2].
    const TShaderVertex tris[6] = {q[0], q[1], q[2], q[0], q[2], q[3]};
    const bool cull = S.Enabled[CapCullFace];
    // Face culling does not apply to pixel rectangles but could discard these triangles. It is
    // switched off in the driver alone and switched back on after the draw.
    if (cull) D.glDisable(GL_CULL_FACE);
    DrawStream(GL_TRIANGLES, tris, 6);
    if (cull) D.glEnable(GL_CULL_FACE);
    S = saved;
    for (size_t i = 0; i < 3; ++i)
        Stacks[i].back() = tops[i];
    // Needs S restored first, as it rebinds the caller's texture from S.Bound2D.
    D.glBindTexture(GL_TEXTURE_2D, S.Bound2D);
    // The matrices and the key changed twice, so both are marked again; otherwise the next draw
    // could keep the identity matrices or this quad's program.
    MatricesChanged();
    KeyDirty = true;
}
