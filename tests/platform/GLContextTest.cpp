// The GL control's contexts of each kind, on one window in turn: each is the kind asked for, or
// its failure names the kind and SDL's reason; asking for one kind leaves the next context of
// the window as the window's own attributes make it. The control's last call, with its context
// current.
#include "platform/window/GLControl.h"
#include "tests/support/SystemFacts.h"

#include <gtest/gtest.h>

#include <charconv>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr unsigned GLVersion = 0x1F02, GLContextProfileMask = 0x9126, GLCoreProfileBit = 1;

std::string CurrentVersion() {
    using TGetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<TGetString>(GLProcAddress("glGetString"));
    if (!getString) return "";
    const unsigned char* text = getString(GLVersion);
    return text ? reinterpret_cast<const char*>(text) : "";
}

int CurrentProfileMask() {
    using TGetIntegerv = void (*)(unsigned, int*);
    auto getIntegerv = reinterpret_cast<TGetIntegerv>(GLProcAddress("glGetIntegerv"));
    int mask = 0;
    if (getIntegerv) getIntegerv(GLContextProfileMask, &mask);
    return mask;
}

// major * 100 + minor of "major.minor..." after the prefix; 0 when it is not there.
int VersionAfter(const std::string& text, const std::string& prefix) {
    if (!text.starts_with(prefix)) return 0;
    const char* at = text.c_str() + prefix.size();
    const char* end = text.c_str() + text.size();
    int major = 0, minor = 0;
    const auto [dot, majorError] = std::from_chars(at, end, major);
    if (majorError != std::errc() || dot == end || *dot != '.') return 0;
    if (std::from_chars(dot + 1, end, minor).ec != std::errc()) return 0;
    return major * 100 + minor;
}

} // namespace

TEST(GLControl, MakesTheKindOfContextAskedForOrSaysWhyNot) {
    THostWindow window("contexts", 64, 48);
    for (TGLContextKind kind :
         {TGLContextKind::Core33, TGLContextKind::ES30, TGLContextKind::Compatibility}) {
        const std::string name = GLContextKindName(kind);
        try {
            TGLControl control(window, kind);
            ASSERT_TRUE(control.MakeCurrent()) << name << ": " << TGLControl::LastError();
            EXPECT_EQ(control.Kind(), kind);
            const std::string version = CurrentVersion();
            switch (kind) {
            case TGLContextKind::Core33:
                EXPECT_GE(VersionAfter(version, ""), 303) << version;
                EXPECT_TRUE(CurrentProfileMask() & GLCoreProfileBit) << version;
                break;
            case TGLContextKind::ES30:
                EXPECT_GE(VersionAfter(version, "OpenGL ES "), 300) << version;
                break;
            case TGLContextKind::Compatibility:
                // Not the core or ES context asked for before on this window.
                EXPECT_GE(VersionAfter(version, ""), 102) << version;
                EXPECT_FALSE(CurrentProfileMask() & GLCoreProfileBit) << version;
                break;
            }
        } catch (const std::runtime_error& e) {
            EXPECT_FALSE(GLOffersCoreAndES && kind != TGLContextKind::Compatibility) << e.what();
            if (kind != TGLContextKind::Compatibility) {
                EXPECT_TRUE(std::string(e.what()).starts_with("SDL could not make " + name + ": "))
                    << e.what();
                EXPECT_EQ(TGLControl::LastError(), e.what());
            }
        }
    }
}

// The control's last call comes with its own context current, even when another one was.
TEST(GLControl, ContextEndCallsWithTheContextCurrent) {
    THostWindow window("context end", 64, 48);
    auto first = std::make_unique<TGLControl>(window);
    SDL_GLContext context = first->Context();
    SDL_GLContext currentAtEnd = nullptr;
    int calls = 0;
    first->OnContextEnd = [&] {
        currentAtEnd = SDL_GL_GetCurrentContext();
        ++calls;
    };
    const TGLControl second(window);
    ASSERT_NE(SDL_GL_GetCurrentContext(), context);
    first.reset();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(currentAtEnd, context);
}
