// ShaderDriver.cpp -- resolving the shader layer's driver entries through the context's loader.
#include "engine/gl/shaders/ShaderDriver.h"

#include "platform/window/GLControl.h"

#include <cstring>

namespace {

// Fills the driver table by looking each entry up by its own name and storing the address in the
// member of that name. Load expands the header's two lists: an address missing from the first
// fails the load at once, while one from the second is stored as null and judged afterwards in
// pairs. Assign serves both, copying the bytes of the untyped address because the members all have
// different function pointer types.
template <typename F> void Assign(F& slot, void* p) {
    static_assert(sizeof(F) == sizeof(void*));
    std::memcpy(&slot, &p, sizeof p);
}

} // namespace

// The search goes on after a miss, so one call gathers all the absent names. They are appended to
// missing, which is not cleared first and may be null.
bool TShaderDriver::Load(std::vector<std::string>* missing) {
    bool all = true;
#define VELMORA_SHADER_DRIVER_RESOLVE(ret, name, params)                                                     \
    {                                                                                                        \
        void* p = GLProcAddress(#name);                                                                      \
        Assign(name, p);                                                                                     \
        if (!p) {                                                                                            \
            all = false;                                                                                     \
            if (missing) missing->emplace_back(#name);                                                       \
        }                                                                                                    \
    }
// A null here is no failure in itself. The three pairs are checked below; glMapBufferRange and
// glUnmapBuffer are not checked, so a caller has to test them before use.
#define VELMORA_SHADER_DRIVER_RESOLVE_EITHER(ret, name, params) Assign(name, GLProcAddress(#name));
    VELMORA_SHADER_DRIVER_FUNCTIONS(VELMORA_SHADER_DRIVER_RESOLVE)
    VELMORA_SHADER_DRIVER_EITHER_FUNCTIONS(VELMORA_SHADER_DRIVER_RESOLVE_EITHER)
#undef VELMORA_SHADER_DRIVER_RESOLVE
#undef VELMORA_SHADER_DRIVER_RESOLVE_EITHER
    auto need = [&](bool have, const char* names) {
        if (have) return;
        all = false;
        if (missing) missing->emplace_back(names);
    };
    // Either form is enough: with only glClearDepthf present this passes, and with neither the
    // joined text is reported as one name.
    need(glClearDepth || glClearDepthf, "glClearDepth/glClearDepthf");
    need(glDepthRange || glDepthRangef, "glDepthRange/glDepthRangef");
    need(glDrawBuffer || glDrawBuffers, "glDrawBuffer/glDrawBuffers");
    return all;
}
