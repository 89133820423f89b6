// LayerCache.cpp -- the offscreen framebuffer behind a cached layer.
#include "engine/gl/LayerCache.h"

#include "engine/gl/GLTable.h"

namespace {
// Reads the live viewport as x, y, width and height. BeginDraw stores it beside the key and Holds
// compares against it, so a moved or resized view makes the held picture stale even when the key
// is unchanged.
void CurrentViewport(int32_t* view) {
    GLint v[4] = {0, 0, 0, 0};
    GL.glGetIntegerv(GL_VIEWPORT, v);
    for (int i = 0; i < 4; ++i)
        view[i] = v[i];
}
} // namespace

TLayerCache::~TLayerCache() {
    Release();
}

bool TLayerCache::Available() {
    return GL.glGenFramebuffers && GL.glDeleteFramebuffers && GL.glBindFramebuffer &&
           GL.glCheckFramebufferStatus && GL.glGenRenderbuffers && GL.glDeleteRenderbuffers &&
           GL.glBindRenderbuffer && GL.glRenderbufferStorage && GL.glFramebufferRenderbuffer &&
           GL.glBlitFramebuffer;
}

bool TLayerCache::Holds(const std::vector<float>& key) const {
    // Floats are compared exactly, so the smallest change in a matrix forces a redraw, and a key
    // containing NaN never matches.
    if (!Valid || key != Key) return false;
    int32_t view[4];
    CurrentViewport(view);
    for (int i = 0; i < 4; ++i)
        if (view[i] != View[i]) return false;
    return true;
}

bool TLayerCache::Make(int32_t width, int32_t height) {
    // The buffer is reused while both sides fit: 800x600 serves a 640x480 request, but 600x800
    // releases it and allocates anew at exactly that size.
    if (Framebuffer && width <= Width && height <= Height) return true;
    Release();
    GL.glGenFramebuffers(1, &Framebuffer);
    GL.glGenRenderbuffers(1, &Renderbuffer);
    GL.glBindRenderbuffer(GL_RENDERBUFFER, Renderbuffer);
    GL.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    GL.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    GL.glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
    GL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, Renderbuffer);
    const bool complete = GL.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    GL.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Release();
        return false;
    }
    Width = width;
    Height = height;
    return true;
}

bool TLayerCache::BeginDraw(const std::vector<float>& key) {
    if (!Available()) return false;
    int32_t view[4];
    CurrentViewport(view);
    // The size includes the viewport's offset, so the picture sits at the same coordinates as in
    // the window and Blit needs no translation. A viewport of (10, 20, 800, 600) asks for 810x620.
    if (view[2] < 1 || view[3] < 1 || !Make(view[0] + view[2], view[1] + view[3])) return false;
    // Stays false until the key and viewport are stored, so a key copy that throws cannot leave an
    // old key marked as held.
    Valid = false;
    GL.glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
    GL.glClear(GL_COLOR_BUFFER_BIT);
    Key = key;
    for (int i = 0; i < 4; ++i)
        View[i] = view[i];
    Valid = true;
    return true;
}

void TLayerCache::EndDraw() {
    GL.glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void TLayerCache::Blit() const {
    if (!Valid) return;
    const GLint x0 = View[0], y0 = View[1], x1 = View[0] + View[2], y1 = View[1] + View[3];
    GL.glBindFramebuffer(GL_READ_FRAMEBUFFER, Framebuffer);
    // Only the read binding was changed, so the copy lands in whatever draw framebuffer is bound;
    // call EndDraw first. A blit does not blend: transparent pixels overwrite the frame too.
    GL.glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    GL.glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

void TLayerCache::Release() {
    Valid = false;
    if (!Available()) {
        Framebuffer = Renderbuffer = 0;
        return;
    }
    if (Framebuffer) GL.glDeleteFramebuffers(1, &Framebuffer);
    if (Renderbuffer) GL.glDeleteRenderbuffers(1, &Renderbuffer);
    Framebuffer = Renderbuffer = 0;
    Width = Height = 0;
}
