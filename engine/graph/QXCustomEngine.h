// The rendering engine's base: the host window, view rectangle, frame counters, mode flags
// and the font list, independent of the drawing interface (TQXGL derives from it).
#pragma once

#include "engine/graph/QXFont.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TQXCustomEngine {
  public:
    // The host window (the main form); opaque here, non-owning. Null until the GL window
    // exists; cleared when the host closes.
    void* Window = nullptr;
    int32_t ViewX = 0;
    int32_t ViewY = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t FrameCount = 0;  // frames presented in the current one-second window
    int32_t FPS = 0;         // frames presented in the last completed second
    uint32_t NextSecond = 0; // tick at which the current second ends
    uint32_t Tick = 0;       // last tick read, milliseconds
    bool In2D = false;
    bool Uploading = false; // a texture upload is in progress (re-entry guard)
    bool StoredAspect = false;
    std::vector<std::unique_ptr<TQXFont>> Fonts; // owned
    int32_t FontCount = 0;

    TQXCustomEngine() = default;
    virtual ~TQXCustomEngine() = default;
    TQXCustomEngine(const TQXCustomEngine&) = delete;
    TQXCustomEngine& operator=(const TQXCustomEngine&) = delete;

    // The program's first recorded error message, or "" (the same through every instance).
    std::string GetErrorText() const;
};
