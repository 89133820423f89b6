// main.cpp -- program entry: module start-up, the application and its main form, the
// message loop, and the search for the asset folder.
#include "app/MainForm.h"
#include "platform/window/LeakCheck.h"
#include "platform/window/QuitSignals.h"

#include <SDL.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {
// The game opens its files relative to the working folder. When that folder has no assets,
// look beside the executable (the build tree's assets/), then in the installed data folder.
void FindAssetFolder() {
    const fs::path marker = fs::path("data") / "StarNames.txt";
    std::error_code ec;
    if (fs::exists(marker, ec)) return;
    char* base = SDL_GetBasePath();
    fs::path exeDir = base ? fs::path(base) : fs::path();
    SDL_free(base);
    const fs::path candidates[] = {exeDir / "assets", exeDir / ".." / "assets",
                                   exeDir / ".." / "share" / "velmora", fs::path(VELMORA_DATA_DIR)};
    for (const fs::path& dir : candidates) {
        if (!dir.empty() && fs::exists(dir / marker, ec)) {
            fs::current_path(dir, ec);
            return;
        }
    }
}

// Without a display SDL would run the game in a window nobody can see: say so and stop.
bool DisplayAvailable() {
    const std::string reason = StartVideo();
    if (reason.empty()) return true;
    std::fprintf(stderr, "Velmora cannot open its window: %s.\n", reason.c_str());
    return false;
}
} // namespace

int main(int, char**) {
    KeepSystemLibrariesForLeakCheck();
    InstallQuitSignals();
    // 1 until FormCreate has started the game: a start that stopped at its first error ends
    // in failure, however the window is closed.
    ExitCode = 1;
    if (!DisplayAvailable()) return 1;
    FindAssetFolder();
    TApplication& app = Application();
    app.Title = "project1";
    app.Initialize();
    std::unique_ptr<TForm1> form;
    try {
        form = std::make_unique<TForm1>(0);
    } catch (const std::exception& e) {
        // No window with an OpenGL surface can be made on this display at all.
        ShowMessage(std::string("Velmora cannot open its window: ") + e.what());
        return 1;
    }
    app.SetMainForm(form.get());
    form->Create();
    form->Show();
    app.Run();
    form->Close();
    app.SetMainForm(nullptr);
    form.reset();
    return ExitCode;
}
