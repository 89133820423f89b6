// MessageLog.h -- the five-line message log. Lines enter only through
// TGame::AddMessage; the heads-up display reads them, oldest first.
#pragma once

#include <string>
#include <vector>

using TStringList = std::vector<std::string>;

// Empty until the first message, then exactly five lines. The form empties it at creation.
extern TStringList MessageLog;

// Called with each line AddMessage appends, when set (the game's start sets it only when a check
// asks: app/TestHooks.h); null by default.
using TMessageEcho = void (*)(const std::string& line);
extern TMessageEcho MessageEcho;
