// Before the window: the command line, the choice of the data folder (a partial one is used so
// its first error shows; an unrelated working folder falls back), and the window icon, which
// never touches the engine's error text.
#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/WindowIcon.h"
#include "engine/gl/Renderer.h"
#include "engine/types/Utf8Path.h"
#include "engine/types/qxTypes.h"
#include "tests/support/TestSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct TCommandCase {
    const char* Name;
    std::vector<const char*> Args;
    int Status;
    const char* Out; // start of standard output ("" for none)
    const char* Err; // start of standard error ("" for none)
};

void PrintTo(const TCommandCase& c, std::ostream* os) {
    *os << c.Name;
}

const std::vector<fs::path> Folders = {"/opt/game/assets", "/opt/share/velmora"};

class CommandLine : public ::testing::TestWithParam<TCommandCase> {};

} // namespace

TEST_P(CommandLine, AnswersWithTheRightStatusAndStream) {
    const TCommandCase& c = GetParam();
    std::vector<const char*> argv = {"velmora"};
    argv.insert(argv.end(), c.Args.begin(), c.Args.end());
    std::ostringstream out, err;
    EXPECT_EQ(HandleCommandLine(static_cast<int>(argv.size()), argv.data(), Folders, out, err), c.Status);
    EXPECT_TRUE(out.str().starts_with(c.Out)) << out.str();
    EXPECT_TRUE(err.str().starts_with(c.Err)) << err.str();
    if (!*c.Out) {
        EXPECT_EQ(out.str(), "");
    }
    if (!*c.Err) {
        EXPECT_EQ(err.str(), "");
    }
    // An error is one line, then the usage.
    if (c.Status == 2) {
        EXPECT_EQ(err.str().substr(err.str().find('\n') + 1), UsageText(Folders));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLine,
    ::testing::Values(
        TCommandCase{"none", {}, -1, "", ""}, TCommandCase{"end_of_options", {"--"}, -1, "", ""},
        TCommandCase{"help", {"--help"}, 0, "Usage: velmora [OPTION]\n", ""},
        TCommandCase{"short_help", {"-h"}, 0, "Usage: velmora", ""},
        TCommandCase{"version", {"--version"}, 0, "Velmora " VELMORA_VERSION "\n", ""},
        TCommandCase{"short_version", {"-v"}, 0, "Velmora ", ""},
        TCommandCase{"help_wins", {"--version", "--help"}, 0, "Usage: velmora", ""},
        TCommandCase{"unknown", {"--fullscreen"}, 2, "", "velmora: unknown option '--fullscreen'\nUsage:"},
        TCommandCase{"unknown_short", {"-x"}, 2, "", "velmora: unknown option '-x'\n"},
        TCommandCase{"value_given", {"--version=2"}, 2, "", "velmora: option '--version' takes no value\n"},
        TCommandCase{"operand", {"galaxy.sav"}, 2, "", "velmora: unexpected argument 'galaxy.sav'\n"},
        TCommandCase{"operand_after_end", {"--", "--help"}, 2, "", "velmora: unexpected argument '--help'\n"},
        TCommandCase{"error_after_help", {"--help", "-q"}, 2, "", "velmora: unknown option '-q'\n"},
        TCommandCase{"renderer", {"--renderer=shaders"}, -1, "", ""},
        TCommandCase{"help_wins_over_renderer", {"--renderer=gl1", "--help"}, 0, "Usage: velmora", ""},
        TCommandCase{"renderer_unknown",
                     {"--renderer=vulkan"},
                     2,
                     "",
                     "velmora: unknown renderer 'vulkan' (gl1 or shaders)\n"},
        TCommandCase{"renderer_case", {"--renderer=GL1"}, 2, "", "velmora: unknown renderer 'GL1'"},
        TCommandCase{"renderer_empty",
                     {"--renderer="},
                     2,
                     "",
                     "velmora: option '--renderer' needs a value: gl1 or shaders\n"},
        TCommandCase{
            "renderer_apart", {"--renderer", "gl1"}, 2, "", "velmora: option '--renderer' needs a value"},
        TCommandCase{"renderer_after_end",
                     {"--", "--renderer=gl1"},
                     2,
                     "",
                     "velmora: unexpected argument '--renderer=gl1'\n"}),
    [](const ::testing::TestParamInfo<TCommandCase>& c) { return std::string(c.param.Name); });

TEST(CommandLine, UsageNamesTheDataFoldersAndTheDriverVariables) {
    const std::string usage = UsageText(Folders);
    for (const char* part : {"/opt/game/assets\n", "/opt/share/velmora\n", "SDL_VIDEODRIVER",
                             "SDL_AUDIODRIVER", "--version", "--renderer=gl1", "--renderer=shaders", "thrust",
                             "the keys where W, A, S, D are on a US keyboard", "P or Pause", "F11"})
        EXPECT_NE(usage.find(part), std::string::npos) << part;
}

// The renderer is set only by a command line that starts the game, the last one given winning;
// without the option the choice stays as it was.
TEST(CommandLine, RendererOptionChoosesThePathOnlyWhenTheGameStarts) {
    struct TCase {
        std::vector<const char*> Args;
        TRenderer Expected;
    };
    for (const TCase& c :
         {TCase{{"--renderer=shaders"}, TRenderer::Shaders},
          TCase{{"--renderer=shaders", "--renderer=gl1"}, TRenderer::GL1}, TCase{{}, TRenderer::Automatic},
          TCase{{"--renderer=gl1", "--version"}, TRenderer::Automatic},
          TCase{{"--renderer=gl1", "--bad"}, TRenderer::Automatic}}) {
        SetRenderer(TRenderer::Automatic);
        std::vector<const char*> argv = {"velmora"};
        argv.insert(argv.end(), c.Args.begin(), c.Args.end());
        std::ostringstream out, err;
        HandleCommandLine(static_cast<int>(argv.size()), argv.data(), Folders, out, err);
        EXPECT_EQ(ChosenRenderer(), c.Expected) << (c.Args.empty() ? "no arguments" : c.Args.back());
    }
    SetRenderer(TRenderer::Automatic);
}

namespace {

// Standard output on a full disk: writes go into the buffer, the flush fails.
class TFullDiskBuffer : public std::streambuf {
  protected:
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    int overflow(int c) override { return traits_type::not_eof(c); }
    int sync() override {
        errno = ENOSPC;
        return -1;
    }
};

} // namespace

TEST(CommandLine, HelpOrVersionThatCannotBeWrittenIsAnError) {
    for (const char* arg : {"--help", "-v"}) {
        TFullDiskBuffer full;
        std::ostream out(&full);
        std::ostringstream err;
        const char* argv[] = {"velmora", arg};
        EXPECT_EQ(HandleCommandLine(2, argv, Folders, out, err), 1) << arg;
        EXPECT_EQ(err.str(), std::string("velmora: write error: ") + std::strerror(ENOSPC) + "\n") << arg;
    }
}

namespace {

// A scratch tree: the working folder and two candidate data folders, each filled per case.
class DataFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string scratch = MakeScratchFolder("data-");
        ASSERT_FALSE(scratch.empty());
        Root = PathFromUtf8(scratch);
        for (const char* dir : {"work", "first", "second"})
            fs::create_directory(Root / dir);
    }
    void TearDown() override { fs::remove_all(Root); }
    void MakeDir(const fs::path& rel) { fs::create_directories(Root / rel); }
    void MakeFile(const fs::path& rel) {
        fs::create_directories((Root / rel).parent_path());
        std::ofstream(Root / rel) << "x\n";
    }
    TDataFolderSearch Search() { return FindDataFolder(Root / "work", {Root / "first", Root / "second"}); }

    fs::path Root;
};

} // namespace

