// The audio engine and its sounds: version and device failures, loading by kind, channel
// rotation of samples, fades, and what the engine frees.
#include "engine/audio/qxBass.h"

#include "tests/audio/AudioTestFixture.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

// The tests build sound files in the scratch folder, load them through a TBassEngine and check the
// handles through the Aud functions. Because the base fixture turns on manual mixing, sound
// positions move only when a test calls Render, so they can be compared with exact frame counts
// instead of times. The disk device test is the exception: it switches manual mixing off and waits
// in real time.
class BassEngineTest : public AudioTest {
  protected:
    // VersionOK outlives a single test. The forced version is cleared and the check run again, or
    // an engine in a later test would still be refused.
    void TearDown() override {
        AudSetVersionForTesting(0);
        CheckBassVersion();
        AudioTest::TearDown();
    }
};

TEST_F(BassEngineTest, OpensTheDeviceAndPlaysModuleMusic) {
    TBassEngine engine(nullptr, 44100);
    ASSERT_FALSE(engine.HasError()) << LastErrorText();
    EXPECT_NE(engine.Listener, nullptr);
    Write("tune.mod", soundfiles::ModBytes());
    TBassSound* music = engine.AddSound("music", (Dir / "tune.mod").generic_string(), 1);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(engine.SoundCount, 1);
    EXPECT_EQ(engine.Sounds[0].get(), music);
    EXPECT_EQ(music->Name, "music");
    EXPECT_EQ(music->Index, 0);
    EXPECT_TRUE(music->Loaded);
    EXPECT_EQ(music->Kind, TBassSound::KindMusic);
    // Music has one channel, and its handle serves as that channel.
    EXPECT_EQ(music->Channel(), music->Handle);
    EXPECT_FALSE(music->Playing);
    ASSERT_TRUE(music->Play());
    EXPECT_TRUE(music->Playing);
    // Half a second of the mix at 44100 Hz; the threshold only shows that something is audible.
    EXPECT_GT(Peak(Render(22050)), 0.05f);
    // Playing again carries on; it does not restart the tune.
    ASSERT_TRUE(music->Play());
    Render(100);
    // 22050 + 100 frames: the second Play left the position alone. A restart would give 100.
    EXPECT_EQ(AudChannelGetPosition(music->Channel()), 22150);
    EXPECT_TRUE(LastErrorText().empty());
}

// Play moves on to the next channel before starting it, so the first shot sounds on channel 1, not
// 0. Overlapping shots keep sounding until the rotation comes round to their channel again.
TEST_F(BassEngineTest, ThreeChannelSampleRotatesAndRestarts) {
    TBassEngine engine(nullptr, 44100);
    ASSERT_FALSE(engine.HasError());
    const std::string wav = Write("laser.wav", soundfiles::WavBytes(44100, 1, 44100));
    TBassSound* laser = engine.AddSound("laser", wav, 3);
    ASSERT_TRUE(laser->Loaded);
    ASSERT_EQ(laser->Kind, TBassSound::KindSample);
    ASSERT_EQ(laser->ChannelCount, 3);
    ASSERT_EQ(laser->Channels.size(), 3u);
    // A copy of the handles, to compare with what Channel() returns as the rotation moves.
    const std::vector<uint32_t> ch = laser->Channels;
    EXPECT_NE(ch[0], ch[1]);
    EXPECT_NE(ch[1], ch[2]);
    EXPECT_NE(ch[0], 0u);

    // With three channels, starting from 0: 1, 2, back to 0, then 1 again.
    const int expected[] = {1, 2, 0, 1};
    for (int step = 0; step < 4; ++step) {
        ASSERT_TRUE(laser->Play());
        EXPECT_EQ(laser->CurrentChannel, expected[step]);
        EXPECT_EQ(laser->Channel(), ch[static_cast<size_t>(expected[step])]);
        // Read before anything is rendered, so 0 on the fourth play means channel 1 went back from
        // the 3000 frames it had reached.
        EXPECT_EQ(AudChannelGetPosition(laser->Channel()), 0) << "restarted at step " << step;
        EXPECT_TRUE(AudChannelIsActive(laser->Channel()));
        Render(1000);
    }
    // Channel 1 was restarted on the fourth play while 2 and 0 kept sounding.
    EXPECT_EQ(AudChannelGetPosition(ch[1]), 1000);
    // Channel 2 began at the second play and got three renders of 1000 frames; channel 0 began at
    // the third and got two.
    EXPECT_EQ(AudChannelGetPosition(ch[2]), 3000);
    EXPECT_EQ(AudChannelGetPosition(ch[0]), 2000);
}

