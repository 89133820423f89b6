// The shared PNG writer: what it refuses, and the messages it gives for it. (Written pictures
// read back through the engine's loaders throughout the image loader tests.)
#include "tests/graph/ImageFixtures.h"

#include <filesystem>

#include <gtest/gtest.h>

TEST(PNGWriter, RefusesWhatMakesNoPictureAndWritesNothing) {
    const std::string dir = ScratchDir();
    const std::vector<uint8_t> rgb(4 * 3 * 3, 7);
    struct TCase {
        const char* What;
        std::string Path;
        int Width, Height, Channels;
        const char* Error; // before the path
    };
    const TCase cases[] = {
        {"no such folder", dir + "none/a.png", 4, 3, 3, "cannot write "},
        {"no channels", dir + "c0.png", 4, 3, 0, "PNG error writing "},
        {"five channels", dir + "c5.png", 4, 3, 5, "PNG error writing "},
        {"no width", dir + "w0.png", 0, 3, 3, "PNG error writing "},
        {"no height", dir + "h0.png", 4, 0, 3, "PNG error writing "},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        std::string error;
        EXPECT_FALSE(WritePNG(c.Path, c.Width, c.Height, c.Channels, rgb.data(), &error));
        EXPECT_EQ(error, c.Error + c.Path);
        EXPECT_FALSE(WritePNG(c.Path, c.Width, c.Height, c.Channels, rgb));
        EXPECT_FALSE(std::filesystem::exists(c.Path));
    }
    // A buffer that holds less than the picture is refused before anything is read from it.
    EXPECT_FALSE(WritePNG(dir + "short.png", 4, 4, 3, rgb));
    EXPECT_FALSE(std::filesystem::exists(dir + "short.png"));
    EXPECT_TRUE(WritePNG(dir + "fits.png", 4, 3, 3, rgb));
}
