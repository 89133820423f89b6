// SystemFacts.cpp (Windows) -- symbolic links for privileged users only, devices outside the
// file system, a GL driver that may give more than it is asked.
#include "tests/support/SystemFacts.h"

const bool PlainUserMakesSymlinks = false;
const char* const DeviceFile = "";
const bool GLGivesDepthAsked = false;
// What Wine offers beyond its compatibility context depends on its build and the host's GL.
const bool GLOffersCoreAndES = false;
const bool WindowPlaceIsTheLastAsked = false;
