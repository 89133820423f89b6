// main.cpp -- program entry: module start-up, the application and its main form, the
// message loop, and the search for the asset folder.
#include "app/MainForm.h"
#include "platform/window/LeakCheck.h"

#include <SDL.h>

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
} // namespace

int main(int, char**) {
    KeepSystemLibrariesForLeakCheck();
    FindAssetFolder();
    TApplication& app = Application();
    app.Title = "project1";
    app.Initialize();
    std::unique_ptr<TForm1> form;
    try {
        form = std::make_unique<TForm1>(WindowShown);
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
    return 0;
}
