// The texture set's table: slot sharing and reuse, power-of-two capacity, lookups, sprite frames.
#include "engine/graph/TextureSet.h"

#include "tests/graph/ImageFixtures.h"

#include <gtest/gtest.h>

namespace {

// Checks how the texture table hands out, finds and frees slots, mostly without loading a picture.
// AddTexture2 returns a slot index or -1, ReleaseSlot marks a slot free and cuts free ones off the
// end, and SetCount resizes the table. Count is the length in use, while Items holds Capacity
// records. GetPatternRect works on the slot that CurrentTexture selects, so tests set it before
// the call.
class TextureSet : public ::testing::Test {
  protected:
    void SetUp() override { ResetErrorForTesting(); }
    TTextureSet set;
};

} // namespace

TEST_F(TextureSet, NewSetIsEmpty) {
    EXPECT_EQ(set.Count, 0);
    EXPECT_EQ(set.Capacity, 0);
    EXPECT_EQ(set.Options, 0u);
    EXPECT_EQ(set.CurrentTexture, 0);
    EXPECT_EQ(set.IndexOf("x"), -1);
}

TEST_F(TextureSet, OptionBitsHaveTheirValues) {
    EXPECT_EQ(toMipMaps, 1u);
    EXPECT_EQ(toAlphaFromColor, 2u);
    EXPECT_EQ(toKeepData, 4u);
    EXPECT_EQ(toPadSize, 8u);
    EXPECT_EQ(toColorKey, 16u);
    EXPECT_EQ(toStoreFileName, 32u);
    EXPECT_EQ(toNoUpload, 64u);
}

TEST_F(TextureSet, SameNameSharesTheSlotAndKeepsItsFormat) {
    const int a = set.AddTexture2("ship", "", true);
    EXPECT_EQ(a, 0);
    const TTexture& t = set.Items[0];
    EXPECT_TRUE(t.InUse);
    EXPECT_EQ(t.BytesPerPixel, 4);
    EXPECT_EQ(t.Depth, 1);
    EXPECT_FALSE(t.Is3D);
    // The second call asks for a format without alpha, but the shared slot keeps the 4 bytes per
    // pixel it was created with.
    EXPECT_EQ(set.AddTexture2("ship", "", false), a);
    EXPECT_EQ(set.Items[0].BytesPerPixel, 4);
    EXPECT_EQ(set.AddTexture2("Ship", "", false), 1); // names are case-sensitive
}

TEST_F(TextureSet, EmptyNameComesFromTheFileName) {
    const std::string dir = ScratchDir();
    // One byte is enough: adding a texture needs the file to exist but does not decode it.
    ASSERT_TRUE(WriteFileBytes(dir + "glow0.png", {1}));
    ASSERT_TRUE(WriteFileBytes(dir + "planet.tex.png", {1}));
    // Either separator: the game writes '\', the tree uses '/'.
    EXPECT_EQ(set.Items[set.AddTexture2("", dir + "glow0.png", true)].Name, "glow0");
    std::string backslashed = dir + "planet.tex.png";
    for (char& c : backslashed)
        if (c == '/') c = '\\';
    // The name ends at the first dot, so "planet.tex.png" gives "planet" and not "planet.tex".
    EXPECT_EQ(set.Items[set.AddTexture2("", backslashed, true)].Name, "planet");
    EXPECT_EQ(LastErrorText(), "");
}

TEST_F(TextureSet, MissingFileFailsWithTheFirstMessageOnly) {
    EXPECT_EQ(set.AddTexture2("a", "/no/such/file.png", true), -1);
    EXPECT_EQ(set.AddTexture2("b", "/no/such/other.png", true), -1);
    EXPECT_EQ(LastErrorText(), "[AddTexture2] File \"/no/such/file.png\" not found.");
    // A name from inside a model file is quoted with its control bytes escaped and cut.
    ResetErrorForTesting();
    EXPECT_EQ(set.AddTexture2("", "/no/\x01" + std::string(400, 'a') + ".png", true), -1);
    // The quoted part covers the first 255 bytes of the path: 4 for "/no/", the control byte, and
    // 250 letters. The control byte is counted before it is escaped.
    EXPECT_EQ(LastErrorText(), "[AddTexture2] File \"/no/\\x01" + std::string(250, 'a') + "...\" not found.");
    // A failed call leaves no slot behind.
    EXPECT_EQ(set.Count, 0);
}

