// The message log: its five lines, and TGame::AddMessage, the one way into them (TGame's
// methods are spread over the game's files by topic; this is the log's).
#include "game/MessageLog.h"

#include "game/Game.h"

TStringList MessageLog;
TMessageEcho MessageEcho = nullptr;

void TGame::AddMessage(const std::string& text) {
    while (MessageLog.size() < 5)
        MessageLog.emplace_back();
    MessageLog.push_back(text);
    if (MessageEcho) MessageEcho(text);
    while (MessageLog.size() > 5)
        MessageLog.erase(MessageLog.begin());
}
