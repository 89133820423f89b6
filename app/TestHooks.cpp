// TestHooks.cpp -- the start-up seed and the message log's echo, as the environment asks.
#include "app/TestHooks.h"

#include "engine/gl/qxGL.h"
#include "game/MessageLog.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// A line nobody reads (a closed output) is let go: the game goes on.
void PrintMessage(const std::string& line) {
    std::printf("%s\n", line.c_str());
    (void)std::fflush(stdout);
}
} // namespace

uint32_t StartSeed() {
    if (const char* text = std::getenv(GalaxySeedVariable)) {
        const char* end = text + std::strlen(text);
        uint32_t seed = 0;
        const auto [stop, error] = std::from_chars(text, end, seed);
        if (error == std::errc() && stop == end && stop != text) return seed;
    }
    return SystemTick();
}

void EchoMessagesIfAsked() {
    const char* asked = std::getenv(EchoMessagesVariable);
    if (asked != nullptr && *asked != '\0') MessageEcho = PrintMessage;
}