TEST_F(BassEngineTest, OneChannelSampleAlwaysUsesChannelZero) {
    TBassEngine engine(nullptr, 44100);
    TBassSound* click = engine.AddSound("click", Write("click.wav", soundfiles::WavBytes(44100, 2, 4410)), 1);
    ASSERT_TRUE(click->Loaded);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(click->Play());
        EXPECT_EQ(click->CurrentChannel, 0);
        Render(500);
    }
    // Three plays with 500 frames after each: 500 rather than 1500 shows that a sample restarts on
    // its only channel, unlike music, which carries on.
    EXPECT_EQ(AudChannelGetPosition(click->Channel()), 500);
}

TEST_F(BassEngineTest, FadeToSilenceOverFiftyMilliseconds) {
    TBassEngine engine(nullptr, 44100);
    TBassSound* music = engine.AddSound("music", Write("tune.mod", soundfiles::ModBytes()), 1);
    ASSERT_TRUE(music->Play());
    // A tenth of a second at full volume first, so the fade begins on a tune that is already
    // sounding.
    Render(4410);
    music->SlideVolume(50, 0.0f);
    const auto fade = Render(2205); // 50 ms at 44100 Hz
    // Peak takes indices into interleaved stereo, hence the factor 2: this is the first 500 frames
    // of the fade, and the next line compares them with those from frame 2000 to the end at 2205.
    EXPECT_GT(Peak(fade, 0, 2 * 500), 0.02f) << "the fade is gradual, not a cut";
    EXPECT_LT(Peak(fade, 2 * 2000), Peak(fade, 0, 2 * 500));
    EXPECT_EQ(AudChannelGetVolume(music->Channel()), 0.0f);
    EXPECT_EQ(Peak(Render(22050)), 0.0f);
    EXPECT_TRUE(AudChannelIsActive(music->Channel())) << "a faded tune keeps playing, silently";
}

// Two plays leave both channels sounding, 1 and then 0. If the slide reached only the current
// channel, the other would still be heard at the end.
TEST_F(BassEngineTest, SlideCoversEverySampleChannel) {
    TBassEngine engine(nullptr, 44100);
    TBassSound* s = engine.AddSound("zap", Write("zap.wav", soundfiles::WavBytes(44100, 1, 44100)), 2);
    s->Play();
    s->Play();
    s->SlideVolume(10, 0.0f);
    // 441 frames are exactly the 10 ms of the slide at 44100 Hz.
    Render(441);
    EXPECT_EQ(AudChannelGetVolume(s->Channels[0]), 0.0f);
    EXPECT_EQ(AudChannelGetVolume(s->Channels[1]), 0.0f);
    EXPECT_EQ(Peak(Render(1000)), 0.0f);
}

// A missing file does not make AddSound return null: the sound is registered but unloaded, the
// error names the path as it was passed in, and Play just returns false.
TEST_F(BassEngineTest, MissingFileRecordsErrorAndDoesNotPlay) {
    TBassEngine engine(nullptr, 44100);
    const std::string missing = (Dir / "nothere.s3m").generic_string();
    TBassSound* s = engine.AddSound("music", missing, 1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(engine.SoundCount, 1);
    EXPECT_EQ(LastErrorText(), "[BassSound] File \"" + missing + "\" not found.");
    EXPECT_FALSE(s->Loaded);
    EXPECT_FALSE(s->Play());
    EXPECT_FALSE(s->Playing);
    // A folder is not a sound file either.
    ResetErrorForTesting();
    // Load can be called again on a sound whose first load failed.
    s->Load(Dir.generic_string());
    EXPECT_EQ(LastErrorText(), "[BassSound] File \"" + Dir.generic_string() + "\" not found.");
}

TEST_F(BassEngineTest, EmptyFileNameMakesAnEmptySound) {
    TBassEngine engine(nullptr, 44100);
    TBassSound* s = engine.AddSound("nothing", "", 4);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Name, "nothing");
    EXPECT_EQ(engine.SoundCount, 1);
    EXPECT_FALSE(s->Loaded);
    // With nothing loaded, the requested channel count stays and each slot holds the handle 0, so
    // Channel() returns 0 as well.
    EXPECT_EQ(s->ChannelCount, 4);
    EXPECT_EQ(s->Channels, std::vector<uint32_t>(4, 0));
    EXPECT_FALSE(s->Play());
    EXPECT_EQ(s->Channel(), 0u);
    EXPECT_TRUE(LastErrorText().empty());
}

