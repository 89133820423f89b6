// qxGL.h -- the rendering engine module and its engine, TQXGL: the GL context on the main
// window, projection and 2D mode, frame presentation and counting, colours and lights, textured
// quads and the engine's fonts. Includes the module's other public headers: the GL table,
// render state, display lists, GL textures and fonts, drawn models and their per-group lists,
// the layer cache; and declares the module's one engine and texture set.
#pragma once

#include "engine/gl/DisplayList.h"
#include "engine/gl/GLFont.h"
#include "engine/gl/GLHeaders.h"
#include "engine/gl/GLModel.h"
#include "engine/gl/GLTable.h"
#include "engine/gl/GLTextureSet.h"
#include "engine/gl/GroupLists.h"
#include "engine/gl/LayerCache.h"
#include "engine/gl/RenderSettings.h"
#include "engine/gl/Renderer.h"
#include "engine/graph/QXCustomEngine.h"
#include "engine/math/Frustum.h"
#include "engine/types/qxTypes.h"

#include <cstdint>
#include <memory>
#include <string>

class THostWindow;
class TGLControl;

// Projection settings, read each time the projection is built. SetView overwrites
// AspectRatio (with a positive height only).
extern float FieldOfView; // vertical, degrees; 45
extern float AspectRatio; // width / height; 1.33
extern float NearPlane;   // 0.1
extern float FarPlane;    // 1000

// The system millisecond tick the engine reads (32 bits, wrapping). Tests may point it at a
// clock of their own; it defaults to the monotonic clock.
extern uint32_t (*SystemTick)();

// (time mod round(period / step)) * step: a value cycling from 0 up to below period; 0 when
// period / step rounds below 1. GetCycle gives it for SystemTick, the game's clock for its own.
float CycleAt(uint32_t time, int32_t period, float step);

// All operations act on the current GL context, from the window's thread only. Operations
// other than Perspective, the GL part of SetView, Enable2DRect, the GL part of Disable2D and
// the swap of Flip issue their GL calls without checking that a context exists.
class TQXGL : public TQXCustomEngine {
  public:
    TQXGL();
    // Frees the fonts and the render-state stack; the GL control belongs to the window.
    ~TQXGL() override;

    TGLControl* Control = nullptr; // owned by the host window; null until CreateGLWindow
    std::unique_ptr<TRenderSettings> RenderSettings;

    // Creates the GL control filling window's client area on the path ChosenRenderer names,
    // makes its context current, fills the GL table, aligns the control to the client area (its
    // one resize event sets the view and the projection from its width and height) and sets the
    // default state. GL1: a compatibility context and LoadGLTable. Shaders: a GL 3.3 core
    // context, else a GL ES 3.0 one, and InstallShaderGL. Automatic: GL1 when that gives a
    // context of version 1.2 or later with every entry point, else (saying so in one line on
    // standard error, with the reason) Shaders. A table already installed (a test's recording
    // GL) stays, on a compatibility context, whatever the choice. Null window: records "Error!
    // hWindow is null" and returns false. A compatibility control that cannot be made on the
    // GL1 path: returns false with no error text; entry points missing there: records
    // "[CreateGLWindow] GL entry points missing: " and their names. The shader path records
    // "[CreateGLWindow] No GL context for the shader path: " and why each context failed, or
    // "[CreateGLWindow] The shader path could not start on " the context and the layer's
    // reason; Automatic, when neither path starts, the GL 1.x path's text (or "[CreateGLWindow]
    // No GL 1.2 compatibility context: " and why), "; " and the shader path's in small letters.
    // Every failure returns false with Window and Control cleared. A GL error left
    // after the default state: recorded as "CreateGLWindow.Error code: %d", still true. When
    // window is a form (IsForm) its cursor and mouse handlers are copied onto the control, so
    // the game keeps its mouse input.
    bool CreateGLWindow(THostWindow* window);
    bool Initialized() const { return Control != nullptr; }
    // The path the window draws on (GL1 or Shaders); Automatic while there is none.
    TRenderer Path() const { return FPath; }
    // Initialized and no error text recorded.
    bool CanRender() const;
    // Forgets the window and its control (the window frees the control when it goes); on the
    // shader path, first frees the layer's GL objects (RemoveShaderGL) in the control's context.
    // On the shader path a window that goes first does the same (the control's OnContextEnd).
    void DetachWindow();

    // The context's starting state: projection from the settings, identity model-view, black
    // clear colour, white colour, 2D textures, back-face culling, alpha blending, depth
    // function LEQUAL (the test itself off), alpha test > 0.05, normalised normals.
    void SetDefaultState();
    // The control's resize event: view and projection follow the control's size.
    void OnControlResize();

    void Clear(bool color, bool depth);
    // Swaps buffers (when initialised) and counts frames: FPS is the number of frames of the
    // last full second.
    void Flip();
    // 2D drawing over the view (or the given rectangle): pixel coordinates, origin top-left
    // and y down when flipY, else origin bottom-left. Pushes both matrices and the render
    // state (depth test and lighting off). A second Enable2D before Disable2D, and Disable2D
    // outside 2D mode, do nothing.
    void Enable2D(bool flipY);
    void Enable2DRect(int32_t x, int32_t y, int32_t w, int32_t h, bool flipY);
    void Disable2D();
    // Rebuilds the projection: AspectRatio when storedAspect, else Width / Height.
    void Perspective(bool storedAspect);
    // The view rectangle (also the control's bounds). A height of 0 or less keeps the
    // previous AspectRatio.
    void SetView(int32_t x, int32_t y, int32_t w, int32_t h);