TEST_F(DataFolderTest, CompleteWorkingFolderIsUsed) {
    MakeFile("work/data/StarNames.txt");
    MakeDir("first/data");
    const TDataFolderSearch s = Search();
    ASSERT_TRUE(s.Found);
    EXPECT_EQ(s.Folder, Root / "work");
    EXPECT_EQ(s.Searched.size(), 1u);
}

TEST_F(DataFolderTest, PartialWorkingFolderIsUsedSoItsErrorShows) {
    // Any one of the game's files keeps the game in the working folder, whatever else is missing.
    for (const char* file : {"data/StarNames.txt", "textures/star.png", "textures/pt3.jpg",
                             "textures/logo.png", "objects/ship1.w3d", "sounds/vorlune.s3m"}) {
        SCOPED_TRACE(file);
        fs::remove_all(Root / "work");
        MakeFile(fs::path("work") / file);
        MakeFile("first/data/StarNames.txt");
        const TDataFolderSearch s = Search();
        ASSERT_TRUE(s.Found);
        EXPECT_EQ(s.Folder, Root / "work");
    }
}

TEST_F(DataFolderTest, UnrelatedWorkingFolderFallsBackToTheFirstCandidateWithData) {
    // Folders named as the game's holding none of its files (a home folder's "data", say) do
    // not count, nor do other folders; neither does a candidate without the game's files.
    MakeFile("work/data/notes.txt");
    MakeDir("work/textures");
    MakeFile("work/sounds/song.ogg");
    MakeDir("work/icons");
    MakeFile("work/objects");
    MakeDir("first/data");
    MakeFile("second/objects/arrow.w3d");
    const TDataFolderSearch s = Search();
    ASSERT_TRUE(s.Found);
    EXPECT_EQ(s.Folder, Root / "second");
    EXPECT_EQ(s.Searched, (std::vector<fs::path>{Root / "work", Root / "first", Root / "second"}));
}