// Only the last extension counts: voice.aif.wav is a sample, while song.mod.bak is a stream
// although it contains .mod.
TEST_F(BassEngineTest, KindFollowsTheExtensionInAnyCase) {
    TBassEngine engine(nullptr, 44100);
    const auto mod = soundfiles::ModBytes();
    const auto wav = soundfiles::WavBytes(44100, 1, 4410);
    struct Case {
        const char* name;
        const std::vector<char>* bytes;
        int32_t kind;
        int32_t channels;
    };
    // The library recognises module and WAV data by content, so the extension alone decides.
    const Case cases[] = {
        {"song.S3M", &mod, TBassSound::KindMusic, 1},       {"song.Mod", &mod, TBassSound::KindMusic, 1},
        {"song.xm", &mod, TBassSound::KindMusic, 1},        {"song.IT", &mod, TBassSound::KindMusic, 1},
        {"song.mtm", &mod, TBassSound::KindMusic, 1},       {"shot.WAV", &wav, TBassSound::KindSample, 3},
        {"voice.aif.wav", &wav, TBassSound::KindSample, 3}, {"voice.flac", &wav, TBassSound::KindStream, 1},
        {"voice", &wav, TBassSound::KindStream, 1},         {"song.mod.bak", &wav, TBassSound::KindStream, 1},
    };
    for (const Case& c : cases) {
        // Three channels are requested for each file, but only samples get them; music and streams
        // come out with one.
        TBassSound* s = engine.AddSound(c.name, Write(c.name, *c.bytes), 3);
        EXPECT_TRUE(s->Loaded) << c.name;
        EXPECT_EQ(s->Kind, c.kind) << c.name;
        EXPECT_EQ(s->ChannelCount, c.channels) << c.name;
        EXPECT_EQ(s->Channels.size(), static_cast<size_t>(c.channels)) << c.name;
        EXPECT_TRUE(s->Play()) << c.name;
    }
    EXPECT_TRUE(LastErrorText().empty()) << LastErrorText();
}

TEST_F(BassEngineTest, BackslashPathsOpen) {
    TBassEngine engine(nullptr, 44100);
    std::filesystem::create_directories(Dir / "sounds");
    Write("sounds/vorlune.s3m", soundfiles::ModBytes());
    // The file was written with forward slashes and is opened with backslashes. Where a backslash
    // is an ordinary character in file names, this works only if the path is converted first.
    TBassSound* music = engine.AddSound("music", Dir.generic_string() + "\\sounds\\vorlune.s3m", 1);
    EXPECT_TRUE(music->Loaded) << LastErrorText();
}

// A damaged file must not stop the game: the sound stays empty and nothing is recorded.
TEST_F(BassEngineTest, RefusedFilesLeaveTheSoundEmptyWithoutError) {
    TBassEngine engine(nullptr, 44100);
    std::vector<char> cutModule = soundfiles::ModBytes();
    cutModule.resize(600);
    const std::pair<const char*, std::vector<char>> files[] = {
        {"broken.s3m", std::vector<char>(3000, '\x5a')},
        {"cut.mod", cutModule},
        {"empty.xm", {}},
        {"notes.ogg", std::vector<char>(200, 'n')},
        {"bad.wav", std::vector<char>(200, 'w')},
    };
    // These files exist, so the "not found" error does not apply; it is their contents that fail
    // to load. Each kind of sound is tried: modules, a stream and a sample.
    for (const auto& [name, bytes] : files) {
        TBassSound* s = engine.AddSound(name, Write(name, bytes), 2);
        EXPECT_FALSE(s->Loaded) << name;
        EXPECT_EQ(s->Handle, 0u) << name;
        EXPECT_FALSE(s->Play()) << name;
        EXPECT_FALSE(s->Playing) << name;
    }
    EXPECT_TRUE(LastErrorText().empty()) << LastErrorText();
    // Refused sounds are registered all the same, one for each file.
    EXPECT_EQ(engine.SoundCount, 5);
}

