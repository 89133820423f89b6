// CommandLine.cpp -- --help, --version and the errors for anything else.
#include "app/CommandLine.h"

#include "engine/gl/Renderer.h"
#include "engine/types/Utf8Path.h"
#include "platform/window/DriverHelp.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

// Turns the argument list into one of two outcomes: start the game, or print something and exit
// with a status. HandleCommandLine reads the arguments in order and stops at the first one it
// cannot accept, printing the reason and then UsageText. Help, version and renderer requests are
// only noted during the loop and acted on after it, so a later bad argument still wins over them.
// The renderer is therefore set only when the game is really going to start.
std::string VersionText() {
    return std::string("Velmora ") + VELMORA_VERSION;
}

std::string UsageText(const std::vector<std::filesystem::path>& dataFolders) {
    std::string text =
        "Usage: velmora [OPTION]\n"
        "A real-time 3D space strategy game: fly your flagship, send your fleet across a\n"
        "galaxy of 30 x 30 sectors and take planets from seven computer players. With no\n"
        "option the game opens its window and runs until the window is closed.\n"
        "\n"
        "Options:\n"
        "  -h, --help      show this help and exit\n"
        "  -v, --version   show the version and exit\n"
        "  --renderer=gl1  draw through the system's OpenGL 1.x driver\n"
        "  --renderer=shaders\n"
        "                  draw through shaders on OpenGL 3.3 core, else OpenGL ES 3.0;\n"
        "                  with no --renderer: gl1 where the system offers it, else shaders\n"
        "\n"
        "Controls:\n"
        "  W thrust, S brake, A and D strafe, on the keys where W, A, S, D are on a US keyboard\n"
        "  (Z, Q, S, D on a French one); drag the mouse to turn the camera, wheel to zoom.\n"
        "  M or the map button opens the galaxy map; click a system, then a point in it.\n"
        "  The attack button starts combat; the send-fleet button warps the fleet there.\n"
        "  P or Pause pauses and resumes; F11 or Alt+Enter switches between the window and\n"
        "  fullscreen.\n"
        "\n"
        "Data:\n"
        "  The game reads its data, textures, objects and sounds folders from the working\n"
        "  folder when they hold any of the game's files, otherwise from ";
    // Completes the sentence left open by "otherwise from " above; the singular wording is used
    // for exactly one folder.
    text += dataFolders.size() == 1 ? "its data folder:\n" : "the first of these that does:\n";
    for (const std::filesystem::path& dir : dataFolders)
        text += "    " + Utf8FromPath(dir) + "\n";
    text += "\n"
            "Environment:\n";
    text += DriverHelpText();
    return text;
}

int HandleCommandLine(int argc, const char* const* argv,
                      const std::vector<std::filesystem::path>& dataFolders, std::ostream& out,
                      std::ostream& err) {
    bool help = false, version = false, endOfOptions = false;
    // Begins with the present choice, so a run without --renderer sets that same value again
    // below.
    TRenderer renderer = ChosenRenderer();
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string problem;
        // Once "--" has been seen, each guarded branch fails and the argument reaches the last
        // else: "-- --help" reports an unexpected argument '--help', and so does a second "--". A
        // lone "-" ends there too, because it is too short to count as an option.
        if (!endOfOptions && arg == "--")
            endOfOptions = true;
        else if (!endOfOptions && (arg == "-h" || arg == "--help"))
            help = true;
        else if (!endOfOptions && (arg == "-v" || arg == "--version"))
            version = true;
        else if (!endOfOptions && (arg == "--renderer" || arg == "--renderer="))
            problem = "option '--renderer' needs a value: gl1 or shaders";
        else if (!endOfOptions && arg.starts_with("--renderer=")) {
            // An empty value was caught by the branch above, so name holds at least one character:
            // "--renderer=gl1" leaves "gl1".
            const std::string_view name = arg.substr(std::string_view("--renderer=").size());
            if (const std::optional<TRenderer> named = RendererNamed(name))
                renderer = *named;
            else
                problem = "unknown renderer '" + std::string(name) + "' (gl1 or shaders)";
        } else if (!endOfOptions && (arg.starts_with("--help=") || arg.starts_with("--version=")))
            problem = "option '" + std::string(arg.substr(0, arg.find('='))) + "' takes no value";
        else if (!endOfOptions && arg.size() > 1 && arg[0] == '-')
            problem = "unknown option '" + std::string(arg) + "'";
        else
            problem = "unexpected argument '" + std::string(arg) + "'";
        // Returns before SetRenderer and before any help text goes to out, so "--help --bogus"
        // gives status 2.
        if (!problem.empty()) {
            err << "velmora: " << problem << "\n" << UsageText(dataFolders);
            return 2;
        }
    }
    if (!help && !version) {
        SetRenderer(renderer);
        return -1;
    }
    // A full disk or a closed pipe shows only when the text is flushed: say so, as the GNU
    // tools do, rather than end in success having printed nothing.
    errno = 0;
    out << (help ? UsageText(dataFolders) : VersionText() + "\n");
    out.flush();
    if (out) return 0;
    // Copied first, since writing to err may change errno.
    const int error = errno;
    // An errno still at 0 means no reason is known, and the message then ends after "write error".
    err << "velmora: write error" << (error != 0 ? std::string(": ") + std::strerror(error) : std::string())
        << "\n";
    return 1;
}
