// Forms.h -- the window layer in one include: the host window and its controls, the form, the
// key map, the timer, the application with its message loop, the message box, the screen
// size and the video probe.
#pragma once

#include "platform/window/Application.h"
#include "platform/window/Control.h"
#include "platform/window/Form.h"
#include "platform/window/HostWindow.h"
#include "platform/window/KeyMap.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Screen.h"
#include "platform/window/Timer.h"
#include "platform/window/VideoProbe.h"
