// PulseDaemon.h -- a private PulseAudio sound server for tests and benchmarks: one null sink
// (whose monitor records what is played), one socket in a folder the caller picks, run as an
// unprivileged user when we are root (the daemon refuses root outside its system mode), and
// killed with the process that started it. Also runs the server's command-line clients (pactl,
// parecord) against it and reads their answers.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace pulse {

// The full path of a program on PATH; empty when there is none.
inline std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        std::string full = std::string(dir).append("/").append(name);
        if (!dir.empty() && access(full.c_str(), X_OK) == 0) return full;
    }
    return {};
}

inline bool HaveServerPrograms() {
    return !FindProgram("pulseaudio").empty() && !FindProgram("pactl").empty() &&
           !FindProgram("parecord").empty();
}

// True when every folder from the root down to dir may be passed through by other users, so
// that an unprivileged daemon reaches its files there.
inline bool OthersCanReach(const std::filesystem::path& dir) {
    std::filesystem::path at;
    for (const auto& part : std::filesystem::absolute(dir)) {
        at /= part;
        struct stat st {};
        if (stat(at.c_str(), &st) != 0) return true; // made later, by us
        if (!(st.st_mode & S_IXOTH)) return false;
    }
    return true;
}

inline void WaitBriefly() {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// A child process: argv[0] is a full path; stdout goes to outFile when given (appended), else
// to a pipe that Finish reads; stderr goes nowhere. Ended with SIGKILL when still running at
// the end.
class TChild {
  public:
    TChild() = default;
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;
    ~TChild() { Kill(); }

    bool Start(const std::vector<std::string>& argv, const std::string& outFile = {}) {
        int fds[2] = {-1, -1};
        if (outFile.empty() && pipe(fds) != 0) return false;
        std::vector<char*> args;
        args.reserve(argv.size() + 1);
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        Pid = fork();
        if (Pid == 0) {
            const int out =
                outFile.empty() ? fds[1] : open(outFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            dup2(out, STDOUT_FILENO);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDERR_FILENO);
            if (fds[0] >= 0) close(fds[0]);
            execv(args[0], args.data());
            _exit(127);
        }
        if (fds[1] >= 0) close(fds[1]);
        Out = fds[0];
        return Pid > 0;
    }
    // Waits for the end and hands back what it printed; status as waitpid gives it.
    std::string Finish(int* status = nullptr) {
        std::string text;
        if (Out >= 0) {
            char buf[4096];
            for (ssize_t n; (n = read(Out, buf, sizeof buf)) > 0;)
                text.append(buf, static_cast<size_t>(n));
            close(Out);
            Out = -1;
        }
        if (Pid > 0 && waitpid(Pid, &Status, 0) == Pid) Pid = -1;
        if (status) *status = Status;
        return text;
    }
    void Kill() {
        if (Pid > 0) kill(Pid, SIGKILL);
        Finish();
    }
    pid_t Pid = -1;

  private:
    int Out = -1;
    int Status = 0;
};

// Runs a program to its end and hands back its standard output; ok is false when it failed.
inline std::string Run(const std::vector<std::string>& argv, bool* ok = nullptr) {
    TChild child;
    int status = -1;
    std::string out;
    if (child.Start(argv)) out = child.Finish(&status);
    if (ok) *ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return out;
}

// One playback stream as the server lists it: its index, properties and buffered time.
struct TSinkInput {
    int Index = -1;
    std::map<std::string, std::string> Properties;
    long BufferUsec = -1;
};

// Reads the text of `pactl list sink-inputs` (in the C locale).
inline std::vector<TSinkInput> ParseSinkInputs(const std::string& text) {
    std::vector<TSinkInput> inputs;
    std::stringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Sink Input #", 0) == 0) {
            inputs.emplace_back();
            inputs.back().Index = static_cast<int>(std::strtol(line.c_str() + 12, nullptr, 10));
            continue;
        }
        if (inputs.empty()) continue;
        const size_t from = line.find_first_not_of(" \t");
        if (from == std::string::npos) continue;
        line.erase(0, from);
        if (line.rfind("Buffer Latency:", 0) == 0) {
            inputs.back().BufferUsec = std::strtol(line.c_str() + 15, nullptr, 10);
            continue;
        }
        const size_t eq = line.find(" = \"");
        if (eq != std::string::npos && line.back() == '"')
            inputs.back().Properties[line.substr(0, eq)] = line.substr(eq + 4, line.size() - eq - 5);
    }
    return inputs;
}

class TDaemon {
  public:
    // The daemon keeps its files in dir: home/ and run/ (its socket, "native"), and its log
    // in daemon.log. debugLog makes it log at debug level, which names every underrun.
    explicit TDaemon(const std::filesystem::path& dir, bool debugLog = false)
        : Dir(std::filesystem::absolute(dir)), DebugLog(debugLog) {}
    TDaemon(const TDaemon&) = delete;
    TDaemon& operator=(const TDaemon&) = delete;
    ~TDaemon() { Kill(); }

