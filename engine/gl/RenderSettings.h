// RenderSettings.h -- the render-state stack: eight levels of six render switches that issue
// GL calls only when a switch really changes.
#pragma once

#include <cstdint>

// The switches of the current level are taken to match the GL state. Both blending switches
// off stands for GL_BLEND enabled with the normal alpha blend function, as the engine sets it
// when the context is made. Not copyable; the engine owns its one instance.
class TRenderSettings {
  public:
    static constexpr int MaxLevels = 8;

    TRenderSettings() = default;
    TRenderSettings(const TRenderSettings&) = delete;
    TRenderSettings& operator=(const TRenderSettings&) = delete;

    bool FAddBlend[MaxLevels] = {};
    bool FCullBack[MaxLevels] = {};
    bool FCullFront[MaxLevels] = {};
    bool FDepthTest[MaxLevels] = {};
    bool FLighting[MaxLevels] = {};
    bool FSubBlend[MaxLevels] = {};
    int8_t Level = 0;

    // A new level copying the current one; false (nothing changes) when eight are in use.
    bool Push();
    // Re-applies the level below (GL calls only for switches that differ) and returns to it;
    // false at level 0.
    bool Pop();

    // Additive and subtractive blending exclude each other: switching one on clears the other.
    void SetAddBlend(bool v);
    void SetSubBlend(bool v);
    void SetCullBack(bool v);
    void SetCullFront(bool v);
    void SetDepthTest(bool v);
    void SetLighting(bool v);

    bool AddBlend() const { return FAddBlend[Level]; }
    bool SubBlend() const { return FSubBlend[Level]; }
    bool CullBack() const { return FCullBack[Level]; }
    bool CullFront() const { return FCullFront[Level]; }
    bool DepthTest() const { return FDepthTest[Level]; }
    bool Lighting() const { return FLighting[Level]; }

    // Issue the GL calls for the current level's blending / culling switches.
    void ApplyBlend();
    void ApplyCull();
};
