// SystemFacts.h -- what the tests expect of the system they run on where systems differ by
// nature, each fact named for what it is: one definition per system (linux/SystemFacts.cpp,
// windows/SystemFacts.cpp, in velmora_test_system), so that a test names the fact, not the system.
#pragma once

// A user without privileges can make a symbolic link (Windows lets only privileged users).
extern const bool PlainUserMakesSymlinks;

// A device in the file system, a file that is no folder; "" where devices are kept out of it.
extern const char* const DeviceFile;

// The GL driver the tests run on gives a window exactly the depth bits it asks for (a driver
// may give more).
extern const bool GLGivesDepthAsked;

// The GL driver the tests run on makes a GL 3.3 core and a GL ES 3.0 context besides the
// compatibility one (Mesa does, under SDL's offscreen driver).
extern const bool GLOffersCoreAndES;

// A window's place as SDL reports it is the place last asked for at once (SDL's offscreen and X11
// windows); Windows reports the place the system has given the window, a move later.
extern const bool WindowPlaceIsTheLastAsked;
