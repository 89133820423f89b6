// The engine base: its only behaviour is access to the engine-wide error text.
#include "engine/graph/QXCustomEngine.h"

std::string TQXCustomEngine::GetErrorText() const {
    return LastErrorText();
}
