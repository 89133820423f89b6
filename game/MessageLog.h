// MessageLog.h -- the five-line message log. Lines enter only through
// TGame::AddMessage; the heads-up display reads them, oldest first.
#pragma once

#include <string>
#include <vector>

using TStringList = std::vector<std::string>;

// Empty until the first message, then exactly five lines. The form empties it at creation.
extern TStringList MessageLog;
