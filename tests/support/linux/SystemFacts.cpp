// SystemFacts.cpp (Linux) -- POSIX files and devices, Mesa's offscreen GL.
#include "tests/support/SystemFacts.h"

const bool PlainUserMakesSymlinks = true;
const char* const DeviceFile = "/dev/null";
const bool GLGivesDepthAsked = true;
const bool GLOffersCoreAndES = true;
const bool WindowPlaceIsTheLastAsked = true;
