// SystemFacts.cpp (Windows) -- symbolic links for privileged users only, devices outside the
// file system, a GL driver that may give more than it is asked.
#include "tests/support/SystemFacts.h"

const bool PlainUserMakesSymlinks = false;
const char* const DeviceFile = "";
const bool GLGivesDepthAsked = false;