    // true: lighting on with lights 0 and 1 (light 1 ambient 0.6 grey), colour material, no
    // specular, colour 0.7 grey. false: only the lighting switch off.
    void Lighting(bool enable);
    // glLightfv(GL_LIGHT0 + light, param, (a, b, c, d)).
    void SetLight(int32_t light, GLenum param, float a, float b, float c, float d);
    void SetSpecular(bool enable, float r, float g, float b, float shininess);
    void SetColor(float r, float g, float b);
    void SetColor(float r, float g, float b, float a);
    // The integer's bytes in memory order are red, green, blue (0x00BBGGRR) ...
    void SetColor(int32_t packed);
    // ... and red, green, blue, alpha (0xAABBGGRR).
    void SetColorA(int32_t packed);
    // Binds the texture of font index (no range check).
    void SetFont(int32_t index);

    // A quad textured with the whole bound texture: (0, 0) at (x1, y1), (1, 1) at (x2, y2).
    void RectT(float x1, float y1, float x2, float y2);
    // Sprite frame pattern of the bound texture as a w x h quad with its corner at (x, y).
    void DrawTexture(uint16_t pattern, float x, float y, float w, float h);
    // As DrawTexture, turned by angle degrees about (x, y), the pivot at (cx * w, cy * h) of
    // the quad (0.5, 0.5 is its centre).
    void DrawRotate(uint16_t pattern, float x, float y, float angle, float cx, float cy, float w, float h);

    // The system tick modulo 2147483647.
    uint32_t GetTick() const;
    // CycleAt(SystemTick(), period, step).
    float GetCycle(int32_t period, float step) const;
    // The line through window point (x, y) (GL window coordinates, origin bottom-left) from
    // the near to the far plane, under the current matrices and viewport. point := the near
    // point moved distance along the unit direction towards the viewer; direction := that
    // unit vector. Either may be null.
    void GetMouseRay(float x, float y, float distance, TVector3f* point, TVector3f* direction);
    // hit := where that line meets the plane (either side of the viewer); unchanged when the
    // line is parallel to it.
    void RayPlaneHit(const TVector3f& planePoint, const TVector3f& planeNormal, float x, float y,
                     TVector3f& hit);
    // The view volume of the current projection and modelview matrices.
    TFrustum ViewFrustum() const;

    // Appends a TGLFont named UniqueFontName(name) and returns its index.
    int32_t CreateFont(const std::string& name, int32_t size, int32_t textureSize);
    // base + "1", or the first base + n that no font is named.
    std::string UniqueFontName(const std::string& base) const;
    // "Arial", 9 points, on a 256-pixel texture, when there is no font yet.
    void CreateDefaultFont();
    // Frees the fonts and the larger ones made from them (FontAtScale).
    void ClearFonts();

    // What text scale times as large as font index draws it is drawn with, and at what
    // magnification. Above 1: a font of the same face built at scale times its point size,
    // rounded to whole points, on a texture as much larger (the next power of two), drawn at
    // Magnify 1: its glyphs map texel for pixel, so the text stays sharp, and its size is off by
    // at most half a point. The largest such texture is LargestFontTexture pixels; past the point
    // size it holds, the font of that size magnified by what is left. Each size is built once, on
    // its first use (it needs the GL context), into a texture slot of its own ("*F " + face +
    // " " + points + "pt/" + texture size), and kept until ClearFonts. A scale that rounds to
    // the font's own point size gives font index at Magnify 1; a scale of 1 or less, or a font
    // that cannot grow, font index at Magnify scale. Font index must exist.
    struct TScaledFont {
        TQXFont* Font;
        float Magnify;
        // text at (x, y), its top left or, when centred, its centre, with no width limit: the
        // font's Draw or DrawC at Magnify 1, its DrawScale or DrawCScale at any other. The
        // font's texture must be bound.
        void Draw(const std::string& text, float x, float y, bool centred = false) const;
    };
    static constexpr int32_t LargestFontTexture =
        1024; // the largest power of two whose cells fit a signed byte
    TScaledFont FontAtScale(int32_t index, float scale);

  private:
    THostWindow* Host() const;
    // The steps of CreateGLWindow. OpenGL1 and OpenShaders leave Control set and the table
    // filled, or return false with no control and why. OpenGL1 also gives the error text its
    // failure records when it is the only path tried (empty: none).
    bool OpenGL1(THostWindow& window, bool checkVersion, std::string& why, std::string& errorText);
    bool OpenShaders(THostWindow& window, std::string& why);
    void AdoptControl(THostWindow& window);
    void DropControl(THostWindow& window);
    // RemoveShaderGL when the window drew on the shader path.
    void EndShaderPath();

    TRenderer FPath = TRenderer::Automatic;

    std::vector<std::unique_ptr<TGLFont>> ScaledFonts; // owned; made by FontAtScale
};

// Created when the program starts, before any window exists, and freed at its end (the
// texture set first); the texture set also registered as GraphTextures. Never null in between.
extern TQXGL* Engine;
extern TGLTextureSet* Textures;

// Frees both and makes new ones, as at program start. For tests and tools that run several
// independent scenarios in one process; GL names still held are deleted through the current
// GL table.
void ResetGLModuleForTesting();
