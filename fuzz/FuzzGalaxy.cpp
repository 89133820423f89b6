// FuzzGalaxy.cpp -- the star names file and galaxy generation: TGame::Create from the input,
// then a few hundred ticks of the generated game.
#include "game/GameUnit.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ResetErrorForTesting();
    const std::string path = WriteFuzzInput(data, size, ".txt");
    if (path.empty()) return 0;
    RandSeed(size);
    MessageLog.clear();
    Game = TGame::Create(path);
    if (Game)
        for (int t = 0; t < 300; ++t)
            Game->Tick();
    Game.reset();
    MessageLog.clear();
    ResetErrorForTesting();
    return 0;
}
