// Error text, paths and file names, font character code and the random generator.
#include "engine/types/qxTypes.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SystemFacts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

// Pins down the engine's small helpers: error text, paths and file names, font character codes,
// block swapping and random numbers. Most tests walk a table of inputs and expected results and
// put the case into the failure message. The error text and the random sequence are program-wide,
// so the tests that rely on them reset or seed them first. The regular-file test works on real
// files in a scratch folder that goes when the test ends.
TEST(ErrorText, FirstErrorWins) {
    ResetErrorForTesting();
    SetError("A");
    SetError("B");
    EXPECT_EQ(LastErrorText(), "A");
    // Leaves no error text behind for tests that run later in the same process.
    ResetErrorForTesting();
}

TEST(ErrorText, QuotedTokensEscapeWhatIsNotTextAndAreCut) {
    using namespace std::string_literals;
    // fortyE is 40 characters but 80 bytes, so its rows show that the limit counts characters, not
    // bytes.
    const std::string forty(40, 'x'), fortyE = [] {
        std::string s;
        for (int i = 0; i < 40; ++i)
            s += "\xC3\xA9";
        return s;
    }();
    struct Case {
        const char* Name;
        std::string Text;
        size_t Max;
        std::string Quoted;
    };
    // Valid UTF-8 stays as it is; control characters and broken sequences become one \xHH per
    // byte, even the C1 control that is well-formed UTF-8. A text of exactly Max characters is
    // whole, one more brings the dots. An escape counts as one character: 41 nulls with Max 2 give
    // two escapes and the dots.
    const Case cases[] = {
        {"plain", "1.5x", 40, "\"1.5x\""},
        {"empty", "", 40, "\"\""},
        {"path", "textures/ship0.png", 40, "\"textures/ship0.png\""},
        {"nul", "a\0b"s, 40, "\"a\\x00b\""},
        {"controls", "\t\x1F\x7F", 40, "\"\\x09\\x1F\\x7F\""},
        {"c1Control", "\xC2\x85", 40, "\"\\xC2\\x85\""},
        {"utf8", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9A\x80", 40,
         "\"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9A\x80\""},
        {"loneLead", "\xC3z", 40, "\"\\xC3z\""},
        {"cutSequence", "\xE2\x82", 40, "\"\\xE2\\x82\""},
        {"overlong", "\xC0\xAF", 40, "\"\\xC0\\xAF\""},
        {"surrogate", "\xED\xA0\x80", 40, "\"\\xED\\xA0\\x80\""},
        {"atLimit", forty, 40, "\"" + forty + "\""},
        {"pastLimit", forty + "y", 40, "\"" + forty + "...\""},
        {"utf8AtLimit", fortyE, 40, "\"" + fortyE + "\""},
        {"utf8PastLimit", fortyE + "\xC3\xA9", 40, "\"" + fortyE + "...\""},
        {"escapesCountOnce", std::string(41, '\0'), 2, "\"\\x00\\x00...\""},
        {"nameLimit", std::string(300, 'n'), ErrorNameChars, "\"" + std::string(255, 'n') + "...\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuoteForError(c.Text, c.Max), c.Quoted) << c.Name;
    // Without a second argument the limit is 40.
    EXPECT_EQ(QuoteForError(forty + "y"), "\"" + forty + "...\"");
    // Four MiB of input still give a short text: 2 quotes, 40 escapes of 4 characters and 3 dots,
    // 165 in all.
    EXPECT_EQ(QuoteForError(std::string(4 << 20, '\x01')).size(), 2 + 40 * 4 + 3);
}

TEST(FixPath, BackslashesBecomeSlashes) {
    std::string p = "textures\\sub\\a.png";
    FixPath(p);
    EXPECT_EQ(p, "textures/sub/a.png");
    std::string q = "data/names.txt";
    FixPath(q);
    EXPECT_EQ(q, "data/names.txt");
}

// The two file tests differ on devices and pipes: the texture, image and model loaders take
// regular files only, the sound loader anything but a folder.
TEST(FileNames, RegularFileAndNonFolder) {
    const TScratchFolder scratch("file-names-");
    const std::filesystem::path& dir = scratch.Path();
    // The folder carries a model's extension, so the name alone cannot give the right answer.
    std::filesystem::create_directories(dir / "folder.w3d");
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is looked at.
    std::ofstream(dir / "plain.w3d") << "x";
    // Where only privileged users may make a symbolic link, the link's row is left out when it
    // cannot be made.
    std::error_code linked;
    std::filesystem::create_symlink(dir / "plain.w3d", dir / "link.w3d", linked);
    if (PlainUserMakesSymlinks) {
        ASSERT_FALSE(linked) << linked.message();
    }
    struct Case {
        std::string Path;
        bool Regular, NonFolder;
    };
    // A missing file is false in both columns: IsNonFolder also asks that something exists.
    std::vector<Case> cases = {{(dir / "plain.w3d").string(), true, true},
                               {(dir / "folder.w3d").string(), false, false},
                               {(dir / "none.w3d").string(), false, false},
                               {"", false, false},
                               // A name from a damaged file that is not UTF-8: there is no such file.
                               {dir.string() + "/\xff\xfe.w3d", false, false}};
    // The link is judged by its target, a regular file.
    if (!linked) cases.push_back({(dir / "link.w3d").string(), true, true});
    // A device: a file that is no folder (where the system keeps one in the file system).
    if (*DeviceFile != '\0') cases.push_back({DeviceFile, false, true});
    for (const Case& c : cases) {
        EXPECT_EQ(IsRegularFile(c.Path), c.Regular) << c.Path;
        EXPECT_EQ(IsNonFolder(c.Path), c.NonFolder) << c.Path;
    }
}

TEST(FileNames, ExtensionAfterTheLastSeparatorLowered) {
    // The result keeps its dot and starts at the last one. A dot before a slash, backslash or
    // colon belongs to the folder or drive, and only ASCII letters are lowered: the byte C4 stays.
    const std::pair<std::string, std::string> cases[] = {{"ships/Fighter.W3D", ".w3d"},
                                                         {"a.tar.MS3D", ".ms3d"},
                                                         {"models.v2/ship", ""},
                                                         {"models.v2\\ship", ""},
                                                         {"disk.1:ship", ""},
                                                         {"noext", ""},
                                                         {"ship.", "."},
                                                         {"song.\xC4XM", ".\xC4xm"}};
    for (const auto& [name, ext] : cases)
        EXPECT_EQ(FileExtension(name), ext) << name;
}

TEST(FontChar, Utf8ToCode) {
    struct Case {
        const char* utf8;
        uint8_t code;
    };
    // Two blocks are shifted down: U+00A3 to U+00BF by 0x23 (A3 to 80, BF to 9C), U+00C2 to U+00FF
    // by 0x22 (C2 to A0, FF to DD). The euro sign has 0xFF to itself. The last two rows lie just
    // below the blocks and are shifted all the same, U+00A0 to 7D and U+00C0 to 9E.
    const Case cases[] = {{"\xC2\xA3", 0x80},     {"\xC2\xBF", 0x9C}, {"\xC3\x82", 0xA0}, {"\xC3\xBF", 0xDD},
                          {"\xE2\x82\xAC", 0xFF}, {"A", 0x41},        {"\xC2\xA0", 0x7D}, {"\xC3\x80", 0x9E}};
    for (const Case& c : cases)
        EXPECT_EQ(UTF8ToFontChar(c.utf8), c.code) << c.utf8;
    EXPECT_EQ(UTF8ToFontChar(nullptr), 0);
}

TEST(FontChar, RoundTripOverCodesWithCharacters) {
    EXPECT_EQ(FontCharToUTF8(0x80), "\xC2\xA3");
    EXPECT_EQ(FontCharToUTF8(0xA0), "\xC3\x82");
    EXPECT_EQ(FontCharToUTF8(0xFF), "\xE2\x82\xAC");
    EXPECT_EQ(FontCharToUTF8(0x41), "A");
    // An int, since a uint8_t would wrap from 0xFF to 0 and the loop would not end.
    for (int c = 0; c <= 0xFF; ++c) {
        // Left out are the gaps after the two shifted blocks, and 0, which would be an empty C
        // string.
        if ((c >= 0x9D && c <= 0x9F) || (c >= 0xDE && c <= 0xFE) || c == 0) continue;
        std::string s = FontCharToUTF8(static_cast<uint8_t>(c));
        EXPECT_EQ(UTF8ToFontChar(s.c_str()), c);
    }
}

TEST(SwapMem, ExchangesBlocks) {
    int a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
    // The size is in bytes; sizeof gives the whole array here because a is no pointer.
    SwapMem(a, b, sizeof a);
    EXPECT_EQ(a[0], 4);
    EXPECT_EQ(b[2], 3);
}

TEST(Random, SeedReproducesSequenceAndStaysInRange) {
    RandSeed(42);
    std::vector<int> first;
    first.reserve(100);
    for (int i = 0; i < 100; ++i)
        first.push_back(Random(30));
    // The same seed again must restart the sequence from its first number.
    RandSeed(42);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(Random(30), first[i]);
    // ASSERT ends the test at the first bad value instead of reporting up to 10000 of them.
    for (int i = 0; i < 10000; ++i) {
        int r = Random(7);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 7);
        double x = RandomReal();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
    }
    // The range below 0 is empty, yet the call must return 0 rather than divide by zero.
    EXPECT_EQ(Random(0), 0);
}
