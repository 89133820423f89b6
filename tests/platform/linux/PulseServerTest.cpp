// The audio library against a real sound server: a private PulseAudio daemon with a null sink,
// checked from the server's side (its list of streams, and a recording of what its sink plays)
// while the library plays module music on its default output.
#include "tests/audio/AudioTestFixture.h"
#include "tests/platform/linux/PulseDaemon.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cstdlib>
#include <future>
#include <memory>
#include <optional>

namespace {

constexpr int kRate = 44100;
constexpr auto kPatience = std::chrono::seconds(30); // for anything the server or library must do
const std::string kLostLine = "Velmora: sound device lost; playing without sound until one opens.\n";

template <class Pred> bool WaitFor(Pred done, std::chrono::steady_clock::duration limit = kPatience) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        pulse::WaitBriefly();
    }
    return true;
}

// The first frames of the test module as the library mixes it with no device, downmixed to
// mono: what the server should play, frame for frame from the music's start.
std::vector<float> RenderReference(const std::vector<char>& mod, int frames) {
    std::vector<float> mono;
    if (!AudInit(0, kRate, 0, nullptr, nullptr)) return mono;
    const TAudHandle music = AudMusicLoad(true, mod.data(), 0, static_cast<uint32_t>(mod.size()),
                                          AUD_MUSIC_RAMP | AUD_MUSIC_PRESCAN, 0);
    AudChannelPlay(music, true);
    std::vector<float> block(2 * 4096);
    while (static_cast<int>(mono.size()) < frames) {
        AudRenderMix(block.data(), 4096);
        for (int i = 0; i < 4096; ++i)
            mono.push_back(0.5f * (block[2 * i] + block[2 * i + 1]));
    }
    AudFree();
    return mono;
}

// Raw 16-bit stereo, downmixed to mono floats.
std::vector<float> ReadRecording(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<int16_t> raw;
    int16_t pair[2];
    while (f.read(reinterpret_cast<char*>(pair), sizeof pair))
        raw.insert(raw.end(), pair, pair + 2);
    std::vector<float> mono(raw.size() / 2);
    for (size_t i = 0; i < mono.size(); ++i)
        mono[i] = (static_cast<float>(raw[2 * i]) + static_cast<float>(raw[2 * i + 1])) / 65536.0f;
    return mono;
}

double Rms(const std::vector<float>& x) {
    double sum = 0;
    for (float v : x)
        sum += static_cast<double>(v) * v;
    return x.empty() ? 0 : std::sqrt(sum / static_cast<double>(x.size()));
}

// Averages of step frames: a cheap low-passed copy for a coarse search.
std::vector<float> Decimate(const std::vector<float>& x, size_t from, size_t count, int step) {
    std::vector<float> out(count / static_cast<size_t>(step));
    for (size_t i = 0; i < out.size(); ++i) {
        float sum = 0;
        for (int j = 0; j < step; ++j)
            sum += x[from + i * static_cast<size_t>(step) + static_cast<size_t>(j)];
        out[i] = sum / static_cast<float>(step);
    }
    return out;
}