TEST_F(TextureSet, CapacityIsTheNextPowerOfTwo) {
    // The counts go down as well as up, so the table must also shrink: 9 needs 16 records, and 8
    // afterwards needs just 8.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {4, 4}, {5, 8}, {9, 16}, {8, 8}};
    for (auto [count, capacity] : cases) {
        set.SetCount(count);
        EXPECT_EQ(set.Count, count);
        EXPECT_EQ(set.Capacity, capacity) << count;
        EXPECT_EQ(static_cast<int>(set.Items.size()), capacity);
    }
}

TEST_F(TextureSet, ReleasedSlotsAreReusedAndTrailingOnesCutOff) {
    for (const char* n : {"a", "b", "c", "d"})
        set.AddTexture2(n, "", false);
    set.ReleaseSlot(1);
    // Slot 3 is still in use, so the freed slot 1 stays as a hole. Indices of the other slots must
    // not move.
    EXPECT_EQ(set.Count, 4);
    EXPECT_EQ(set.IndexOf("b"), 1); // a released slot keeps its name
    EXPECT_EQ(set.AddTexture2("e", "", false), 1);

    set.ReleaseSlot(3); // slot 3 alone
    // Three slots still need a capacity of 4; the capacity halves only when the count reaches 2.
    EXPECT_EQ(set.Count, 3);
    EXPECT_EQ(set.Capacity, 4);
    set.ReleaseSlot(2);
    EXPECT_EQ(set.Count, 2);
    EXPECT_EQ(set.Capacity, 2);
}

TEST_F(TextureSet, ReleasingInEitherOrderShrinksTheSame) {
    for (const char* n : {"a", "b", "c", "d"})
        set.AddTexture2(n, "", false);
    set.ReleaseSlot(2);
    EXPECT_EQ(set.Count, 4);
    set.ReleaseSlot(3);
    // Releasing slot 3 also removes slot 2, which was freed earlier and has now become the end of
    // the table.
    EXPECT_EQ(set.Count, 2);
    EXPECT_EQ(set.Capacity, 2);
}

TEST_F(TextureSet, ReleasingTheOnlySlotEmptiesTheTable) {
    set.AddTexture2("a", "", true);
    // Gives the slot pixel data, so the release runs on a slot that owns memory.
    set.Items[0].Data.reset(new uint8_t[16]);
    set.CurrentTexture = 0;
    set.ReleaseSlot(0);
    EXPECT_EQ(set.Count, 0);
    EXPECT_EQ(set.Capacity, 0);
    // The current texture was the released slot, so it becomes -1, meaning none. A new set starts
    // at 0 instead.
    EXPECT_EQ(set.CurrentTexture, -1);
}

TEST_F(TextureSet, ReleasedNameIsNotSharedButItsSlotIsReused) {
    for (const char* n : {"a", "b", "c"})
        set.AddTexture2(n, "", false);
    set.ReleaseSlot(0);
    EXPECT_EQ(set.IndexOf("a"), 0);
    set.ReleaseSlot(1);
    // "a" is not matched by name: the highest free slot (1) is taken.
    EXPECT_EQ(set.AddTexture2("a", "", true), 1);
    // Slot 0 was released under the same name, yet the lookup has to give the slot now in use.
    EXPECT_EQ(set.IndexOf("a"), 1);
    EXPECT_EQ(set.Items[1].BytesPerPixel, 4);
}