TEST_F(DataFolderTest, NoDataAnywhereNamesEveryFolderLookedIn) {
    const TDataFolderSearch s = Search();
    EXPECT_FALSE(s.Found);
    ASSERT_EQ(s.Searched.size(), 3u);
    const std::string text = MissingDataText(s.Searched);
    std::string::size_type at = 0;
    for (const fs::path& dir : s.Searched) {
        at = text.find('\n' + dir.string(), at);
        EXPECT_NE(at, std::string::npos) << dir << " in " << text;
    }
    // The system's advice closes the text (none on Linux).
    const std::string advice = VELMORA_MISSING_DATA_ADVICE;
    if (!advice.empty()) {
        EXPECT_EQ(text.substr(text.size() - advice.size() - 1), '\n' + advice);
    }
    // A program started in its own folder, which is also a candidate: that folder is named once.
    const TDataFolderSearch own =
        FindDataFolder(Root / "work", {Root / "first", Root / "work", Root / "second"});
    EXPECT_EQ(own.Searched, (std::vector<fs::path>{Root / "work", Root / "first", Root / "second"}));
}

// The installed layouts' relations from the executable's folder to the data folder, in the
// order a start looks at them, as the system's settings give them (VELMORA_INSTALLED_DATA,
// cmake/systems/: on Linux share/velmora from bin/ and the Debian package's
// share/games/velmora from games/, on Windows the executable's own folder).
std::vector<fs::path> InstalledDataRelations() {
    const std::string installed = VELMORA_INSTALLED_DATA;
    std::vector<fs::path> relations;
    for (size_t start = 0, bar; start <= installed.size(); start = bar + 1) {
        bar = std::min(installed.find('|', start), installed.size());
        relations.emplace_back(installed.substr(start, bar - start));
    }
    return relations;
}

// A folder as the candidates name it: normalised, with no separator at its end ("bin/." is "bin").
fs::path FolderPath(const fs::path& path) {
    const fs::path normal = path.lexically_normal();
    return normal.has_filename() ? normal : normal.parent_path();
}

TEST_F(DataFolderTest, BuildTreeThenInstalledLayoutNormalised) {
    // On a system that names the build tree's folders only where they exist
    // (VELMORA_BUILD_TREE_WHEN_PRESENT), an executable without them has the installed layout's
    // alone; with them, both.
    const fs::path bin = Root / "opt" / "velmora" / "bin";
    const std::vector<fs::path> installed = InstalledDataRelations();
    for (bool tree : {false, true}) {
        SCOPED_TRACE(tree ? "build tree folders" : "no build tree folders");
        if (tree) {
            MakeDir("opt/velmora/bin/assets");
            MakeDir("opt/velmora/assets");
        }
        const std::vector<fs::path> list = DataFolderCandidates(bin / "");
        const size_t first = tree || !VELMORA_BUILD_TREE_WHEN_PRESENT ? 2 : 0;
        ASSERT_EQ(list.size(), first + installed.size());
        if (first != 0) {
            EXPECT_EQ(list[0], bin / "assets");
            EXPECT_EQ(list[1], Root / "opt" / "velmora" / "assets");
        }
        for (size_t i = 0; i < installed.size(); ++i) {
            SCOPED_TRACE(installed[i]);
            EXPECT_EQ(list[first + i], FolderPath(bin / installed[i]));
            EXPECT_EQ(list[first + i].string().find(".."), std::string::npos);
        }
    }
    EXPECT_TRUE(DataFolderCandidates("").empty());
    // A program two folders below the build folder (velmora-sim in tools/sim/) looks in each
    // level's assets folder, nearest first, before the installed layout.
    for (const char* dir : {"b/tools/sim/assets", "b/tools/assets", "b/assets"})
        MakeDir(dir);
    const fs::path b = Root / "b";
    const std::vector<fs::path> deeper = DataFolderCandidates(b / "tools" / "sim" / "", 2);
    ASSERT_GE(deeper.size(), 3u);
    EXPECT_EQ(std::vector<fs::path>(deeper.begin(), deeper.begin() + 3),
              (std::vector<fs::path>{b / "tools" / "sim" / "assets", b / "tools" / "assets", b / "assets"}));
}