double Normalised(const float* a, const float* b, size_t n) {
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < n; ++i) {
        ab += static_cast<double>(a[i]) * b[i];
        aa += static_cast<double>(a[i]) * a[i];
        bb += static_cast<double>(b[i]) * b[i];
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// The best normalised correlation of probe with the reference starting anywhere in
// [from, to): first on averages of 8 frames, then frame by frame around the best few.
double BestCorrelation(const std::vector<float>& probe, const std::vector<float>& ref, int64_t from,
                       int64_t to) {
    constexpr int kStep = 8;
    const int64_t n = static_cast<int64_t>(probe.size());
    from = std::max<int64_t>(from, 0);
    to = std::min<int64_t>(to, static_cast<int64_t>(ref.size()) - n - kStep);
    if (to <= from) return 0;
    const std::vector<float> coarseProbe = Decimate(probe, 0, probe.size(), kStep);
    const std::vector<float> coarseRef =
        Decimate(ref, static_cast<size_t>(from), static_cast<size_t>(to - from + n), kStep);
    std::vector<std::pair<double, int64_t>> scores;
    for (size_t k = 0; k + coarseProbe.size() <= coarseRef.size(); ++k)
        scores.emplace_back(Normalised(coarseProbe.data(), coarseRef.data() + k, coarseProbe.size()),
                            from + static_cast<int64_t>(k) * kStep);
    const size_t keep = std::min<size_t>(scores.size(), 8);
    std::partial_sort(scores.begin(), scores.begin() + static_cast<std::ptrdiff_t>(keep), scores.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    double best = 0;
    for (size_t c = 0; c < keep; ++c)
        for (int64_t k = scores[c].second - kStep; k <= scores[c].second + kStep; ++k)
            if (k >= 0 && k + n <= static_cast<int64_t>(ref.size()))
                best = std::max(best, Normalised(probe.data(), ref.data() + k, probe.size()));
    return best;
}

// Standard error (the descriptor, so other threads' writes count too) into a file until the
// end of the scope; Text reads what has arrived so far.
class TStderrToFile {
  public:
    explicit TStderrToFile(std::string path) : Path(std::move(path)) {
        EXPECT_EQ(std::fflush(stderr), 0);
        Saved = dup(STDERR_FILENO);
        const int fd = open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, STDERR_FILENO);
        close(fd);
    }
    ~TStderrToFile() {
        EXPECT_EQ(std::fflush(stderr), 0);
        dup2(Saved, STDERR_FILENO);
        close(Saved);
    }
    std::string Text() const {
        EXPECT_EQ(std::fflush(stderr), 0);
        std::ifstream f(Path);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

  private:
    std::string Path;
    int Saved = -1;
};

// A socket at the server's address that takes connections and never answers them: a server
// that hangs. Holding tells whether a client is waiting on it.
class TSilentServer {
  public:
    explicit TSilentServer(const std::string& path) : Path(path) {
        unlink(Path.c_str());
        Listener = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, Path.c_str(), sizeof addr.sun_path - 1);
        Ok = bind(Listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && listen(Listener, 8) == 0;
    }
    ~TSilentServer() {
        for (int fd : Clients)
            close(fd);
        close(Listener);
        unlink(Path.c_str());
    }
    bool Holding() {
        pollfd p{Listener, POLLIN, 0};
        if (poll(&p, 1, 0) == 1) {
            const int fd = accept(Listener, nullptr, nullptr);
            if (fd >= 0) Clients.push_back(fd);
        }
        return !Clients.empty();
    }
    bool Ok = false;

  private:
    std::string Path;
    int Listener = -1;
    std::vector<int> Clients;
};

class PulseServerTest : public AudioTest {
  protected:
    void SetUp() override {
        AudioTest::SetUp();
        if (!pulse::HaveServerPrograms()) GTEST_SKIP() << "pulseaudio, pactl or parecord is not installed";
        for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "PULSE_SERVER", "PULSE_COOKIE", "LC_ALL"}) {
            const char* v = std::getenv(name);
            SavedEnv.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
        // A scratch folder under the build folder, unless the daemon's user cannot reach it there
        // or the socket's path would be too long for one (a Unix socket's path holds at most 107
        // bytes): then one in the system's folder for temporary files, the only place a test
        // writes outside the build folder. Made 0700, it is opened to the daemon's user.
        ServerDir = MakeScratchFolder("pulse-");
        ASSERT_FALSE(ServerDir.empty());
        if ((geteuid() == 0 && !pulse::OthersCanReach(ServerDir.parent_path())) ||
            ServerDir.string().size() > 80) {
            std::filesystem::remove(ServerDir);
            std::string temp = (std::filesystem::temp_directory_path() / "velmora-pulse-XXXXXX").string();
            ASSERT_NE(mkdtemp(temp.data()), nullptr);
            ServerDir = temp;
        }
        chmod(ServerDir.c_str(), 0755);
        Daemon = std::make_unique<pulse::TDaemon>(ServerDir);
        Daemon->UseFromThisProcess();
        setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
        AudSetManualMixForTesting(false);
        std::string why;
        ASSERT_TRUE(Daemon->Start(&why)) << why;
    }
    void TearDown() override {
        AudFree();
        Daemon.reset();
        for (const auto& [name, value] : SavedEnv)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        std::error_code ec;
        if (!HasFailure()) std::filesystem::remove_all(ServerDir, ec);
        AudioTest::TearDown();
    }

    // Opens the default output and plays the test module on it.
    TAudHandle PlayMusic(const std::vector<char>& mod) {
        if (!AudInit(-1, kRate, 0, nullptr, nullptr)) return 0;
        const TAudHandle music = AudMusicLoad(true, mod.data(), 0, static_cast<uint32_t>(mod.size()),
                                              AUD_MUSIC_RAMP | AUD_MUSIC_PRESCAN, 0);
        AudChannelPlay(music, true);
        return music;
    }

    // This process's playback stream as the server lists it, once it is there.
    std::optional<pulse::TSinkInput> OurStream() {
        std::optional<pulse::TSinkInput> found;
        const std::string pid = std::to_string(getpid());
        WaitFor([&] {
            for (const pulse::TSinkInput& input : Daemon->SinkInputs())
                if (input.Properties.count("application.process.id") &&
                    input.Properties.at("application.process.id") == pid)
                    found = input;
            return found.has_value();
        });
        return found;
    }

    // Records frames of the sink's monitor; the music's position before and after the
    // recording bounds where in the music it can be.
    std::vector<float> Record(TAudHandle music, int frames, int64_t& before, int64_t& after) {
        const std::string file = (ServerDir / "monitor.raw").string();
        pulse::TChild recorder;
        before = AudChannelGetPosition(music);
        EXPECT_TRUE(Daemon->StartRecording(recorder, file));
        const bool full = WaitFor([&] {
            std::error_code ec;
            return std::filesystem::file_size(file, ec) >= static_cast<uintmax_t>(frames) * 4 && !ec;
        });
        after = AudChannelGetPosition(music);
        recorder.Kill();
        EXPECT_TRUE(full) << "the monitor recorded too little";
        return ReadRecording(file);
    }

    // The recording is the music: loud enough, and a stretch of it matches the reference at a
    // place the music's position allows.
    void ExpectTheMusic(const std::vector<float>& recording, const std::vector<float>& reference,
                        int64_t before, int64_t after) {
        ASSERT_GE(recording.size(), 16384u);
        EXPECT_GT(Rms(recording), 0.02) << "the server played silence";
        ASSERT_LT(after, static_cast<int64_t>(reference.size())) << "the music played past the reference";
        // Stretches of 8192 frames from four places (a busy machine may break one up): what the
        // monitor holds was mixed before `after`, and at most a few seconds (the buffers, and
        // the recorder's start) before `before`.
        double best = 0;
        for (size_t at = 0; at + 8192 <= recording.size(); at += (recording.size() - 8192) / 3) {
            const auto begin = recording.begin() + static_cast<std::ptrdiff_t>(at);
            const std::vector<float> probe(begin, begin + 8192);
            const int64_t from = before - 3 * kRate + static_cast<int64_t>(at);
            best = std::max(best, BestCorrelation(probe, reference, from, after));
        }
        EXPECT_GT(best, 0.9) << "the server played something else";
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> SavedEnv;
    std::filesystem::path ServerDir;
    std::unique_ptr<pulse::TDaemon> Daemon;
};

// The stream names the game, says what it plays, and carries the game's icon and role, so
// that mixers and per-application volume rules find it; and the sink plays the music.
TEST_F(PulseServerTest, TheGamesStreamIsNamedAndPlaysTheMusic) {
    const std::vector<char> mod = soundfiles::ModBytes(true);
    const std::vector<float> reference = RenderReference(mod, 40 * kRate);
    const TAudHandle music = PlayMusic(mod);
    ASSERT_NE(music, 0u);
    const std::optional<pulse::TSinkInput> stream = OurStream();
    ASSERT_TRUE(stream) << "no stream of ours on the server";
    const std::pair<const char*, const char*> expected[] = {
        {"application.name", "Velmora"},
        {"application.icon_name", "velmora"},
        {"media.role", "game"},
        {"media.name", "Music"},
    };
    for (const auto& [key, value] : expected) {
        const auto it = stream->Properties.find(key);
        EXPECT_TRUE(it != stream->Properties.end() && it->second == value)
            << key << " = " << (it != stream->Properties.end() ? it->second : "(none)");
    }
    int64_t before = 0, after = 0;
    const std::vector<float> recording = Record(music, kRate, before, after);
    ExpectTheMusic(recording, reference, before, after);
}

// What the server keeps queued of the stream is what carries the music over a moment in which
// the game's sound thread does not run: more than SDL's own choice of buffer (2048 frames,
// which the server holds as 35 ms) at its fullest.
TEST_F(PulseServerTest, TheServerHoldsEnoughMusicToRideOutABusyMachine) {
    ASSERT_NE(PlayMusic(soundfiles::ModBytes(true)), 0u);
    ASSERT_TRUE(OurStream()) << "no stream of ours on the server";
    long fullest = 0;
    WaitFor([&] {
        if (std::optional<pulse::TSinkInput> s = OurStream()) fullest = std::max(fullest, s->BufferUsec);
        return fullest >= 50000;
    });
    EXPECT_GE(fullest, 50000) << "microseconds of music queued on the server at most";
}

// The server dies while the game plays: the music plays on silently (one line on standard
// error says so), the game's calls into the library go on while a reconnection hangs on a
// server that does not answer, and the music is heard again from the server that comes back,
// without the game doing anything.
TEST_F(PulseServerTest, MusicComesBackWhenTheServerRestarts) {
    const std::vector<char> mod = soundfiles::ModBytes(true);
    const std::vector<float> reference = RenderReference(mod, 150 * kRate);
    const TAudHandle music = PlayMusic(mod);
    ASSERT_NE(music, 0u);
    const std::optional<pulse::TSinkInput> first = OurStream();
    ASSERT_TRUE(first) << "no stream of ours on the server";

    TStderrToFile err((ServerDir / "stderr.txt").string());
    Daemon->Kill();
    EXPECT_TRUE(WaitFor([&] { return err.Text() == kLostLine; })) << "stderr: " << err.Text();
    {
        TSilentServer hung(Daemon->Socket());
        ASSERT_TRUE(hung.Ok);
        ASSERT_TRUE(WaitFor([&] { return hung.Holding(); })) << "the library did not try to reconnect";
        // While a reconnection waits on the hung server, the game's calls return and the
        // music moves on (the watchdog ends the test rather than let it hang).
        auto frameLoop = std::async(std::launch::async, [music] {
            const int64_t start = AudChannelGetPosition(music);
            return WaitFor([&] {
                AudChannelSlideAttribute(music, AUD_ATTRIB_VOL, 1.0f, 0);
                return AudChannelGetPosition(music) >= start + kRate;
            });
        });
        if (frameLoop.wait_for(kPatience) != std::future_status::ready) {
            ADD_FAILURE() << "the game's calls stalled while the library reconnects";
            std::_Exit(1);
        }
        EXPECT_TRUE(frameLoop.get()) << "the music stopped moving while the server was away";
        EXPECT_TRUE(AudChannelIsActive(music));
    }
    std::string why;
    ASSERT_TRUE(Daemon->Start(&why)) << why;
    const std::optional<pulse::TSinkInput> stream = OurStream();
    ASSERT_TRUE(stream) << "the music did not come back to the restarted server";
    EXPECT_EQ(stream->Properties.at("media.name"), first->Properties.at("media.name"));
    int64_t before = 0, after = 0;
    const std::vector<float> recording = Record(music, kRate, before, after);
    ExpectTheMusic(recording, reference, before, after);
    EXPECT_EQ(err.Text(), kLostLine) << "one line for the whole time without sound";
}

} // namespace
