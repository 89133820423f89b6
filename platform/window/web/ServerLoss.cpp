// ServerLoss.cpp (web) -- no display server to lose: nothing to do.
#include "platform/window/ServerLoss.h"

void SayWhenTheDisplayGoes() {}
