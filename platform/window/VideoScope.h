// VideoScope.h -- SDL's video subsystem started for one scope.
#pragma once

// Keeps SDL's video subsystem started while it lives (when it can be started): a message box
// needs it, also before StartVideo has run or when that found no display.
class TVideoScope {
  public:
    TVideoScope();
    ~TVideoScope();
    TVideoScope(const TVideoScope&) = delete;
    TVideoScope& operator=(const TVideoScope&) = delete;

  private:
    bool FStarted;
};