TEST_F(DataFolderTest, HelpNamesTheDataFolderOfTheWayTheGameWasInstalled) {
    struct TLayout {
        std::string Name;
        fs::path Exe;  // the executable's folder
        fs::path Data; // where the data is, "" for nowhere
    };
    // Each installed layout of the system, from an executable's folder of its own.
    std::vector<TLayout> layouts;
    for (const fs::path& relation : InstalledDataRelations()) {
        const fs::path exe = fs::path("installed" + std::to_string(layouts.size())) / "bin";
        layouts.push_back({"installed, data at " + relation.string(), exe, FolderPath(exe / relation)});
    }
    layouts.push_back({"build tree", "build/app", "build/assets"});
    layouts.push_back({"no data", "lost/bin", ""});
    for (const TLayout& l : layouts) {
        SCOPED_TRACE(l.Name);
        if (!l.Data.empty()) MakeFile(l.Data / "data" / "StarNames.txt");
        const std::vector<fs::path> candidates = DataFolderCandidates(Root / l.Exe);
        const std::vector<fs::path> listed = HelpDataFolders(Root / "work", candidates);
        const std::string usage = UsageText(listed);
        if (l.Data.empty()) {
            // Nothing to point at: every folder a start would look in.
            EXPECT_EQ(listed, candidates);
            // (One folder alone where the build tree's are named only when present: Windows.)
            const char* intro =
                candidates.size() == 1 ? "its data folder:\n" : "the first of these that does:\n";
            EXPECT_NE(usage.find(intro), std::string::npos) << usage;
            continue;
        }
        const fs::path data = (Root / l.Data).lexically_normal();
        EXPECT_EQ(listed, std::vector<fs::path>{data});
        EXPECT_NE(usage.find("otherwise from its data folder:\n    " + data.string() + "\n"),
                  std::string::npos)
            << usage;
        // No folder of another layout, such as a build tree's beside an installed game.
        for (const fs::path& other : candidates)
            EXPECT_TRUE(other == data || usage.find(other.string() + "\n") == std::string::npos) << other;
    }
    // One stray game file in the working folder: the game would read there, and --help says so
    // rather than naming the installed folder it would not use.
    MakeFile("work/textures/logo.png");
    const fs::path exe = Root / "installed0" / "bin";
    EXPECT_EQ(HelpDataFolders(Root / "work", DataFolderCandidates(exe)),
              std::vector<fs::path>{Root / "work"});
}

namespace {

const fs::path IconRel = fs::path("icons") / "hicolor" / "64x64" / "apps" / "velmora.png";

fs::path BuiltIcon() {
    return fs::path(VELMORA_BUILD_DIR) / "assets" / IconRel;
}

} // namespace

TEST_F(DataFolderTest, WindowIconBesideTheDataOrInTheInstalledTree) {
    // A build tree: the icons inside the asset folder.
    MakeDir("first/data");
    fs::create_directories((Root / "first" / IconRel).parent_path());
    fs::copy_file(BuiltIcon(), Root / "first" / IconRel);
    EXPECT_EQ(WindowIconFile(Root / "first"), Root / "first" / IconRel);
    // Installed: share/velmora beside share/icons, or share/games/velmora below share.
    MakeDir("share/velmora/data");
    fs::create_directories((Root / "share" / IconRel).parent_path());
    fs::copy_file(BuiltIcon(), Root / "share" / IconRel);
    EXPECT_EQ(WindowIconFile(Root / "share" / "velmora"), Root / "share" / IconRel);
    MakeDir("share/games/velmora/data");
    EXPECT_EQ(WindowIconFile(Root / "share" / "games" / "velmora"), Root / "share" / IconRel);
    EXPECT_EQ(WindowIconFile(Root / "second"), fs::path());
}

TEST_F(DataFolderTest, WindowIconReadsAsRgbaAndFailuresStayQuiet) {
    ResetErrorForTesting();
    TIconPixels icon;
    ASSERT_TRUE(LoadIconPixels(BuiltIcon(), icon));
    EXPECT_EQ(icon.Width, 64);
    EXPECT_EQ(icon.Height, 64);
    ASSERT_EQ(icon.Rgba.size(), 64u * 64u * 4u);
    EXPECT_EQ(icon.Rgba[3], 0);                        // a clear corner
    EXPECT_EQ(icon.Rgba[(32 * 64 + 32) * 4 + 3], 255); // an opaque middle
    // Missing, not a PNG, cut short: false, and the game's first error is still free.
    MakeFile("work/not.png");
    {
        std::ifstream in(BuiltIcon(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(Root / "work" / "short.png", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    for (const char* name : {"none.png", "not.png", "short.png"}) {
        TIconPixels bad;
        EXPECT_FALSE(LoadIconPixels(Root / "work" / name, bad)) << name;
    }
    EXPECT_EQ(LastErrorText(), "");
}
