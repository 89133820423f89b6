// LayerCache.h -- one layer of the frame kept in an offscreen framebuffer between frames: drawn
// again only when what decides its picture changes, otherwise copied into the frame by a blit.
#pragma once

#include <cstdint>
#include <vector>

// The picture is keyed by numbers the caller chooses (matrices, texture names...) together
// with the viewport: the caller promises that equal keys draw equal pictures. Needs framebuffer
// objects (optional GL entries); without them Available is false and the caller draws the
// layer into the frame as usual. Not copyable; holds GL names of the context it was used in.
class TLayerCache {
  public:
    TLayerCache() = default;
    ~TLayerCache();
    TLayerCache(const TLayerCache&) = delete;
    TLayerCache& operator=(const TLayerCache&) = delete;

    static bool Available();
    // True when the cache holds the picture of key at the current viewport.
    bool Holds(const std::vector<float>& key) const;
    // Sends drawing into the cache, cleared to transparent black, and remembers key. False,
    // with nothing changed, when no offscreen framebuffer can be made.
    bool BeginDraw(const std::vector<float>& key);
    // Sends drawing back to the window's framebuffer.
    void EndDraw();
    // Copies the held picture into the window's framebuffer at the viewport it was drawn at.
    void Blit() const;
    // Forgets the picture (for example after the textures it shows were loaded again).
    void Invalidate() { Valid = false; }
    // Deletes the GL objects; the context they were made in must be current.
    void Release();

  private:
    bool Make(int32_t width, int32_t height);

    uint32_t Framebuffer = 0;
    uint32_t Renderbuffer = 0;
    int32_t Width = 0, Height = 0;  // of the renderbuffer
    int32_t View[4] = {0, 0, 0, 0}; // viewport of the held picture
    std::vector<float> Key;
    bool Valid = false;
};
