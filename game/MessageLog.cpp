// The message log.
#include "game/MessageLog.h"

#include "game/Game.h"

TStringList MessageLog;

void TGame::AddMessage(const std::string& text) {
    // Padding with blanks first puts the very first message at the bottom, under four empty lines.
    while (MessageLog.size() < 5)
        MessageLog.emplace_back();
    MessageLog.push_back(text);
    while (MessageLog.size() > 5)
        MessageLog.erase(MessageLog.begin());
}