TEST_F(BassEngineTest, ReloadReleasesTheOldHandle) {
    TBassEngine engine(nullptr, 44100);
    TBassSound* s = engine.AddSound("fx", Write("a.wav", soundfiles::WavBytes(44100, 1, 4410)), 2);
    // Load replaces both the handle and the channel list, so the old values are copied to be
    // probed afterwards.
    const uint32_t oldSample = s->Handle;
    const std::vector<uint32_t> oldChannels = s->Channels;
    // The first play of a two-channel sample uses channel 1, so the reload happens while
    // oldChannels[1] is sounding.
    ASSERT_TRUE(s->Play());
    s->Load(Write("b.mod", soundfiles::ModBytes()));
    EXPECT_TRUE(s->Loaded);
    EXPECT_FALSE(s->Playing);
    EXPECT_EQ(s->Kind, TBassSound::KindMusic);
    // The two channels asked for in AddSound do not survive the change of kind: music has one.
    EXPECT_EQ(s->ChannelCount, 1);
    EXPECT_EQ(AudChannelGetPosition(oldChannels[1]), -1) << "the sample's channels are gone";
    // Freeing the old sample a second time fails, which shows that Load had already released it.
    EXPECT_FALSE(AudSampleFree(oldSample));
    s->Unload();
    EXPECT_FALSE(s->Loaded);
    EXPECT_EQ(s->Channels.size(), 1u) << "Unload leaves the channel list";
    // The handle left in the list is dead: a position of -1 means there is no such channel.
    EXPECT_EQ(AudChannelGetPosition(s->Channels[0]), -1);
    EXPECT_FALSE(s->Play());
}

TEST_F(BassEngineTest, ClearSoundsAndDestructionFreeEverything) {
    // Declared outside the block so that the handle can be probed after the engine's destructor
    // has run.
    uint32_t music = 0;
    {
        TBassEngine engine(nullptr, 44100);
        engine.AddSound("a", Write("a.mod", soundfiles::ModBytes()), 1);
        engine.AddSound("b", Write("b.wav", soundfiles::WavBytes(44100, 1, 441)), 2);
        engine.ClearSounds();
        EXPECT_EQ(engine.SoundCount, 0);
        EXPECT_TRUE(engine.Sounds.empty());
        music = engine.AddSound("music", (Dir / "a.mod").generic_string(), 1)->Handle;
        // Indices start again at 0 once the list has been cleared.
        EXPECT_EQ(engine.Sounds[0]->Index, 0);
        EXPECT_NE(AudChannelGetPosition(music), -1);
    }
    EXPECT_EQ(AudChannelGetPosition(music), -1);
    EXPECT_EQ(AudGetFrequency(), 0u) << "the library was released";
    TBassEngine again(nullptr, 44100);
    EXPECT_FALSE(again.HasError()) << "the device opens again after an engine is gone";
}

// Only the upper 16 bits decide: 0x0204FFFF still has 0x0204 there and passes, while 0x02050000
// has 0x0205 and is refused.
TEST_F(BassEngineTest, LibraryVersionMustBeTwoFour) {
    struct Case {
        uint32_t version;
        bool ok;
    };
    const Case cases[] = {{0x02040000, true},
                          {0x0204FFFF, true},
                          {0x02030000, false},
                          {0x03040000, false},
                          {0x02050000, false}};
    for (const Case& c : cases) {
        AudSetVersionForTesting(c.version);
        // VersionOK is a stored result, so the check has to run again after each change of
        // version.
        CheckBassVersion();
        EXPECT_EQ(VersionOK, c.ok) << std::hex << c.version;
    }
}

