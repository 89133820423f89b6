// main.cpp -- program entry: the command line, the search for the data folder, module
// start-up, the application and its main form, and the message loop.
#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/MainForm.h"
#include "app/WindowIcon.h"
#include "platform/window/LeakCheck.h"

#include <exception>
#include <iostream>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    const int answered =
        HandleCommandLine(argc, argv, DataFolderCandidates(ExecutableFolder()), std::cout, std::cerr);
    if (answered >= 0) return answered;
    KeepSystemLibrariesForLeakCheck();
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
    form->Show();
    app.Run();
    form->Close();
    app.SetMainForm(nullptr);
    form.reset();
    return 0;
}
