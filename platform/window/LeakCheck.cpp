// LeakCheck.cpp -- keeping the system's GL and D-Bus libraries mapped for leak reports.
#include "platform/window/LeakCheck.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_ASAN 1
#endif

#ifdef VELMORA_ASAN
#include <dlfcn.h>

void KeepSystemLibrariesForLeakCheck() {
    const char* libraries[] = {
        "libGL.so.1",
        "libEGL.so.1",
        "libGLX_mesa.so.0",
        "libEGL_mesa.so.0",
        "libdbus-1.so.3",
        "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
        "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so",
        "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
        "/usr/lib64/dri/swrast_dri.so",
        "/usr/lib/dri/swrast_dri.so",
    };
    // A library that is not there simply stays unloaded.
    for (const char* name : libraries)
        dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
}
#else
void KeepSystemLibrariesForLeakCheck() {}
#endif
