// The audio library on its own: device life cycle, the mixer's output for each kind of
// channel, sample channel allocation and volume slides.
#include "tests/audio/AudioTestFixture.h"

#include <SDL.h>
#include <sndfile.h>

using AudioLibTest = AudioTest;

namespace {
constexpr uint32_t kRate = 44100;

// True when libsndfile was built with the major format (FLAC needs its external codecs).
bool LibraryHasFormat(int major) {
    int count = 0;
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof count);
    for (int i = 0; i < count; ++i) {
        SF_FORMAT_INFO format{};
        format.format = i;
        sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &format, sizeof format);
        if ((format.format & SF_FORMAT_TYPEMASK) == major) return true;
    }
    return false;
}
} // namespace

TEST_F(AudioLibTest, InitFreeLifeCycle) {
    const std::string mod = Write("tune.mod", soundfiles::ModBytes());
    EXPECT_EQ(AudMusicLoad(false, mod.c_str(), 0, 0, 0, 0), 0u) << "loads need an initialised library";
    EXPECT_FALSE(AudFree());
    ASSERT_TRUE(AudInit(-1, kRate, 0, nullptr, nullptr));
    EXPECT_FALSE(AudInit(-1, kRate, 0, nullptr, nullptr)) << "already initialised";
    EXPECT_EQ(AudGetFrequency(), kRate);
    const TAudHandle music = AudMusicLoad(false, mod.c_str(), 0, 0, 0, 0);
    ASSERT_NE(music, 0u);
    EXPECT_TRUE(AudFree());
    EXPECT_EQ(AudChannelGetPosition(music), -1) << "freeing the library frees its music";
    EXPECT_FALSE(AudChannelPlay(music, false));
    EXPECT_TRUE(AudInit(-1, kRate, 0, nullptr, nullptr)) << "opens again after a free";
}

// Which sound devices exist is the test's choice: with SDL_AUDIODRIVER unset the library
// tries the drivers the test names, so "no sound device" is the same on every machine.
TEST_F(AudioLibTest, WithoutASoundDeviceTheMixPlaysSilentlyUnlessADriverWasAsked) {
    const std::string unwritable = (Dir / "no-such-folder" / "out.raw").generic_string();
    const std::string capture = (Dir / "capture.raw").generic_string();
    const std::string line = "Velmora: no sound device; playing without sound.\n";
    struct TCase {
        const char* Name;
        const char* Asked; // SDL_AUDIODRIVER, null for unset
        const char* Tried; // the drivers tried when none is asked for
        const std::string& DiskFile;
        bool Opens, Silent;
    };
    const TCase cases[] = {
        {"no driver starts", nullptr, "no-such-driver", unwritable, true, true},
        {"no device opens", nullptr, "no-such-driver,disk", unwritable, true, true},
        {"a device opens", nullptr, "disk", capture, true, false},
        {"the driver asked for is missing", "no-such-driver", "disk", capture, false, false},
        {"the device asked for does not open", "disk", "disk", unwritable, false, false},
    };
    const std::string mod = Write("tune.mod", soundfiles::ModBytes());
    AudSetManualMixForTesting(false);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Asked)
            SetEnv("SDL_AUDIODRIVER", c.Asked);
        else
            UnsetEnv("SDL_AUDIODRIVER");
        SetEnv("SDL_DISKAUDIOFILE", c.DiskFile.c_str());
        AudSetOutputDriversForTesting(c.Tried);
        testing::internal::CaptureStderr();
        const bool opened = AudInit(-1, kRate, 0, nullptr, nullptr);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(opened, c.Opens);
        if (c.Silent) {
            // One line, and nothing of what the failed drivers said.
            EXPECT_EQ(err, line);
            // The silent output pulls the mix as a device would: music plays on.
            const TAudHandle music = AudMusicLoad(false, mod.c_str(), 0, 0, 0, 0);
            ASSERT_TRUE(AudChannelPlay(music, false));
            for (int i = 0; i < 1000 && AudChannelGetPosition(music) == 0; ++i)
                SDL_Delay(10);
            EXPECT_GT(AudChannelGetPosition(music), 0);
        } else {
            EXPECT_EQ(err.find(line), std::string::npos) << err;
        }
        EXPECT_EQ(AudFree(), c.Opens);
    }
    AudSetOutputDriversForTesting(nullptr);
    UnsetEnv("SDL_DISKAUDIOFILE");
    SetEnv("SDL_AUDIODRIVER", "dummy");
}

