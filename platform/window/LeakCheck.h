// Support for leak checking under AddressSanitizer.
#pragma once

// SDL unloads the GL driver (and its D-Bus library) when the last window closes; what they
// allocated for the process is never freed, and a leak report made at exit then shows only an
// unknown module that no suppression can name. In a build with AddressSanitizer this loads
// those libraries once more, never to be unloaded, so reports keep their names and
// scripts/lsan.supp recognises them. Does nothing in other builds.
void KeepSystemLibrariesForLeakCheck();
