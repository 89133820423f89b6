// qxGL.cpp -- the rendering engine object, and the module's one engine and texture set, alive
// from program start to end.
#include "engine/gl/qxGL.h"

#include "engine/gl/shaders/ShaderGL.h"
#include "engine/graph/qxGraph.h"
#include "engine/math/qxMatrix.h"
#include "platform/window/GLControl.h"
#include "platform/window/GLLibraries.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string_view>

// Opens a GL context on a host window, by the GL 1.x table or the shader layer, and offers the
// view, 2D drawing, lighting, font and timing calls that work on it. CreateGLWindow picks the
// path, AdoptControl ties the control's resize to the view and projection, and SetDefaultState
// brings GL to the state RenderSettings assumes. Window, Control and FPath describe the open
// context and are reset together when it goes. A static object at the end creates the engine and
// the texture set. A change to these four values shows once SetDefaultState or Perspective loads
// the projection again.
float FieldOfView = 45.0f;
float AspectRatio = 1.33f;
float NearPlane = 0.1f;
float FarPlane = 1000.0f;

namespace {

uint32_t MonotonicTick() {
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

// Time is read through this pointer, so a clock put here drives GetTick, the frame rate and
// GetCycle alike.
uint32_t (*SystemTick)() = MonotonicTick;

TQXGL::TQXGL() : RenderSettings(std::make_unique<TRenderSettings>()) {
    Tick = GetTick();
    NextSecond = Tick + 1000;
}

TQXGL::~TQXGL() {
    ClearFonts();
    RenderSettings.reset();
    EndShaderPath();
}

void TQXGL::EndShaderPath() {
    if (FPath != TRenderer::Shaders) return;
    // Reset first, so a second call, such as the destructor's after DetachWindow, returns at once.
    FPath = TRenderer::Automatic;
    if (!Control) return;
    // The callback captures this engine, so it must not stay on a control that may outlive it.
    Control->OnContextEnd = nullptr;
    // The layer frees its GL objects in the context that made them.
    if (Control->MakeCurrent() && ShaderGLInstalled()) RemoveShaderGL();
}

THostWindow* TQXGL::Host() const {
    return static_cast<THostWindow*>(Window);
}

namespace {

// "major.minor" at the start of a GL_VERSION string as a number major * 100 + minor; 0 when
// there is none.
int VersionNumber(const GLubyte* text) {
    if (!text) return 0;
    const std::string_view v = reinterpret_cast<const char*>(text);
    // "2.1" gives 201 and "1.4" gives 104. Text that starts with a letter has no number to read
    // and gives 0, which OpenGL1 treats as too old.
    int major = 0, minor = 0;
    const auto [dot, majorError] = std::from_chars(v.data(), v.data() + v.size(), major);
    if (majorError != std::errc() || dot == v.data() + v.size() || *dot != '.') return 0;
    if (std::from_chars(dot + 1, v.data() + v.size(), minor).ec != std::errc()) return 0;
    return major * 100 + minor;
}

std::string Capitalised(std::string text) {
    if (!text.empty()) text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

// The names GL lacks, and then why its libraries did not open.
std::string MissingEntries(const std::vector<std::string>& missing) {
    std::string names;
    for (const std::string& n : missing)
        names += (names.empty() ? "" : ", ") + n;
    for (TGLLibrary library : {TGLLibrary::OpenGL, TGLLibrary::GLU})
        if (const std::string problem = GLLibraryProblem(library); !problem.empty())
            names += " (" + problem + ")";
    return names;
}

} // namespace

void TQXGL::AdoptControl(THostWindow& window) {
    if (window.IsForm()) {
        Control->Cursor = window.Cursor;
        if (window.OnMouseMove) Control->OnMouseMove = window.OnMouseMove;
        if (window.OnMouseDown) Control->OnMouseDown = window.OnMouseDown;
        if (window.OnMouseUp) Control->OnMouseUp = window.OnMouseUp;
        if (window.OnMouseWheel) Control->OnMouseWheel = window.OnMouseWheel;
        if (window.OnDblClick) Control->OnDblClick = window.OnDblClick;
    }
    // Aligning the control to the client area sizes it and fires its resize event once: the
    // view and the projection follow its width and height (the GL table is loaded by now).
    Control->OnResize = [this] { OnControlResize(); };
    Control->SetAlignClient(true);
}

void TQXGL::DropControl(THostWindow& window) {
    // The control can still be null here, because InsertControl may throw before anything is
    // assigned.
    if (Control) window.FreeControl(Control);
    Control = nullptr;
}

// Each failure is thrown and ends in the one handler, which frees the control so that OpenShaders
// can put another on the same window. The reason goes into why in each case, but into errorText
// only when entry points are missing.
bool TQXGL::OpenGL1(THostWindow& window, bool checkVersion, std::string& why, std::string& errorText) {
    std::vector<std::string> missing;
    try {
        Control = window.InsertControl(std::make_unique<TGLControl>(window));
        if (!Control->MakeCurrent()) throw std::runtime_error("make current: " + TGLControl::LastError());
        // Entries installed by hand (a test's recording GL) stay.
        if (!GLTableInstalled() && !LoadGLTable(&missing))
            throw std::runtime_error("GL entry points missing: " + MissingEntries(missing));
        if (checkVersion && !GLTableInstalled()) {
            const GLubyte* version = GL.glGetString(GL_VERSION);
            if (VersionNumber(version) < 102)
                throw std::runtime_error(std::string("GL version ") +
                                         (version ? reinterpret_cast<const char*>(version) : "unknown") +
                                         " is older than 1.2");
        }
    } catch (const std::exception& e) {
        DropControl(window);
        why = e.what();
        // Without its entry points the engine could not draw at all: say which are missing.
        if (!missing.empty())
            errorText = "[CreateGLWindow] GL entry points missing: " + MissingEntries(missing);
        return false;
    }
    FPath = TRenderer::GL1;
    return true;
}

bool TQXGL::OpenShaders(THostWindow& window, std::string& why) {
    std::string reasons;
    // Only a context that cannot be made or made current leads on to the next kind. Once one is
    // current, a failing InstallShaderGL ends the search with its own reason.
    for (TGLContextKind kind : {TGLContextKind::Core33, TGLContextKind::ES30}) {
        try {
            Control = window.InsertControl(std::make_unique<TGLControl>(window, kind));
            if (!Control->MakeCurrent())
                throw std::runtime_error(std::string("SDL could not make current ") +
                                         GLContextKindName(kind) + ": " + TGLControl::LastError());
        } catch (const std::exception& e) {
            DropControl(window);
            reasons += (reasons.empty() ? "" : "; ") + std::string(e.what());
            continue;
        }
        std::string problem;
        if (!InstallShaderGL(GL, &problem)) {
            DropControl(window);
            why =
                std::string("the shader path could not start on ") + GLContextKindName(kind) + ": " + problem;
            return false;
        }
        FPath = TRenderer::Shaders;
        // A window that goes before the engine forgets it takes the layer's objects with it.
        Control->OnContextEnd = [this] {
            // With the path reset, a later EndShaderPath returns before it touches a control that
            // is gone.
            FPath = TRenderer::Automatic;
            if (ShaderGLInstalled()) RemoveShaderGL();
            Window = nullptr;
            Control = nullptr;
        };
        return true;
    }
    why = "no GL context for the shader path: " + reasons;
    return false;
}

bool TQXGL::CreateGLWindow(THostWindow* window) {
    if (!window) {
        SetError("Error! hWindow is null");
        return false;
    }
    Window = window;
    FPath = TRenderer::Automatic;
    const TRenderer chosen = ChosenRenderer();
    bool made = false;
    std::string why, errorText;
    // A test's recording GL stands for either path: it goes on a compatibility context, as ever.
    if (chosen == TRenderer::GL1 || GLTableInstalled()) {
        made = OpenGL1(*window, false, why, errorText);
        if (!errorText.empty()) SetError(errorText);
    } else if (chosen == TRenderer::Shaders) {
        std::string shaderWhy;
        made = OpenShaders(*window, shaderWhy);
        if (!made) SetError("[CreateGLWindow] " + Capitalised(shaderWhy));
    } else {
        // The version is checked on this branch alone: an old driver is turned down here, where
        // the shader path can follow, but accepted when GL1 was chosen outright.
        made = OpenGL1(*window, true, why, errorText);
        if (!made) {
            std::fprintf(stderr, "No GL 1.2 compatibility context (%s): drawing through shaders.\n",
                         why.c_str());
            std::string shaderWhy;
            made = OpenShaders(*window, shaderWhy);
            // Neither path: the GL 1.x path's failure first, as the GL 1.x path alone would say it.
            if (!made)
                SetError((errorText.empty() ? "[CreateGLWindow] No GL 1.2 compatibility context: " + why
                                            : errorText) +
                         "; " + shaderWhy);
        }
    }
    if (!made) {
        Window = nullptr;
        return false;
    }
    // Has to come before SetDefaultState: the resize it fires sets AspectRatio from the control's
    // size, and SetDefaultState builds the projection from that ratio.
    AdoptControl(*window);
    SetDefaultState();
    GLenum code = GL.glGetError();
    // An error left by the setup is recorded, but the window still counts as made.
    if (code != GL_NO_ERROR) SetError("CreateGLWindow.Error code: " + std::to_string(code));
    return true;
}

bool TQXGL::CanRender() const {
    return Initialized() && LastErrorText().empty();
}

void TQXGL::DetachWindow() {
    // Needs Control to make the context current, so it runs before the pointers are cleared.
    EndShaderPath();
    Window = nullptr;
    // The window frees the control when it goes; nothing may reach it through us after that.
    Control = nullptr;
}

void TQXGL::SetDefaultState() {
    GL.glMatrixMode(GL_PROJECTION);
    GL.glLoadIdentity();
    GL.gluPerspective(FieldOfView, AspectRatio, NearPlane, FarPlane);
    GL.glMatrixMode(GL_MODELVIEW);
    GL.glLoadIdentity();
    GL.glClearColor(0, 0, 0, 0);
    GL.glColor3f(1, 1, 1);
    GL.glEnable(GL_TEXTURE_2D);
    // Goes through RenderSettings rather than straight to GL, so that the level's flag and GL
    // agree and later setters compare with the truth.
    RenderSettings->SetCullBack(true);
    GL.glEnable(GL_BLEND);
    GL.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Accepting equal depth lets a second pass over the same geometry show.
    GL.glDepthFunc(GL_LEQUAL);
    GL.glEnable(GL_ALPHA_TEST);
    // Fragments with alpha of 0.05 or less are dropped whole, so the nearly clear parts of a
    // picture write no depth either.
    GL.glAlphaFunc(GL_GREATER, 0.05f);
    // Keeps normals at unit length under a scaling model-view matrix, where lighting would
    // otherwise come out too bright or too dark.
    GL.glEnable(GL_NORMALIZE);
    GL.glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    // Restarts the frame-rate second, so the time before the window opened does not count in it.
    Tick = GetTick();
    NextSecond = Tick + 1000;
}

void TQXGL::OnControlResize() {
    if (!Control) return;
    Width = Control->Width();
    Height = Control->Height();
    SetView(0, 0, Width, Height);
    // Passes on the choice of the last Perspective call, so a resize does not change which ratio
    // is used.
    Perspective(StoredAspect);
}

void TQXGL::SetView(int32_t x, int32_t y, int32_t w, int32_t h) {
    ViewX = x;
    ViewY = y;
    Width = w;
    Height = h;
    // A height of zero keeps the previous ratio instead of dividing by it. The numbers are stored
    // even before there is a window.
    if (h > 0) AspectRatio = float(w) / float(h);
    if (!Initialized()) return;
    GL.glViewport(x, y, w, h);
    Control->SetBounds(x, y, w, h);
}

void TQXGL::Perspective(bool storedAspect) {
    StoredAspect = storedAspect;
    if (!Initialized()) return;
    if (Height < 1) Height = 1;
    GL.glMatrixMode(GL_PROJECTION);
    GL.glLoadIdentity();
    GL.gluPerspective(FieldOfView, storedAspect ? double(AspectRatio) : double(Width) / Height, NearPlane,
                      FarPlane);
    GL.glMatrixMode(GL_MODELVIEW);
}

void TQXGL::Clear(bool color, bool depth) {
    GLbitfield mask = 0;
    if (color) mask |= GL_COLOR_BUFFER_BIT;
    if (depth) mask |= GL_DEPTH_BUFFER_BIT;
    GL.glClear(mask);
}

void TQXGL::Flip() {
    if (Initialized()) Control->SwapBuffers();
    Tick = GetTick();
    if (Tick >= NextSecond) {
        // Normally the limit moves on by exactly 1000: due at 5000 and reached at 5016, the next
        // is 6000, so late frames do not shift the rhythm. After a long stall, say at 9000, it
        // restarts from now at 10000 instead of ending a second on each of the next frames. The
        // 64-bit type keeps Tick - 1000 from wrapping when Tick is small.
        if (int64_t(Tick) - 1000 > int64_t(NextSecond))
            NextSecond = Tick + 1000;
        else
            NextSecond += 1000;
        FPS = FrameCount;
        // This frame is already the first of the new second.
        FrameCount = 1;
    } else {
        ++FrameCount;
    }
}

void TQXGL::Enable2D(bool flipY) {
    Enable2DRect(ViewX, ViewY, Width, Height, flipY);
}

void TQXGL::Enable2DRect(int32_t x, int32_t y, int32_t w, int32_t h, bool flipY) {
    // The 2D mode does not nest: a second call is ignored, and one Disable2D ends it.
    if (In2D || !Initialized()) return;
    In2D = true;
    GL.glMatrixMode(GL_PROJECTION);
    GL.glPushMatrix();
    GL.glLoadIdentity();
    // gluOrtho2D takes bottom before top, so passing y + h first puts y at the top edge and makes
    // y grow downwards.
    if (flipY)
        GL.gluOrtho2D(x, double(x) + w, double(y) + h, y);
    else
        GL.gluOrtho2D(x, double(x) + w, y, double(y) + h);
    GL.glMatrixMode(GL_MODELVIEW);
    GL.glPushMatrix();
    GL.glLoadIdentity();
    RenderSettings->Push();
    RenderSettings->SetDepthTest(false);
    RenderSettings->SetLighting(false);
    // Quads such as RectT's run counter-clockwise on screen when y grows downwards, but clockwise
    // when it grows upwards. The two culling switches are swapped for the second case so that the
    // same quads stay visible. Both are read first, since setting one would spoil the swap, and
    // Disable2D's Pop brings them back.
    if (!flipY) {
        bool back = RenderSettings->CullBack(), front = RenderSettings->CullFront();
        RenderSettings->SetCullBack(front);
        RenderSettings->SetCullFront(back);
    }
}

void TQXGL::Disable2D() {
    if (!In2D) return;
    In2D = false;
    if (!Initialized()) return;
    // The model-view matrix is popped first because Enable2DRect left that mode current. Drawing
    // in between must leave the same mode and a balanced stack, or the wrong matrix comes back.
    GL.glPopMatrix();
    GL.glMatrixMode(GL_PROJECTION);
    GL.glPopMatrix();
    GL.glMatrixMode(GL_MODELVIEW);
    RenderSettings->Pop();
}

void TQXGL::Lighting(bool enable) {
    RenderSettings->SetLighting(enable);
    if (!enable) return;
    GL.glEnable(GL_LIGHT0);
    GL.glEnable(GL_LIGHT1);
    SetLight(1, GL_AMBIENT, 0.6f, 0.6f, 0.6f, 1.0f);
    // From here glColor sets the ambient and diffuse material, so the grey at the end is the lit
    // surface's colour. It also remains the current colour after lighting is switched off.
    GL.glEnable(GL_COLOR_MATERIAL);
    const GLfloat noSpecular[4] = {0, 0, 0, 1};
    GL.glMaterialfv(GL_FRONT, GL_SPECULAR, noSpecular);
    GL.glColor3f(0.7f, 0.7f, 0.7f);
}

void TQXGL::SetLight(int32_t light, GLenum param, float a, float b, float c, float d) {
    const GLfloat v[4] = {a, b, c, d};
    GL.glLightfv(GLenum(GL_LIGHT0 + light), param, v);
}

void TQXGL::SetSpecular(bool enable, float r, float g, float b, float shininess) {
    if (!enable) {
        GL.glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SINGLE_COLOR);
        return;
    }
    // The highlight is added after texturing, so a dark texture does not dim it. Switching off
    // returns to the single colour and leaves the specular material as it was set.
    GL.glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    const GLfloat v[4] = {r, g, b, 0};
    GL.glMaterialfv(GL_FRONT, GL_SPECULAR, v);
    GL.glMaterialf(GL_FRONT, GL_SHININESS, shininess);
}

void TQXGL::SetColor(float r, float g, float b) {
    GL.glColor3f(r, g, b);
}
void TQXGL::SetColor(float r, float g, float b, float a) {
    GL.glColor4f(r, g, b, a);
}

void TQXGL::SetColor(int32_t packed) {
    // The bytes are used in memory order. On a little-endian machine the lowest byte is red:
    // 0x00FF8040 gives red 64, green 128 and blue 255. SetColorA reads the highest byte as alpha,
    // where 0 is fully clear.
    GLubyte bytes[4];
    std::memcpy(bytes, &packed, 4);
    GL.glColor3ubv(bytes);
}

void TQXGL::SetColorA(int32_t packed) {
    GLubyte bytes[4];
    std::memcpy(bytes, &packed, 4);
    GL.glColor4ubv(bytes);
}

void TQXGL::SetFont(int32_t index) {
    // There is no range check: index has to be one CreateFont returned since the last ClearFonts.
    Fonts[size_t(index)]->SetTexture();
}

void TQXGL::RectT(float x1, float y1, float x2, float y2) {
    GL.glBegin(GL_QUADS);
    GL.glTexCoord2f(0, 0);
    GL.glVertex2f(x1, y1);
    GL.glTexCoord2f(0, 1);
    GL.glVertex2f(x1, y2);
    GL.glTexCoord2f(1, 1);
    GL.glVertex2f(x2, y2);
    GL.glTexCoord2f(1, 0);
    GL.glVertex2f(x2, y1);
    GL.glEnd();
}

namespace {

void PatternQuad(uint16_t pattern, float w, float h) {
    // These defaults cover the whole texture and serve when there is no texture set.
    float s = 0, t = 0, ds = 1, dt = 1;
    if (Textures) Textures->GetPatternRect(pattern, s, t, ds, dt);
    GL.glBegin(GL_QUADS);
    GL.glTexCoord2f(s, t);
    GL.glVertex2f(0, 0);
    GL.glTexCoord2f(s, t + dt);
    GL.glVertex2f(0, h);
    GL.glTexCoord2f(s + ds, t + dt);
    GL.glVertex2f(w, h);
    GL.glTexCoord2f(s + ds, t);
    GL.glVertex2f(w, 0);
    GL.glEnd();
}

} // namespace

void TQXGL::DrawTexture(uint16_t pattern, float x, float y, float w, float h) {
    GL.glPushMatrix();
    GL.glTranslatef(x, y, 0);
    PatternQuad(pattern, w, h);
    GL.glPopMatrix();
}

void TQXGL::DrawRotate(uint16_t pattern, float x, float y, float angle, float cx, float cy, float w,
                       float h) {
    GL.glPushMatrix();
    // GL applies the last transform first: the quad is shifted by its pivot, turned, then moved to
    // x, y. The pivot is a fraction of the size, so 0.5 and 0.5 on a 64 x 32 quad shift it by -32
    // and -16 and turn it about its centre.
    GL.glTranslatef(x, y, 0);
    GL.glRotatef(angle, 0, 0, 1);
    GL.glTranslatef(-cx * w, -cy * h, 0);
    PatternQuad(pattern, w, h);
    GL.glPopMatrix();
}

uint32_t TQXGL::GetTick() const {
    // Keeps the result between 0 and 2147483646, which also fits a signed 32-bit number. The count
    // starts over after about 24.8 days.
    return SystemTick() % 2147483647u;
}

float CycleAt(uint32_t time, int32_t period, float step) {
    // The number of steps in one period. A period of 360 with a step of 0.5 has 720 steps, so time
    // 1000 gives 1000 % 720 = 280 and a result of 140. The result runs from 0 to 359.5 and moves
    // one step per millisecond of SystemTick.
    double q = double(period) / double(step);
    // A period shorter than half a step (or a zero step) would divide by zero below.
    if (!(q >= 0.5) || q > 9.2e18) return 0;
    int64_t n = int64_t(std::nearbyint(q));
    // Still needed after the test above, since a quotient of exactly 0.5 rounds to the even number
    // 0.
    if (n < 1) return 0;
    return float(double(int64_t(time) % n) * step);
}

float TQXGL::GetCycle(int32_t period, float step) const {
    return CycleAt(SystemTick(), period, step);
}

void TQXGL::GetMouseRay(float x, float y, float distance, TVector3f* point, TVector3f* direction) {
    GLint view[4] = {0, 0, 0, 0};
    GLdouble proj[16] = {}, model[16] = {};
    GL.glGetIntegerv(GL_VIEWPORT, view);
    GL.glGetDoublev(GL_PROJECTION_MATRIX, proj);
    GL.glGetDoublev(GL_MODELVIEW_MATRIX, model);
    GLdouble x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    // Depth 0 gives the point on the near plane and depth 1 the one on the far plane. Their
    // difference points from the scene towards the viewer, so a positive distance moves the point
    // back to the viewer and a negative one moves it into the scene. y goes to GLU unchanged and
    // so counts from the bottom of the window.
    GL.gluUnProject(x, y, 0, model, proj, view, &x0, &y0, &z0);
    GL.gluUnProject(x, y, 1, model, proj, view, &x1, &y1, &z1);
    TVector3f d{float(x0) - float(x1), float(y0) - float(y1), float(z0) - float(z1)};
    VectorNormalize(d);
    if (point) *point = {float(x0) + distance * d.x, float(y0) + distance * d.y, float(z0) + distance * d.z};
    if (direction) *direction = d;
}

void TQXGL::RayPlaneHit(const TVector3f& planePoint, const TVector3f& planeNormal, float x, float y,
                        TVector3f& hit) {
    TVector3f start, d;
    // The negative distance starts the ray 100 units beyond the near plane, inside the scene.
    GetMouseRay(x, y, -100, &start, &d);
    RayPlaneIntersect(start, d, planePoint, planeNormal, &hit);
}

TFrustum TQXGL::ViewFrustum() const {
    TMatrix4f projection, modelView;
    // Both matrices are read as GL has them now, so a call between Enable2D and Disable2D would
    // give the frustum of the 2D view.
    GL.glGetFloatv(GL_PROJECTION_MATRIX, &projection.m[0][0]);
    GL.glGetFloatv(GL_MODELVIEW_MATRIX, &modelView.m[0][0]);
    return TFrustum::FromMatrices(projection, modelView);
}

int32_t TQXGL::CreateFont(const std::string& name, int32_t size, int32_t textureSize) {
    int32_t index = FontCount;
    Fonts.push_back(std::make_unique<TGLFont>(name, size, textureSize));
    FontCount = int32_t(Fonts.size());
    Fonts[size_t(index)]->Name = UniqueFontName(name);
    return index;
}

std::string TQXGL::UniqueFontName(const std::string& base) const {
    int n = 1;
    std::string candidate = base + "1";
    bool clash = true;
    while (clash) {
        // The scan starts again after a clash, because fonts already passed may bear the new
        // candidate. With Arial1 and Arial2 taken, the result is Arial3.
        clash = false;
        for (const auto& f : Fonts)
            if (f && f->Name == candidate) {
                candidate = base + std::to_string(++n);
                clash = true;
            }
    }
    return candidate;
}

void TQXGL::CreateDefaultFont() {
    if (FontCount == 0) CreateFont("Arial", 9, 256);
}

void TQXGL::ClearFonts() {
    // A TScaledFont holds a plain pointer into one of these two lists, so those got from
    // FontAtScale end here.
    ScaledFonts.clear();
    Fonts.clear();
    FontCount = 0;
}

void TQXGL::TScaledFont::Draw(const std::string& text, float x, float y, bool centred) const {
    if (Magnify == 1) {
        if (centred)
            Font->DrawC(text, 0, x, y);
        else
            Font->Draw(text, 0, x, y);
    } else if (centred) {
        Font->DrawCScale(text, 0, x, y, Magnify, Magnify);
    } else {
        Font->DrawScale(text, 0, x, y, Magnify, Magnify);
    }
}

TQXGL::TScaledFont TQXGL::FontAtScale(int32_t index, float scale) {
    TQXFont* base = Fonts[size_t(index)].get();
    // The largest point size whose texture stays within LargestFontTexture, taking the texture's
    // side to grow with the points. If that limit were 2048, a 9 point font on a 256 texture could
    // reach 9 * 2048 / 256 = 72 points.
    const int32_t most = base->TextureSize > 0
                             ? int32_t(int64_t(base->PointSize) * LargestFontTexture / base->TextureSize)
                             : 0;
    // Shrinking, a NaN scale and a font that cannot grow all use the base font, stretched by
    // scale.
    if (!(scale > 1) || base->PointSize <= 0 || most <= base->PointSize) return {base, scale};
    const double wanted = double(base->PointSize) * scale;
    const auto points = int32_t(std::lround(std::min(wanted, double(most))));
    if (points == base->PointSize) return {base, 1.0f};
    // Covers what the largest size cannot. With a most of 72, a scale of 10 wants 90 points, gets
    // 72 and is stretched by 1.25.
    const float magnify = wanted > most ? float(wanted / most) : 1.0f;
    int32_t size = 1;
    // Finds the smallest power of two that gives each point at least the texture room it has in
    // the base font. From 9 points on 256 to 18 points, 256 is too small and 512 just suffices.
    while (int64_t(size) * base->PointSize < int64_t(base->TextureSize) * points)
        size *= 2;
    const std::string& face = base->SystemFontName;
    // Fonts whose build failed are kept here too, with a negative TextureIndex, so the same size
    // is not built again on each call and the base font is stretched instead.
    for (const auto& f : ScaledFonts)
        if (f->SystemFontName == face && f->PointSize == points && f->TextureSize == size)
            return f->TextureIndex >= 0 ? TScaledFont{f.get(), magnify} : TScaledFont{base, scale};
    auto font = std::make_unique<TGLFont>(
        face, points, size, "*F " + face + " " + std::to_string(points) + "pt/" + std::to_string(size));
    font->Name = base->Name + " " + std::to_string(points) + "pt";
    font->PointSize = points; // the builder's record, also when it failed
    font->SystemFontName = face;
    font->TextureSize = uint16_t(size);
    ScaledFonts.push_back(std::move(font));
    const TGLFont& made = *ScaledFonts.back();
    return made.TextureIndex >= 0 ? TScaledFont{ScaledFonts.back().get(), magnify} : TScaledFont{base, scale};
}

TQXGL* Engine = nullptr;
TGLTextureSet* Textures = nullptr;

namespace {

// The owners behind the two plain globals.
std::unique_ptr<TQXGL> EngineOwner;
std::unique_ptr<TGLTextureSet> TexturesOwner;

void StartModule() {
    EngineOwner = std::make_unique<TQXGL>();
    TexturesOwner = std::make_unique<TGLTextureSet>();
    Engine = EngineOwner.get();
    Textures = TexturesOwner.get();
    GraphTextures = Textures;
}

void EndModule() {
    // The set goes first because its destructor calls glDeleteTextures, and on the shader path the
    // engine's destructor removes the layer behind that call. The plain pointers are null before
    // the engine goes, so nothing it destroys can reach the freed set through them.
    TexturesOwner.reset();
    Textures = nullptr;
    GraphTextures = nullptr;
    EngineOwner.reset();
    Engine = nullptr;
}

// Has to stay below the two owners. Objects of one source file are built in order and destroyed in
// reverse, so the owners exist when StartModule fills them and still exist when EndModule empties
// them.
struct TModuleLife {
    TModuleLife() { StartModule(); }
    ~TModuleLife() { EndModule(); }
} ModuleLife;

} // namespace

void ResetGLModuleForTesting() {
    EndModule();
    StartModule();
}