// A device opens but the thread that keeps it cannot start (memory short at start-up): no
// sound, one line, and the library runs on as without a device, so the game plays.
TEST_F(AudioLibTest, WithoutItsKeeperThreadTheLibraryRunsWithoutSound) {
    const std::string mod = Write("tune.mod", soundfiles::ModBytes());
    AudSetManualMixForTesting(false);
    AudSetKeeperFailsForTesting(true);
    testing::internal::CaptureStderr();
    const bool opened = AudInit(-1, kRate, 0, nullptr, nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    AudSetKeeperFailsForTesting(false);
    ASSERT_TRUE(opened);
    EXPECT_EQ(err,
              "Velmora: the sound cannot start (Resource temporarily unavailable); playing without sound.\n");
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the device is closed again";
    const TAudHandle music = AudMusicLoad(false, mod.c_str(), 0, 0, 0, 0);
    ASSERT_NE(music, 0u);
    EXPECT_TRUE(AudChannelPlay(music, false));
    EXPECT_TRUE(AudFree());
    // The next start has its keeper and says nothing.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(AudInit(-1, kRate, 0, nullptr, nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_TRUE(AudFree());
}

TEST_F(AudioLibTest, ModuleMusicIsAudibleOnlyOncePlaying) {
    ASSERT_TRUE(AudInit(0, kRate, 0, nullptr, nullptr));
    const std::string mod = Write("tune.mod", soundfiles::ModBytes());
    const TAudHandle music = AudMusicLoad(false, mod.c_str(), 0, 0, AUD_MUSIC_RAMP | AUD_MUSIC_PRESCAN, 0);
    ASSERT_NE(music, 0u);
    EXPECT_EQ(Peak(Render(4410)), 0.0f);
    EXPECT_FALSE(AudChannelIsActive(music));
    ASSERT_TRUE(AudChannelPlay(music, false));
    const auto out = Render(22050);
    EXPECT_GT(Peak(out), 0.05f);
    EXPECT_LE(Peak(out), 1.0f);
    EXPECT_EQ(AudChannelGetPosition(music), 22050);
    EXPECT_TRUE(AudChannelIsActive(music));
    EXPECT_TRUE(AudMusicFree(music));
    EXPECT_FALSE(AudMusicFree(music));
}

TEST_F(AudioLibTest, MusicFollowsAJumpBackUnlessToldToStop) {
    ASSERT_TRUE(AudInit(0, 44100, 0, nullptr, nullptr));
    const std::vector<char> looping = soundfiles::ModBytes(true);
    const TAudHandle plays = AudMusicLoad(true, looping.data(), 0, static_cast<uint32_t>(looping.size()),
                                          AUD_MUSIC_RAMP | AUD_MUSIC_PRESCAN, 0);
    const TAudHandle stops = AudMusicLoad(true, looping.data(), 0, static_cast<uint32_t>(looping.size()),
                                          AUD_MUSIC_RAMP | AUD_MUSIC_PRESCAN | AUD_MUSIC_STOPBACK, 0);
    ASSERT_NE(plays, 0u);
    ASSERT_NE(stops, 0u);
    AudChannelPlay(plays, true);
    AudChannelPlay(stops, true);
    // The piece lasts about 7.7 s: render 10 s.
    std::vector<float> out(4410 * 2);
    for (int i = 0; i < 100; ++i)
        AudRenderMix(out.data(), 4410);
    EXPECT_TRUE(AudChannelIsActive(plays));
    EXPECT_FALSE(AudChannelIsActive(stops));
    AudFree();
}

TEST_F(AudioLibTest, MusicFromMemoryAtOffset) {
    ASSERT_TRUE(AudInit(0, kRate, 0, nullptr, nullptr));
    std::vector<char> block(100, 'x');
    const auto mod = soundfiles::ModBytes();
    block.insert(block.end(), mod.begin(), mod.end());
    EXPECT_EQ(AudMusicLoad(true, block.data(), 0, static_cast<uint32_t>(block.size()), 0, 0), 0u);
    const TAudHandle music = AudMusicLoad(true, block.data(), 100, static_cast<uint32_t>(mod.size()), 0, 0);
    ASSERT_NE(music, 0u);
    ASSERT_TRUE(AudChannelPlay(music, false));
    EXPECT_GT(Peak(Render(8820)), 0.05f);
}

TEST_F(AudioLibTest, SampleChannelsPlayOnTheirOwnAndEnd) {
    ASSERT_TRUE(AudInit(0, kRate, 0, nullptr, nullptr));
    // 0.1 s at 22050 Hz mono: 4410 frames once converted to the mixer's rate.
    const std::string wav = Write("hit.wav", soundfiles::WavBytes(22050, 1, 2205));
    const TAudHandle sample = AudSampleLoad(false, wav.c_str(), 0, 0, 2, AUD_SAMPLE_OVER_POS);
    ASSERT_NE(sample, 0u);
    const TAudHandle a = AudSampleGetChannel(sample, true);
    const TAudHandle b = AudSampleGetChannel(sample, true);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(AudSampleGetChannel(sample, true), 0u) << "only-new with every channel taken";
    ASSERT_TRUE(AudChannelPlay(a, true));
    Render(1000);
    ASSERT_TRUE(AudChannelPlay(b, true));
    Render(500);
    EXPECT_EQ(AudChannelGetPosition(a), 1500);
    EXPECT_EQ(AudChannelGetPosition(b), 500);
    // Without only-new, the sample takes over the channel that has played longest, rewound.
    EXPECT_EQ(AudSampleGetChannel(sample, false), a);
    EXPECT_EQ(AudChannelGetPosition(a), 0);
    EXPECT_FALSE(AudChannelIsActive(a));

    const auto tail = Render(8000);
    EXPECT_GT(Peak(tail, 0, 2 * 3000), 0.2f);
    EXPECT_FALSE(AudChannelIsActive(b)) << "a sample channel stops at the sample's end";
    EXPECT_NEAR(static_cast<double>(AudChannelGetPosition(b)), 4410.0, 8.0);
    EXPECT_EQ(Peak(tail, 2 * 4500), 0.0f);
    // A channel that has ended plays again from the start even without restart.
    ASSERT_TRUE(AudChannelPlay(b, false));
    EXPECT_GT(Peak(Render(1000)), 0.2f);

    EXPECT_TRUE(AudSampleFree(sample));
    EXPECT_EQ(AudChannelGetPosition(b), -1) << "freeing a sample frees its channels";
    EXPECT_FALSE(AudMusicFree(a));
}

TEST_F(AudioLibTest, SampleLoadRejectsBadChannelCountsAndData) {
    ASSERT_TRUE(AudInit(0, kRate, 0, nullptr, nullptr));
    const std::string wav = Write("hit.wav", soundfiles::WavBytes(kRate, 2, 100));
    EXPECT_EQ(AudSampleLoad(false, wav.c_str(), 0, 0, 0, 0), 0u);
    EXPECT_EQ(AudSampleLoad(false, wav.c_str(), 0, 0, 65536, 0), 0u);
    const std::string junk = WriteText("junk.wav", "RIFF but not really a wave file");
    EXPECT_EQ(AudSampleLoad(false, junk.c_str(), 0, 0, 1, 0), 0u);
    EXPECT_EQ(AudSampleLoad(false, (Dir / "absent.wav").c_str(), 0, 0, 1, 0), 0u);
    // A WAV cut short after its header still loads what is there.
    const auto full = soundfiles::WavBytes(kRate, 1, 1000);
    const std::vector<char> cut(full.begin(), full.begin() + 44 + 1000); // header and 500 frames
    const std::string shortWav = Write("short.wav", cut);
    EXPECT_NE(AudSampleLoad(false, shortWav.c_str(), 0, 0, 1, 0), 0u);
}

TEST_F(AudioLibTest, DeclaredRatesAndLengthsAreChecked) {
    ASSERT_TRUE(AudInit(0, kRate, 0, nullptr, nullptr));
    // Rates no recording has are refused, as samples and as streams; the highest and lowest
    // real ones play.
    struct {
        int rate;
        bool loads;
    } rates[] = {{8000000, false}, {384001, false}, {384000, true}, {8000, true},
                 {1000, true},     {999, false},    {1, false}};
    for (const auto& c : rates) {
        const std::string wav = Write("rate.wav", soundfiles::WavBytes(c.rate, 1, 2000));
        const TAudHandle sample = AudSampleLoad(false, wav.c_str(), 0, 0, 1, 0);
        const TAudHandle stream = AudStreamCreateFile(false, wav.c_str(), 0, 0, 0);
        EXPECT_EQ(sample != 0, c.loads) << c.rate;
        EXPECT_EQ(stream != 0, c.loads) << c.rate;
        if (sample) AudSampleFree(sample);
        if (stream) AudStreamFree(stream);
    }
    // A data chunk claiming 4 GB in a file of 1000 data bytes plays the 500 frames it has.
    auto wav = soundfiles::WavBytes(kRate, 1, 500);
    for (int i = 0; i < 4; ++i)
        wav[40 + i] = static_cast<char>(i == 3 ? 0xF0 : 0);
    const std::string path = Write("overlong.wav", wav);
    const TAudHandle sample = AudSampleLoad(false, path.c_str(), 0, 0, 1, 0);
    ASSERT_NE(sample, 0u);
    const TAudHandle channel = AudSampleGetChannel(sample, false);
    ASSERT_TRUE(AudChannelPlay(channel, false));
    const auto out = Render(2000);
    EXPECT_GT(Peak(out, 0, 2 * 400), 0.2f);
    EXPECT_EQ(Peak(out, 2 * 600), 0.0f);
    EXPECT_TRUE(AudSampleFree(sample));
    // The same without its RIFF header, which SDL reads too.
    const std::string headless = Write("headless.wav", std::vector<char>(wav.begin() + 8, wav.end()));
    const TAudHandle bare = AudSampleLoad(false, headless.c_str(), 0, 0, 1, 0);
    ASSERT_NE(bare, 0u);
    EXPECT_TRUE(AudSampleFree(bare));
    // An empty data chunk is a sample of no frames: it plays nothing and ends at once.
    const std::string empty = Write("empty.wav", soundfiles::WavBytes(kRate, 1, 0));
    const TAudHandle silent = AudSampleLoad(false, empty.c_str(), 0, 0, 1, 0);
    ASSERT_NE(silent, 0u);
    const TAudHandle quiet = AudSampleGetChannel(silent, false);
    ASSERT_TRUE(AudChannelPlay(quiet, false));
    EXPECT_EQ(Peak(Render(500)), 0.0f);
    EXPECT_FALSE(AudChannelIsActive(quiet));
    EXPECT_TRUE(AudSampleFree(silent));
    // A format chunk running past the end of the file is damage, not a short file.
    for (int i = 0; i < 4; ++i)
        wav[16 + i] = static_cast<char>(i == 3 ? 0xC0 : 0);
    const std::string broken = Write("broken.wav", wav);
    EXPECT_EQ(AudSampleLoad(false, broken.c_str(), 0, 0, 1, 0), 0u);
}

TEST_F(AudioLibTest, StreamIsResampledAndEnds) {
    ASSERT_TRUE(AudInit(0, kRate, 0, nullptr, nullptr));
    // 0.2 s of a 22050 Hz mono FLAC file: about 8820 frames at the mixer's rate. (A WAV file where
    // the library reads no FLAC: the Windows build's libsndfile has its built-in formats only.)
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 1;
    const bool flac = LibraryHasFormat(SF_FORMAT_FLAC);
    info.format = (flac ? SF_FORMAT_FLAC : SF_FORMAT_WAV) | SF_FORMAT_PCM_16;
    const std::string path = (Dir / (flac ? "ambient.flac" : "ambient.wav")).generic_string();
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    std::vector<float> tone(4410);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f *
                  static_cast<float>(std::sin(2 * std::numbers::pi * 330.0 * static_cast<double>(i) / 22050));
    sf_writef_float(f, tone.data(), static_cast<sf_count_t>(tone.size()));
    sf_close(f);

    const TAudHandle stream = AudStreamCreateFile(false, path.c_str(), 0, 0, 0);
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(AudChannelPlay(stream, false));
    const auto out = Render(12000);
    EXPECT_GT(Peak(out, 0, 2 * 8000), 0.3f);
    EXPECT_EQ(Peak(out, 2 * 9000), 0.0f);
    EXPECT_FALSE(AudChannelIsActive(stream));
    EXPECT_NEAR(static_cast<double>(AudChannelGetPosition(stream)), 8820.0, 64.0);
    EXPECT_TRUE(AudStreamFree(stream));

    const std::string text = WriteText("notes.ogg", "not a sound file at all\n");
    EXPECT_EQ(AudStreamCreateFile(false, text.c_str(), 0, 0, 0), 0u);
}

TEST_F(AudioLibTest, VolumeSlideIsLinearAndHolds) {
    ASSERT_TRUE(AudInit(0, kRate, 0, nullptr, nullptr));
    const std::string wav = Write("long.wav", soundfiles::WavBytes(kRate, 1, kRate));
    const TAudHandle sample = AudSampleLoad(false, wav.c_str(), 0, 0, 2, 0);
    const TAudHandle a = AudSampleGetChannel(sample, true);
    const TAudHandle b = AudSampleGetChannel(sample, true);
    AudChannelPlay(a, true);
    EXPECT_FALSE(AudChannelSlideAttribute(a, 1, 0.0f, 100)) << "only the volume slides";
    ASSERT_TRUE(AudChannelSlideAttribute(a, AUD_ATTRIB_VOL, 0.0f, 100)); // 4410 frames
    Render(2205);
    EXPECT_NEAR(AudChannelGetVolume(a), 0.5f, 0.01f);
    Render(2205);
    EXPECT_EQ(AudChannelGetVolume(a), 0.0f);
    EXPECT_EQ(Peak(Render(1000)), 0.0f);
    // A slide on the sample moves all its channels, playing or not; time 0 is immediate.
    ASSERT_TRUE(AudChannelSlideAttribute(sample, AUD_ATTRIB_VOL, 0.25f, 0));
    EXPECT_EQ(AudChannelGetVolume(a), 0.25f);
    EXPECT_EQ(AudChannelGetVolume(b), 0.25f);
    EXPECT_NEAR(Peak(Render(1000)), 0.25f * 16000 / 32768, 0.01f);
    EXPECT_FALSE(AudChannelSlideAttribute(12345, AUD_ATTRIB_VOL, 0.0f, 0));
}

TEST_F(AudioLibTest, VersionAnswersTwoFourUnlessATestSaysOtherwise) {
    EXPECT_EQ(AudGetVersion() >> 16, 0x0204u);
    AudSetVersionForTesting(0x02030000);
    EXPECT_EQ(AudGetVersion(), 0x02030000u);
    AudSetVersionForTesting(0);
    EXPECT_EQ(AudGetVersion(), AUD_VERSION);
}
