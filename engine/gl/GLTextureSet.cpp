// GLTextureSet.cpp -- texture names, uploads, the binding cache and reference counts.
#include "engine/gl/GLTextureSet.h"

#include "engine/gl/GLTable.h"
#include "engine/gl/qxGL.h"

#include <cstring>

// Turns picture files into GL texture objects and binds them through a cache of one entry.
// AddTexture takes a slot and a reference, LoadTexture decodes the file into the slot's Data, and
// Upload2D or Upload3D sends that to GL after binding through BindForUpload. CurrentTexture and
// Mode3D record what GL has bound and enabled, so that SetTex and Set3D can skip calls that would
// change nothing. This function writes neither of them: code that binds another texture through it
// has to mark CurrentTexture itself, or a later SetTex may skip a bind it needs.
void BindTexture(uint32_t glName, bool is3D) {
    GL.glBindTexture(is3D ? GL_TEXTURE_3D : GL_TEXTURE_2D, glName);
}

TGLTextureSet::TGLTextureSet() {
    Filter = GL_LINEAR;
    CurrentTexture = ctNone;
}

TGLTextureSet::~TGLTextureSet() {
    // The names have to be read before Clear frees the slots. The table entry is tested as well,
    // so a table that lacks it makes the loop pass over the names instead of calling through null.
    for (int32_t i = 0; i < Count; ++i) {
        TTexture& t = Items[i];
        if (t.GLTexture != 0 && GL.glDeleteTextures) GL.glDeleteTextures(1, &t.GLTexture);
    }
    Clear();
}

int32_t TGLTextureSet::AddTexture(const std::string& name, std::string file, bool alpha) {
    FixPath(file);
    int32_t index = AddTexture2(name, file, alpha);
    if (index < 0) return index;
    // Counted before the load, so a file that fails to decode still leaves the caller one
    // reference to give back through ReleaseTexture. Adding a known name again counts once more
    // and reloads its image.
    AddReference(index);
    TTexture& t = Items[index];
    // A slot that already has a GL name keeps it, so the new image replaces the old one for
    // everybody who draws with that slot.
    if (t.GLTexture == 0) GL.glGenTextures(1, &t.GLTexture);
    Set3D(false, false);
    LoadTexture(index, file, alpha);
    return index;
}

void TGLTextureSet::LoadTexture(int32_t index, const std::string& file, bool alpha) {
    if (index < 0 || index >= Count || file.empty()) return;
    TTexture& t = Items[index];
    Set3D(t.Is3D, false);
    t.BytesPerPixel = alpha ? 4 : 3;
    t.GLFormat = alpha ? GL_RGBA : GL_RGB;
    t.Data.reset();
    // After a failure the partly filled Data is dropped, so that a later upload finds nothing to
    // send. BytesPerPixel and GLFormat already have their new values by then.
    if (!LoadTextureData(t, file)) {
        t.Data.reset();
        return;
    }
    // The pixels stay in t.Data here, ready for a later Upload2D or Upload3D.
    if (Options & toNoUpload) return;
    if (t.Is3D)
        Upload3D(t);
    else
        Upload2D(t);
}

namespace {

// Marks an upload in progress and returns the previous mark. The flag can only be found set
// here when an upload further up this same thread's stack led back into the engine (through
// window messages): that upload cannot go on before this one returns, so waiting for it would
// never end. The nested upload runs at once instead (the outer one is not inside its GL
// calls) and puts the mark back as it found it.
bool BeginUpload() {
    if (!Engine) return false;
    bool was = Engine->Uploading;
    Engine->Uploading = true;
    return was;
}

void EndUpload(bool was) {
    if (Engine) Engine->Uploading = was;
}

} // namespace

void TGLTextureSet::BindForUpload(TTexture& tex) {
    // Derived again because BytesPerPixel may have changed since LoadTexture set the pair. Counts
    // other than 3 and 4 keep the format the record came with.
    if (tex.BytesPerPixel == 4) tex.GLFormat = GL_RGBA;
    if (tex.BytesPerPixel == 3) tex.GLFormat = GL_RGB;
    const int32_t i = IndexOfTexture(&tex);
    if (i >= 0) {
        // Forced, so the bind is issued even when the cache already names this slot. SetTex also
        // switches to the slot's target.
        SetTex(i, true);
    } else {
        BindTexture(tex.GLTexture, tex.Is3D);
        CurrentTexture = ctForeignUpload;
    }
}

void TGLTextureSet::Upload2D(TTexture& tex) {
    if (!tex.Data) return;
    bool wasUploading = BeginUpload();
    GL.glFinish();
    if (tex.BytesPerPixel > 0) {
        BindForUpload(tex);
        GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, Filter);
        // The minifying filter and the upload belong together: a mipmap filter on a texture
        // without its smaller levels makes it incomplete, and GL then draws as if untextured. For
        // the same reason the other branch replaces GL's default minifying filter, which expects
        // mipmaps.
        if (Options & toMipMaps) {
            GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
            GL.gluBuild2DMipmaps(GL_TEXTURE_2D, tex.BytesPerPixel, tex.Width, tex.Height, tex.GLFormat,
                                 GL_UNSIGNED_BYTE, tex.Data.get());
        } else {
            GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, Filter);
            GL.glTexImage2D(GL_TEXTURE_2D, 0, tex.BytesPerPixel, tex.Width, tex.Height, 0, tex.GLFormat,
                            GL_UNSIGNED_BYTE, tex.Data.get());
        }
    }
    if (!(Options & toKeepData)) tex.Data.reset();
    EndUpload(wasUploading);
}

