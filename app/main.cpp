// main.cpp -- program entry: the command line, the search for the data folder, module
// start-up, the application and its main form, and the message loop.
#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/MainForm.h"
#include "app/WindowIcon.h"
#include "platform/system/System.h"
#include "platform/window/LeakCheck.h"
#include "platform/window/MessageBox.h"
#include "platform/window/QuitSignals.h"
#include "platform/window/VideoScope.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {
// Without a display SDL would run the game in a window nobody can see: say so and stop.
bool DisplayAvailable() {
    const std::string reason = StartVideo();
    if (reason.empty()) return true;
    std::fprintf(stderr, "Velmora cannot open its window: %s.\n", reason.c_str());
    return false;
}

// The answer to the command line (HandleCommandLine) when standard output reaches nobody (a
// Windows game started from a shortcut): its text in the message box, the status the same.
int AnswerInBox(int argc, char** argv, const std::vector<std::filesystem::path>& dataFolders) {
    std::ostringstream text;
    const int answered = HandleCommandLine(argc, argv, dataFolders, text, text);
    std::string shown = text.str();
    while (!shown.empty() && shown.back() == '\n')
        shown.pop_back();
    if (answered >= 0 && !shown.empty()) {
        const TVideoScope video;
        ShowMessage(shown);
    }
    return answered;
}
} // namespace

int main(int argc, char** argv) {
    AttachToParentConsole();
    WriteConsolesInTheirCharacters();
    std::error_code noFolder;
    const std::vector<std::filesystem::path> dataFolders =
        HelpDataFolders(std::filesystem::current_path(noFolder), DataFolderCandidates(ExecutableFolder()));
    const int answered = StandardOutputReachesSomeone()
                             ? HandleCommandLine(argc, argv, dataFolders, std::cout, std::cerr)
                             : AnswerInBox(argc, argv, dataFolders);
    if (answered >= 0) return answered;
    KeepSystemLibrariesForLeakCheck();
    KeepHeapForFrames();
    InstallQuitSignals();
    // 1 until FormCreate has started the game: a start that stopped at its first error ends
    // in failure, however the window is closed.
    ExitCode = 1;
    if (!DisplayAvailable()) return 1;
    if (!EnterDataFolder()) return 1;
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
    SetWindowIcon(*form);
    app.SetMainForm(form.get());
    form->Create();
    // Only a start that stopped at an error says where it read: the line helps whoever looks
    // at why, and a start from a menu that goes well stays silent.
    if (ExitCode != 0) std::fprintf(stderr, "%s\n", DataFolderLine(EnteredDataFolder()).c_str());
    form->Show();
    app.Run();
    form->Close();
    app.SetMainForm(nullptr);
    form.reset();
    return ExitCode;
}
