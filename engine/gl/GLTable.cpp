// GLTable.cpp -- resolving the GL and GLU entry points at run time.
#include "engine/gl/GLTable.h"

#include "platform/window/GLControl.h"
#include "platform/window/GLLibraries.h"

#include <cstring>

// Looks up GL and GLU functions by name at run time and stores their addresses in one global
// table. LoadGLTable expands the header's function lists with macros that resolve a name, copy the
// address into the slot of the same name and report a failure; optional entries are stored without
// a report. Until then the slots are null and must not be called. A GL context should be current
// during loading, because names the library does not export are asked of the context. Two separate
// flags record whether the last load was complete and whether someone else has filled the table.
TGLTable GL;

namespace {

// The two flags are independent: LoadGLTable writes only TableLoaded, SetGLTableInstalled writes
// only TableInstalled, and neither flag blocks a later load.
bool TableLoaded = false;
bool TableInstalled = false;

void* FromLibrary(TGLLibrary lib, const char* name) {
    return GLLibrarySymbol(lib, name);
}

// The second source, for functions newer than what the system library exports. The answer depends
// on the current context, which is why the load has to follow context creation.
void* FromContext(const char* name) {
    return GLProcAddress(name);
}

// Tries four places and takes the first hit: the plain name in the library, the plain name in the
// context, then the name with EXT added in both. For glBlendEquation this means glBlendEquationEXT
// is used only when neither source knows the plain name. Returns null when all four fail.
void* ResolveGL(const char* name) {
    if (void* p = FromLibrary(TGLLibrary::OpenGL, name)) return p;
    if (void* p = FromContext(name)) return p;
    std::string ext = std::string(name) + "EXT";
    if (void* p = FromLibrary(TGLLibrary::OpenGL, ext.c_str())) return p;
    return FromContext(ext.c_str());
}

// Copies the bytes because C++ does not guarantee a cast from an object pointer to a function
// pointer. The assertion stops the build on a platform where the two differ in size, where the
// copy would be wrong. A null address leaves the slot null.
template <typename F> void Assign(F& slot, void* p) {
    static_assert(sizeof(F) == sizeof(void*));
    std::memcpy(&slot, &p, sizeof p);
}

} // namespace

// Continues after a failure, so one run reports every absent name. Names are appended to missing
// without clearing it first, so a caller that reuses the vector across calls has to empty it.
bool LoadGLTable(std::vector<std::string>* missing) {
    bool all = true;
    // Captures by reference, so a single null address anywhere in the lists turns the result false
    // for good.
    auto note = [&](const char* name, void* p) {
        if (p) return;
        all = false;
        if (missing) missing->emplace_back(name);
    };
// The name column does double duty: #name makes it the string to look up, and GL.name picks the
// slot. The braces give each expansion its own p, since the macro is repeated many times in one
// function.
#define VELMORA_GL_RESOLVE(ret, name, params, args)                                                          \
    {                                                                                                        \
        void* p = ResolveGL(#name);                                                                          \
        Assign(GL.name, p);                                                                                  \
        note(#name, p);                                                                                      \
    }
// GLU functions come from the GLU library alone: the context's loader and the EXT names are not
// tried for them.
#define VELMORA_GLU_RESOLVE(ret, name, params, args)                                                         \
    {                                                                                                        \
        void* p = FromLibrary(TGLLibrary::GLU, #name);                                                       \
        Assign(GL.name, p);                                                                                  \
        note(#name, p);                                                                                      \
    }
    // The order here fixes the order of names in missing: GL first, then GLU. The optional list
    // comes last and bypasses note, so an absent framebuffer function affects neither the result
    // nor the list of names.
    VELMORA_GL_FUNCTIONS(VELMORA_GL_RESOLVE)
    VELMORA_GLU_FUNCTIONS(VELMORA_GLU_RESOLVE)
#define VELMORA_GL_RESOLVE_OPTIONAL(ret, name, params, args) Assign(GL.name, ResolveGL(#name));
    VELMORA_GL_OPTIONAL_FUNCTIONS(VELMORA_GL_RESOLVE_OPTIONAL)
#undef VELMORA_GL_RESOLVE_OPTIONAL
#undef VELMORA_GL_RESOLVE
#undef VELMORA_GLU_RESOLVE
    TableLoaded = all;
    // The flag follows the latest run only. Every slot is overwritten, also with null, so a failed
    // reload leaves GLTableLoaded false even if an earlier load was complete.
    return all;
}

// Reports the outcome of the last LoadGLTable and is false before the first; it does not inspect
// the slots.
bool GLTableLoaded() {
    return TableLoaded;
}

// Only sets the flag. Whoever fills the table has to put the entries in place, and has to clear
// the flag again when they are taken out.
void SetGLTableInstalled(bool installed) {
    TableInstalled = installed;
}

bool GLTableInstalled() {
    return TableInstalled;
}
