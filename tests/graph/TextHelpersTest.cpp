// Splitting, substring and number helpers of the file readers.
#include "engine/graph/TextHelpers.h"

#include <clocale>
#include <gtest/gtest.h>

TEST(SplitText, SkipsEmptyPiecesAndStopsWhenFull) {
    std::vector<std::string> parts(128);
    EXPECT_EQ(SplitText("a  b c", " ", parts), 3);
    EXPECT_EQ(parts[0], "a");
    EXPECT_EQ(parts[2], "c");
    std::vector<std::string> three(3);
    // The third piece fills the list, so "4" is dropped; the result counts stored pieces, not the
    // four in the text.
    EXPECT_EQ(SplitText("1/2/3/4", "/", three), 3);
    EXPECT_EQ(three[2], "3");
    EXPECT_EQ(SplitText("", " ", parts), 0);
    std::vector<std::string> one(1);
    EXPECT_EQ(SplitText("a b", " ", one), 0);
    // The separator is the whole string "//", and those at either end add no empty pieces.
    EXPECT_EQ(SplitText("//x//", "//", parts), 1);
    EXPECT_EQ(parts[0], "x");
}

TEST(TextHelpers, AfterAndBefore) {
    EXPECT_EQ(TextAfter("textures\\glow0.png", "\\"), "glow0.png");
    EXPECT_EQ(TextBefore("glow0.png", "."), "glow0");
    EXPECT_EQ(TextAfter("abc", "x"), "");
    EXPECT_EQ(TextBefore("abc", "x"), "");
}

TEST(TextHelpers, FloatUsesDotInEveryLocale) {
    const char* old = setlocale(LC_NUMERIC, nullptr);
    // A later setlocale may overwrite the text old points to, so the name is copied first; the
    // locale is process-wide and has to be put back.
    std::string saved = old ? old : "C";
    // Where the machine lacks the locale the numbers are read in "C", which must work too.
    (void)setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_FLOAT_EQ(StrToFloatDef("1.5", 0), 1.5f);
    EXPECT_FLOAT_EQ(StrToFloatDef("x", 2), 2);
    EXPECT_FLOAT_EQ(StrToFloatDef(" -3.25e1 ", 0), -32.5f);
    // A comma spoils the whole text: the default 7 comes back, not the 1 before it.
    EXPECT_FLOAT_EQ(StrToFloatDef("1,5", 7), 7);
    EXPECT_FLOAT_EQ(StrToFloatDef("nan", 7), 7);
    (void)setlocale(LC_NUMERIC, saved.c_str());
}