// Cuts one picture into Tiles3DX by Tiles3DY frames and stacks them as the depth slices of a 3D
// texture. A 256 x 128 picture cut 4 x 2 gives 8 slices of 64 x 64. Slice 5 lies in grid row 5 / 4
// = 1 and column 5 % 4 = 1, so its copy starts at source row 64, pixel 64.
void TGLTextureSet::Upload3D(TTexture& tex) {
    if (!tex.Data) return;
    // A grid of fewer than one frame each way would divide by zero; a picture narrower than
    // the grid would give empty frames.
    if (Tiles3DX < 1 || Tiles3DY < 1 || tex.Width < Tiles3DX || tex.Height < Tiles3DY ||
        Tiles3DX * Tiles3DY > 65535) {
        SetError("[Upload3D] Texture \"" + tex.Name + "\" cannot be cut into " + std::to_string(Tiles3DX) +
                 " x " + std::to_string(Tiles3DY) + " frames.");
        return;
    }
    bool wasUploading = BeginUpload();
    GL.glFinish();
    if (tex.BytesPerPixel > 0) {
        BindForUpload(tex);
        std::unique_ptr<uint8_t[]> source = std::move(tex.Data);
        const size_t bpp = tex.BytesPerPixel;
        // Has to be taken before Width shrinks to one frame's width, as the copy still steps
        // through full source rows. Pixels left over by the division are not read: 130 wide in 4
        // columns gives frames of 32 and drops the last 2.
        const size_t srcRow = size_t(tex.Width) * bpp;
        tex.Width = uint16_t(tex.Width / Tiles3DX);
        tex.Height = uint16_t(tex.Height / Tiles3DY);
        tex.Depth = uint16_t(Tiles3DX * Tiles3DY);
        const size_t row = size_t(tex.Width) * bpp;
        tex.Data.reset(new uint8_t[row * tex.Height * tex.Depth]);
        uint8_t* out = tex.Data.get();
        for (int z = 0; z < tex.Depth; ++z)
            for (int y = 0; y < tex.Height; ++y) {
                size_t sy = size_t(z / Tiles3DX) * tex.Height + y;
                std::memcpy(out, source.get() + sy * srcRow + size_t(z % Tiles3DX) * row, row);
                out += row;
            }
        source.reset();
        BindTexture(tex.GLTexture, tex.Is3D);
        GL.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, Filter);
        GL.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        GL.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        GL.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_REPEAT);
        GL.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, Filter);
        GL.glTexImage3D(GL_TEXTURE_3D, 0, tex.BytesPerPixel, tex.Width, tex.Height, tex.Depth, 0,
                        tex.GLFormat, GL_UNSIGNED_BYTE, tex.Data.get());
    }
    if (!(Options & toKeepData)) tex.Data.reset();
    EndUpload(wasUploading);
}

void TGLTextureSet::SetTex(int32_t index, bool force) {
    if (index == CurrentTexture && !force) return;
    if (index >= 0 && index < Count) {
        const TTexture& t = Items[index];
        Set3D(t.Is3D, false);
        BindTexture(t.GLTexture, t.Is3D);
    } else {
        BindTexture(0, Mode3D);
    }
    CurrentTexture = index;
}

void TGLTextureSet::SetTexByName(const std::string& name, bool force) {
    int32_t i = IndexOf(name);
    if (i >= 0) SetTex(i, force);
}

void TGLTextureSet::ReleaseTexture(int32_t index, bool force) {
    // The count falls before it is tested: with two users it goes from 2 to 1 and the slot stays,
    // with one it goes to 0 and the slot is released.
    DropReference(index);
    TTexture& t = Items[index];
    if (!force && t.RefCount > 0) return;
    if (t.GLTexture != 0) {
        GL.glDeleteTextures(1, &t.GLTexture);
        t.GLTexture = 0;
    }
    ReleaseSlot(index);
}

void TGLTextureSet::Set3D(bool enable, bool force) {
    if (Mode3D == enable && !force) return;
    // Fixed-function GL samples the 3D target when both are enabled, so 2D drawing needs
    // GL_TEXTURE_3D switched off and not just GL_TEXTURE_2D switched on.
    if (enable) {
        GL.glDisable(GL_TEXTURE_2D);
        GL.glEnable(GL_TEXTURE_3D);
    } else {
        GL.glDisable(GL_TEXTURE_3D);
        GL.glEnable(GL_TEXTURE_2D);
    }
    Mode3D = enable;
}

void TGLTextureSet::EnableTextures() {
    GL.glEnable(GL_TEXTURE_2D);
}
void TGLTextureSet::DisableTextures() {
    GL.glDisable(GL_TEXTURE_2D);
}
