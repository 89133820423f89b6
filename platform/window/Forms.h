// Forms.h -- the window layer in one include: the host window and its controls, the form, the
// key map, the timer, the application with its message loop, the message box, the screen
// size, the video probe, and the small services the program takes from SDL (a pause, video for
// one scope).
#pragma once

#include "platform/window/Application.h"
#include "platform/window/Control.h"
#include "platform/window/Form.h"
#include "platform/window/HostWindow.h"
#include "platform/window/KeyMap.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Screen.h"
#include "platform/window/Sleep.h"
#include "platform/window/Timer.h"
#include "platform/window/VideoProbe.h"
#include "platform/window/VideoScope.h"
#include "platform/window/WindowMessage.h"