// With the wrong version AddSound returns null and registers nothing. That differs from a device
// that fails to open, where sounds are still made.
TEST_F(BassEngineTest, WrongVersionOpensNothingAndAddsNoSound) {
    AudSetVersionForTesting(0x02030000);
    CheckBassVersion();
    ASSERT_FALSE(VersionOK);
    {
        TBassEngine engine(nullptr, 44100);
        EXPECT_EQ(LastErrorText(), "Wrong BASS dll version!");
        EXPECT_TRUE(engine.HasError());
        EXPECT_EQ(engine.Listener, nullptr);
        EXPECT_EQ(AudGetFrequency(), 0u) << "the library is not initialised";
        EXPECT_EQ(engine.AddSound("music", Write("tune.mod", soundfiles::ModBytes()), 1), nullptr);
        EXPECT_EQ(engine.SoundCount, 0);
        EXPECT_TRUE(engine.Sounds.empty());
    }
    // Neither the refused AddSound nor the engine's destructor changed the recorded error.
    EXPECT_EQ(LastErrorText(), "Wrong BASS dll version!");
}

TEST_F(BassEngineTest, DeviceThatNeverOpened) {
    // Set before the engine is constructed, because that is when the device is opened.
    SetEnv("SDL_AUDIODRIVER", "no-such-driver");
    {
        TBassEngine engine(nullptr, 44100);
        EXPECT_EQ(LastErrorText(), "Error initializing BASS audio!");
        EXPECT_TRUE(engine.HasError());
        EXPECT_EQ(engine.Listener, nullptr);
        // Sounds are still made and registered; with no device they hold nothing.
        TBassSound* music = engine.AddSound("music", Write("tune.mod", soundfiles::ModBytes()), 1);
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(engine.SoundCount, 1);
        EXPECT_FALSE(music->Loaded);
        EXPECT_FALSE(music->Play());
        // Sliding a sound that holds no channels must do nothing, and record nothing either, as
        // the check after the block shows.
        music->SlideVolume(50, 0.0f);
    }
    EXPECT_EQ(LastErrorText(), "Error initializing BASS audio!");
    SetEnv("SDL_AUDIODRIVER", "dummy");
    TBassEngine later(nullptr, 44100);
    EXPECT_FALSE(later.HasError()) << "the failed engine left the library closed";
}

// End to end through a real SDL device: the disk driver writes what the device plays.
TEST_F(BassEngineTest, DiskDeviceCapturesTheMusic) {
    // Here the device has to pull the mix itself; with manual mixing on it would play silence and
    // the capture would hold no tune.
    AudSetManualMixForTesting(false);
    const std::string capture = (Dir / "capture.raw").generic_string();
    // SetUp selects the dummy driver again before each test, so this choice does not reach the
    // next one.
    SetEnv("SDL_AUDIODRIVER", "disk");
    SetEnv("SDL_DISKAUDIOFILE", capture.c_str());
    {
        TBassEngine engine(nullptr, 44100);
        ASSERT_FALSE(engine.HasError()) << LastErrorText();
        TBassSound* music = engine.AddSound("music", Write("tune.mod", soundfiles::ModBytes()), 1);
        ASSERT_TRUE(music->Play());
        // Real time, as the device sets the pace. The check below asks for only 0.1 s of this,
        // which leaves room for a slow start.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        music->SlideVolume(50, 0.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Read only after the block has destroyed the engine, so the device is closed and no longer
    // writing to the file.
    std::ifstream f(capture, std::ios::binary);
    const std::vector<char> raw((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The division rounds down, so an incomplete float at the end of the capture is dropped.
    std::vector<float> pcm(raw.size() / sizeof(float));
    std::memcpy(pcm.data(), raw.data(), pcm.size() * sizeof(float));
    // 4410 stereo frames are 8820 floats, 0.1 s at 44100 Hz.
    ASSERT_GT(pcm.size(), 2u * 4410) << "at least 0.1 s captured";
    EXPECT_GT(Peak(pcm), 0.05f);
}

} // namespace