TEST_F(TextureSet, IndexOfTextureFindsRecordsOfTheTableOnly) {
    set.AddTexture2("a", "", false);
    set.AddTexture2("b", "", false);
    EXPECT_EQ(set.IndexOfTexture(&set.Items[1]), 1);
    // Records are matched by address, so one that lies outside the table is not found.
    TTexture outside;
    EXPECT_EQ(set.IndexOfTexture(&outside), -1);
    EXPECT_EQ(set.IndexOfTexture(nullptr), -1);
}

TEST_F(TextureSet, PatternRectOfSpriteFrames) {
    float u, v, us, vs;
    set.CurrentTexture = -1;
    set.GetPatternRect(3, u, v, us, vs);
    // With no current texture the rectangle is the whole picture.
    EXPECT_EQ(std::make_tuple(u, v, us, vs), std::make_tuple(0.f, 0.f, 1.f, 1.f));

    set.AddTexture2("sprites", "", true);
    TTexture& t = set.Items[0];
    t.Width = t.ImageWidth = 256;
    t.Height = t.ImageHeight = 64;
    t.PatternWidth = t.PatternHeight = 32;
    set.CurrentTexture = 0;
    // 256 / 32 gives 8 columns and 64 / 32 gives 2 rows. Frame 9 is therefore column 1, row 1, at
    // u = 32 / 256 and v = 32 / 64.
    set.GetPatternRect(9, u, v, us, vs);
    EXPECT_FLOAT_EQ(u, 0.125f);
    EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_FLOAT_EQ(us, 0.125f);
    EXPECT_FLOAT_EQ(vs, 0.5f);
    set.GetPatternRect(16, u, v, us, vs); // 16 frames: wraps to frame 0
    EXPECT_EQ(u, 0.f);
    EXPECT_EQ(v, 0.f);

    // A frame larger than the picture: always frame 0.
    t.PatternWidth = 512;
    set.GetPatternRect(5, u, v, us, vs);
    EXPECT_EQ(u, 0.f);
    EXPECT_EQ(v, 0.f);
    // Zero frame height and gap: no division, frame 0.
    t.PatternWidth = 32;
    t.PatternHeight = 0;
    set.GetPatternRect(5, u, v, us, vs);
    EXPECT_EQ(u, 0.f);
    EXPECT_EQ(v, 0.f);
}

TEST_F(TextureSet, PatternRectWithGaps) {
    set.AddTexture2("sprites", "", true);
    TTexture& t = set.Items[0];
    t.Width = 128;
    t.Height = 64;
    // No gap is needed after the last frame: 3 * 30 + 2 * 5 = 100 fits exactly, though 100 / 35
    // alone would give 2. The rows work the same way, 2 * 30 + 4 = 64.
    t.ImageWidth = 100; // 3 columns of 30 with gaps of 5
    t.ImageHeight = 64;
    t.PatternWidth = 30;
    t.PatternHeight = 30;
    t.SkipWidth = 5;
    t.SkipHeight = 4; // 2 rows
    set.CurrentTexture = 0;
    float u, v, us, vs;
    set.GetPatternRect(4, u, v, us, vs); // column 1, row 1
    // Offsets are divided by the texture's 128 columns, padding included, and not by the picture's
    // 100.
    EXPECT_FLOAT_EQ(u, 35.f / 128.f);
    EXPECT_FLOAT_EQ(v, 34.f / 64.f);
    set.GetPatternRect(7, u, v, us, vs); // 6 frames: 7 -> 1
    EXPECT_FLOAT_EQ(u, 35.f / 128.f);
    EXPECT_EQ(v, 0.f);
}

TEST_F(TextureSet, ClearFreesEverySlot) {
    set.AddTexture2("a", "", true);
    set.AddTexture2("b", "", true);
    // One slot owns pixel data and the other has none; Clear has to cope with both.
    set.Items[1].Data.reset(new uint8_t[4]);
    set.Clear();
    EXPECT_EQ(set.Count, 0);
    EXPECT_EQ(set.Capacity, 0);
}