    std::string Socket() const { return (Dir / "run" / "native").string(); }
    std::string Server() const { return "unix:" + Socket(); }
    std::string LogFile() const { return (Dir / "daemon.log").string(); }
    static constexpr const char* Sink = "velmora_test";
    std::string Monitor() const { return std::string(Sink) + ".monitor"; }

    // Points this process (and the clients it starts) at the daemon, with a client home and
    // runtime folder of their own under dir, so nothing is written outside it.
    void UseFromThisProcess() const {
        std::filesystem::create_directories(Dir / "client" / "run");
        setenv("PULSE_SERVER", Server().c_str(), 1);
        setenv("HOME", (Dir / "client").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (Dir / "client" / "run").c_str(), 1);
        setenv("PULSE_COOKIE", (Dir / "client" / "cookie").c_str(), 1);
        setenv("LC_ALL", "C", 1);
    }

    // Starts the daemon and waits until it answers (at most timeoutSec). why says what failed.
    bool Start(std::string* why, int timeoutSec = 30) {
        const std::string daemon = FindProgram("pulseaudio");
        if (daemon.empty()) return Fail(why, "pulseaudio is not installed");
        std::filesystem::create_directories(Dir / "home");
        std::filesystem::create_directories(Dir / "run");
        chmod((Dir / "run").c_str(), 0700);
        uid_t uid = getuid();
        gid_t gid = getgid();
        if (geteuid() == 0) {
            const passwd* pw = getpwnam("nobody");
            if (!pw) return Fail(why, "no user 'nobody' to run the daemon as");
            uid = pw->pw_uid;
            gid = pw->pw_gid;
            if (!OthersCanReach(Dir)) return Fail(why, Dir.string() + " cannot be reached by user 'nobody'");
            for (const char* sub : {"", "home", "run"})
                if (chown((Dir / sub).c_str(), uid, gid) != 0)
                    return Fail(why, "cannot hand the folder over");
        }
        const std::string home = "HOME=" + (Dir / "home").string();
        const std::string runtime = "XDG_RUNTIME_DIR=" + (Dir / "run").string();
        std::vector<std::string> argv = {daemon,
                                         "-n",
                                         "--daemonize=no",
                                         "--use-pid-file=no",
                                         "--system=no",
                                         "--exit-idle-time=-1",
                                         "--realtime=no",
                                         "--high-priority=no",
                                         "--no-cpu-limit=yes",
                                         "--log-target=stderr",
                                         DebugLog ? "--log-level=debug" : "--log-level=notice",
                                         "-L",
                                         std::string("module-null-sink sink_name=") + Sink + " rate=44100",
                                         "-L",
                                         "module-native-protocol-unix auth-anonymous=1 socket=" + Socket()};
        std::vector<char*> args;
        args.reserve(argv.size() + 1);
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        const std::string log = LogFile();
        const pid_t parent = getpid();
        Pid = fork();
        if (Pid < 0) return Fail(why, "fork failed");
        if (Pid == 0) {
            const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0))
                _exit(126);
            // After the change of user, which clears it: the daemon dies with its parent.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(125);
            char* env[] = {const_cast<char*>(home.c_str()), const_cast<char*>(runtime.c_str()),
                           const_cast<char*>("PATH=/usr/bin:/bin"), const_cast<char*>("LC_ALL=C"), nullptr};
            execve(args[0], args.data(), env);
            _exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSec);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(Pid, &status, WNOHANG) == Pid) {
                Pid = -1;
                return Fail(why, "the daemon exited; its log:\n" + ReadLog());
            }
            bool ok = false;
            Run({FindProgram("pactl"), "--server=" + Server(), "info"}, &ok);
            if (ok) return true;
            WaitBriefly();
        }
        Kill();
        return Fail(why, "the daemon did not answer in time; its log:\n" + ReadLog());
    }

    // Ends the daemon at once, as a crash would, and waits until it is gone.
    void Kill() {
        if (Pid <= 0) return;
        kill(Pid, SIGKILL);
        waitpid(Pid, nullptr, 0);
        Pid = -1;
    }

    std::string ReadLog() const {
        std::ifstream f(LogFile(), std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }

    std::vector<TSinkInput> SinkInputs() const {
        return ParseSinkInputs(Run({FindProgram("pactl"), "--server=" + Server(), "list", "sink-inputs"}));
    }

    // Starts recording the sink's monitor (what every stream on it sounds like) as raw 16-bit
    // stereo at 44100 Hz into file.
    bool StartRecording(TChild& recorder, const std::string& file) const {
        std::filesystem::remove(file);
        return recorder.Start({FindProgram("parecord"), "--server=" + Server(), "--device=" + Monitor(),
                               "--raw", "--format=s16le", "--rate=44100", "--channels=2", "--latency-msec=20",
                               file},
                              "/dev/null");
    }

  private:
    static bool Fail(std::string* why, const std::string& text) {
        if (why) *why = text;
        return false;
    }

    std::filesystem::path Dir;
    bool DebugLog;
    pid_t Pid = -1;
};

} // namespace pulse
